/*
 * Answers registry-style calls from per-title settings stores. A key path goes through
 * ParseRootKey, which splits off the root, then through resuelve, which yields a Nodo with the
 * level reached and whether it exists; the members that read, write, delete or list then act on
 * that Nodo. Members that take a handle first turn it into root and path with clave_abierta, using
 * the table that OpenKeyEx fills and CloseKey empties. A Nodo is not kept between calls, so
 * changes in the store show at the next call. The folder list is separate state: ShellFolders
 * rebuilds it and GetFolder looks things up in it.
 */
#include "core/platform/cQueryReg.h"

#include "core/config/Configuracion.h"
#include "core/platform/ModCmnDlg.h"
#include "core/platform/ModPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnex {

namespace {

using namespace resultado_registro;

// The two fixed levels above the titles: resuelve matches them in any letter case, and subclaves
// lists them in this spelling.
const QString kSoftware = QStringLiteral("Software");
const QString kProgramas = QStringLiteral("VB and VBA Program Settings");
const QString kPredeterminado = QStringLiteral("(Default)");

bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Key and value names are compared without regard to letter case, as the registry did; the
// answer is the name as stored, or empty text when there is none.
QString busca(const QStringList& nombres, const QString& nombre) {
    // When two stored names differ only in letter case, the earlier one in the list wins.
    for (const QString& n : nombres)
        if (igual(n, nombre)) return n;
    return {};
}

// Works as a range test because the root constants are consecutive, 0x80000000 to 0x80000006.
// Handles count up from 1, far below that range.
bool es_raiz(qint64 h) { return h >= raiz::Clases && h <= raiz::DatosDinamicos; }

// A title or section names a file or a group of the store: it must not reach outside it.
bool nombre_valido(const QString& n) {
    // Only the exact names "." and ".." are refused, so "a..b" passes; a name of blanks alone does
    // not.
    return !n.trimmed().isEmpty() && !n.contains(QLatin1Char('/')) && n != QLatin1String(".") &&
           n != QLatin1String("..");
}

// The titles that hold settings, one file each in the settings folder.
QStringList titulos() {
    QStringList r;
    const QDir d(carpeta_configuracion());
    for (const QString& f : d.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        // The name filter of entryList ignores letter case, so a file such as "X.INI" can get this
        // far and is dropped here.
        if (!f.endsWith(QLatin1String(".ini"))) continue;
        const QString t = f.chopped(4);
        // The same name test as in resuelve, so a title that could not be reached by path is not
        // listed either.
        if (nombre_valido(t) && AlmacenConfiguracion(t).existe()) r << t;
    }
    return r;
}

// Strips spaces only, where trimmed() would also take tabs and line ends. For "  a b " i stops at
// 2 and j at 5, giving "a b"; for blanks alone i meets j and the result is empty.
QString sin_blancos(const QString& t) {
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && t.at(j - 1) == QLatin1Char(' ')) --j;
    return t.mid(i, j - i);
}

// Leaves out the backslash when either side is empty, because resuelve refuses a path with an
// empty part. A root handle has an empty base, so "Software" stays "Software".
QString une(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QLatin1Char('\\') + b;
}

}  // namespace

QString texto_numero_registro(qint32 n) {
    // The cast to unsigned gives negative numbers their 32-bit pattern: -1 becomes "0xFFFFFFFF
    // (-1)". Upper case is applied to the digits alone, so the "x" stays small.
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(static_cast<quint32>(n), 8, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
}

cQueryReg::cQueryReg() {
    usuario_ = qEnvironmentVariable("USERNAME");
    // The name may still be empty after this; ShellFolders then leaves out the user's own folders.
    if (usuario_.isEmpty()) usuario_ = qEnvironmentVariable("USER");
}

// sKey is both input and output: it comes back without its root and without one trailing
// backslash. "HKCU\Software\X\" leaves "Software\X" and returns UsuarioActual. The value returned
// is one of the root constants in every case, so callers can pass it on to clave_abierta.
qint64 cQueryReg::ParseRootKey(QString& sKey, qint64 raiz_defecto) const {
    QString k = sin_blancos(sKey);
    if (k.endsWith(QLatin1Char('\\'))) k.chop(1);
    QString nombre;
    if (k.contains(QLatin1String("HKEY_"))) {
        const qsizetype i = k.indexOf(QLatin1Char('\\'));
        // With no backslash the whole text is the root name, and the empty path left over stands
        // for the root itself.
        if (i < 0) {
            nombre = k;
            k.clear();
        } else {
            nombre = k.left(i);
            k = k.mid(i + 1);
        }
    } else {
        // Each abbreviation includes its backslash, so "HKCUX\..." does not match "HKCU\" and
        // cutting the prefix removes the separator too.
        static const QList<QPair<QString, QString>> abreviaturas = {
            {"HKCR\\", "HKEY_CLASSES_ROOT"},   {"HKCU\\", "HKEY_CURRENT_USER"},
            {"HKLM\\", "HKEY_LOCAL_MACHINE"},  {"HKU\\", "HKEY_USERS"},
            {"HKCC\\", "HKEY_CURRENT_CONFIG"}, {"HKDD\\", "HKEY_DYN_DATA"},
            {"HKPD\\", "HKEY_PERFORMANCE_DATA"}};
        for (const auto& [abr, completo] : abreviaturas) {
            if (k.startsWith(abr)) {   // letter case counts
                nombre = completo;
                k = k.mid(abr.size());
                break;
            }
        }
    }
    sKey = k;
    // Without a root in the text the caller's default applies, provided it is a root number.
    // Others, such as the 0 passed by EnumKeys and lista_valores, become Clases.
    if (nombre.isEmpty()) return es_raiz(raiz_defecto) ? raiz_defecto : raiz::Clases;
    static const QHash<QString, qint64> raices = {
        {"HKEY_CLASSES_ROOT", raiz::Clases},
        {"HKEY_CURRENT_USER", raiz::UsuarioActual},
        {"HKEY_LOCAL_MACHINE", raiz::MaquinaLocal},
        {"HKEY_USERS", raiz::Usuarios},
        {"HKEY_PERFORMANCE_DATA", raiz::Rendimiento},
        {"HKEY_CURRENT_CONFIG", raiz::ConfiguracionActual},
        {"HKEY_DYN_DATA", raiz::DatosDinamicos}};
    // A name not in the table also counts as Clases, under which resuelve finds nothing.
    return raices.value(nombre, raiz::Clases);
}

// Walks the path level by level. Level Ninguno means the path lies outside the tree; Titulo or
// Seccion with existe false means a well-formed path with nothing stored yet. SetReg and CreateKey
// rely on that difference, so keep the two cases apart.
cQueryReg::Nodo cQueryReg::resuelve(qint64 r, const QString& ruta) const {
    using N = Nodo::Nivel;
    Nodo n;
    if (r != raiz::UsuarioActual) return n;
    n.existe = true;
    n.nivel = N::Raiz;
    if (ruta.isEmpty()) return n;
    const QStringList c = ruta.split(QLatin1Char('\\'));
    // The longest path has four parts: the two fixed keys, title and section. A leading or doubled
    // backslash gives an empty part and is refused. A fresh Nodo is returned because n is already
    // marked as an existing root.
    if (c.size() > 4 || c.contains(QString())) return {};
    if (!igual(c[0], kSoftware)) return {};
    n.nivel = N::Software;
    if (c.size() == 1) return n;
    if (!igual(c[1], kProgramas)) return {};
    n.nivel = N::Programas;
    if (c.size() == 2) return n;
    if (!nombre_valido(c[2])) return {};
    n.nivel = N::Titulo;
    const QString t = busca(titulos(), c[2]);
    // A title that is not found keeps the caller's spelling, so that SetReg can write under it;
    // one that is found takes the stored spelling.
    n.titulo = t.isEmpty() ? c[2] : t;
    n.existe = !t.isEmpty();
    if (c.size() == 3) return n;
    if (!nombre_valido(c[3])) return {};
    n.nivel = N::Seccion;
    // Sections are looked up only in a title that exists. From here on existe speaks of the
    // section, no longer of the title.
    const QString s = n.existe ? busca(AlmacenConfiguracion(n.titulo).secciones(), c[3]) : QString();
    n.seccion = s.isEmpty() ? c[3] : s;
    n.existe = !s.isEmpty();
    return n;
}

// Names of the keys directly below a node. A section is the lowest level and falls to the default
// case with an empty list.
QStringList cQueryReg::subclaves(const Nodo& n) {
    using N = Nodo::Nivel;
    if (!n.existe) return {};
    switch (n.nivel) {
    case N::Raiz: return {kSoftware};
    case N::Software: return {kProgramas};
    case N::Programas: return titulos();
    case N::Titulo: return AlmacenConfiguracion(n.titulo).secciones();
    default: return {};
    }
}

QList<QPair<QString, QString>> cQueryReg::valores(const Nodo& n) {
    QList<QPair<QString, QString>> r;
    // Values live in sections alone, so the levels above give an empty list rather than an error.
    if (!n.existe || n.nivel != Nodo::Nivel::Seccion) return r;
    const AlmacenConfiguracion a(n.titulo);
    for (const QString& clave : a.claves(n.seccion)) r.append({clave, a.lee(n.seccion, clave)});
    return r;
}

// Accepts a root number as a handle that is always open, with an empty path; other numbers must be
// in abiertas_. On failure r and ruta are left as they were.
bool cQueryReg::clave_abierta(qint64 hKey, qint64& r, QString& ruta) const {
    if (es_raiz(hKey)) {
        r = hKey;
        ruta.clear();
        return true;
    }
    const auto it = abiertas_.constFind(hKey);
    if (it == abiertas_.constEnd()) return false;
    r = it->first;
    ruta = it->second;
    return true;
}

// Common path of GetReg, GetRegString and GetRegType. dato is assigned only when the value is
// found, so callers keep their own initial text otherwise.
bool cQueryReg::lee_valor(const QString& sKey, const QString& sValue, qint64 hKey,
                          QString& dato) const {
    if (sValue.isEmpty()) return false;   // the store keeps no unnamed values
    QString ruta = sKey;
    const qint64 r = ParseRootKey(ruta, hKey);
    const Nodo n = resuelve(r, ruta);
    if (!n.existe || n.nivel != Nodo::Nivel::Seccion) return false;
    // Only the value asked for is read, under its name as stored.
    const AlmacenConfiguracion a(n.titulo);
    const QString clave = busca(a.claves(n.seccion), sValue);
    if (clave.isEmpty()) return false;
    dato = a.lee(n.seccion, clave);
    return true;
}

// ---- Keys

long cQueryReg::CreateKey(const QString& sKey) {
    QString ruta = sKey;
    // Nothing is written: a path inside the tree answers Correcto whether or not it exists. A path
    // that names no root falls under Clases and is refused.
    const qint64 r = ParseRootKey(ruta, raiz::Clases);
    // Keys of the settings tree come into being with their first value.
    return resuelve(r, ruta).nivel == Nodo::Nivel::Ninguno ? AccesoDenegado : Correcto;
}

bool cQueryReg::ExistKey(const QString& sKey) {
    QString ruta = sKey;
    // The default root is the machine one, so a settings path is found only if it names the
    // current-user root itself.
    const qint64 r = ParseRootKey(ruta, raiz::MaquinaLocal);
    return resuelve(r, ruta).existe;
}

// Class registrations are machine-wide keys that do not exist here.
QString cQueryReg::ClassCLSID(const QString& sClass) {
    // The path leads to the machine root, for which resuelve returns Ninguno, and the value name
    // is empty as well; the answer is therefore empty text.
    return GetRegString(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\") + sClass +
                            QStringLiteral("\\clsid"),
                        {}, raiz::MaquinaLocal);
}

QString cQueryReg::ClassTypeLib(const QString& sClass) {
    const QString id = ClassCLSID(sClass);
    // Stops before an empty id could be built into the second path.
    if (id.isEmpty()) return {};
    return GetRegString(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\") + id +
                            QStringLiteral("\\TypeLib"),
                        {}, raiz::MaquinaLocal);
}

// Deletes a section, or all sections of a title. hKey may be a root or an open handle, and
// subclave is joined to that handle's path.
long cQueryReg::DeleteKeyTree(qint64 hKey, const QString& subclave) {
    using N = Nodo::Nivel;
    qint64 r = 0;
    QString base;
    if (!clave_abierta(hKey, r, base)) return ClaveNoValida;
    const Nodo n = resuelve(r, une(base, subclave));
    if (n.nivel == N::Ninguno || !n.existe) return NoEncontrado;
    AlmacenConfiguracion a(n.titulo);
    if (n.nivel == N::Seccion) {
        a.borra(n.seccion);
        return Correcto;
    }
    if (n.nivel == N::Titulo) {
        for (const QString& s : a.secciones()) a.borra(s);
        return Correcto;
    }
    return AccesoDenegado;   // the keys above the program titles are not ours to delete
}

// Unlike DeleteKeyTree, this removes a single section and refuses a title. The test is on the
// level, so a title without sections is refused too.
long cQueryReg::DeleteKeyWin95(qint64 hKey, const QString& szKey) {
    qint64 r = 0;
    QString base;
    if (!clave_abierta(hKey, r, base)) return ClaveNoValida;
    const Nodo n = resuelve(r, une(base, szKey));
    if (n.nivel == Nodo::Nivel::Ninguno || !n.existe) return NoEncontrado;
    if (n.nivel != Nodo::Nivel::Seccion) return AccesoDenegado;   // has subkeys
    AlmacenConfiguracion(n.titulo).borra(n.seccion);
    return Correcto;
}

long cQueryReg::DeleteKey(const QString& sKey, const QString& sValue, qint64 hKey) {
    // The value name decides how much goes: with one, a single value is deleted; with an empty
    // one, the whole key, and for a title path that means each of its sections.
    if (!sValue.isEmpty()) return DeleteValue(sKey, sValue, hKey);
    QString ruta = sKey;
    const qint64 r = ParseRootKey(ruta, hKey);
    return DeleteKeyTree(r, ruta);
}

long cQueryReg::DeleteValue(const QString& sKey, const QString& sValue, qint64 hKey) {
    // This comes before the path is looked at, so an empty name reports success even for a key
    // that does not exist.
    if (sValue.isEmpty()) return Correcto;
    QString ruta = sKey;
    const qint64 r = ParseRootKey(ruta, hKey);
    const Nodo n = resuelve(r, ruta);
    if (!n.existe || n.nivel != Nodo::Nivel::Seccion) return NoEncontrado;
    AlmacenConfiguracion a(n.titulo);
    // The deletion uses the stored spelling, so "COLOR" removes a value kept as "Color".
    const QString clave = busca(a.claves(n.seccion), sValue);
    if (clave.isEmpty()) return NoEncontrado;
    a.borra(n.seccion, clave);
    return Correcto;
}

// ---- Values

QVariant cQueryReg::GetReg(const QString& sKey, const QString& sValue, qint64 hKey,
                           bool bAsString) {
    Q_UNUSED(bAsString);   // text values read the same either way
    QString dato;
    // An invalid QVariant marks a missing value, while a value stored as empty text comes back
    // valid. GetRegString gives empty text in both cases, so use this member where the difference
    // matters.
    if (!lee_valor(sKey, sValue, hKey, dato)) return {};
    return dato;
}

QVariant cQueryReg::GetRegDWord(const QString& sKey, const QString& sValue, qint64 hKey,
                                bool bAsString) {
    // The store holds text values only, and a text value reads as 0 here.
    Q_UNUSED(sKey);
    Q_UNUSED(sValue);
    Q_UNUSED(hKey);
    // Gives "0x00000000 (0)".
    if (bAsString) return texto_numero_registro(0);
    return qint32(0);
}

long cQueryReg::GetRegType(const QString& sKey, const QString& sValue, qint64 hKey) {
    QString dato;
    // The data is read only to learn whether the value exists.
    return lee_valor(sKey, sValue, hKey, dato) ? tipo_registro::Texto : tipo_registro::Ninguno;
}

QVariant cQueryReg::GetRegBinary(const QString& sKey, const QString& sValue, qint64 hKey,
                                 bool bAsString) {
    // No binary values in a text store: one zero byte, or no text.
    Q_UNUSED(sKey);
    Q_UNUSED(sValue);
    Q_UNUSED(hKey);
    if (bAsString) return QString();
    // The array has size 1, so callers cannot take isEmpty() as a sign of a missing value.
    return QByteArray(1, '\0');
}

QString cQueryReg::GetRegString(const QString& sKey, const QString& sValue, qint64 hKey) {
    QString dato;
    // The result can be ignored because dato stays empty when nothing is found.
    lee_valor(sKey, sValue, hKey, dato);
    return dato;
}

QString cQueryReg::QueryRegBase(const QString& sValue, qint64 hKey) {
    // The default (unnamed) value of a key: the settings store has none.
    Q_UNUSED(sValue);
    Q_UNUSED(hKey);
    return {};
}

// The order of the checks decides the code returned: path, existence, value name, then type. The
// store is opened for writing only after all of them have passed.
long cQueryReg::SetReg(const QString& sKey, const QString& sName, const QVariant& vValue,
                       qint64 hKey, long RegDataType, bool bCreateKey) {
    QString ruta = sKey;
    const qint64 r = ParseRootKey(ruta, hKey);
    const Nodo n = resuelve(r, ruta);
    // Only a full title and section path can take values; the section need not exist yet.
    if (n.nivel != Nodo::Nivel::Seccion) return AccesoDenegado;
    if (!n.existe && !bCreateKey) return NoEncontrado;
    // Value names may not nest groups in the store, and there is no unnamed value.
    if (sName.isEmpty() || sName.contains(QLatin1Char('/')) || sName.contains(QLatin1Char('\\')))
        return ParametroNoValido;
    QString texto;
    switch (RegDataType) {
    case tipo_registro::Texto:
    case tipo_registro::TextoExpandible: texto = vValue.toString(); break;
    // Numbers are kept as decimal text: 10 is stored as "10" and is later reported as Texto.
    // Something that toInt cannot convert is stored as "0".
    case tipo_registro::Numero: texto = QString::number(vValue.toInt()); break;
    case tipo_registro::Binario:
    case tipo_registro::ListaTextos: return ParametroNoValido;   // not kept as text
    default: return Correcto;   // other types write nothing
    }
    AlmacenConfiguracion a(n.titulo);
    // Writing "COLOR" over an existing "Color" reuses the stored name, so no second entry arises
    // that differs only in letter case.
    const QString existente = n.existe ? busca(a.claves(n.seccion), sName) : QString();
    a.escribe(n.seccion, existente.isEmpty() ? sName : existente, texto);
    return Correcto;
}

long cQueryReg::RegSetValue2(qint64 hKey, const QString& lpSubKey, long dwType,
                             const QString& lpData, long cbData) {
    Q_UNUSED(dwType);
    Q_UNUSED(cbData);
    qint64 r = 0;
    QString ruta;
    if (!clave_abierta(hKey, r, ruta)) return ClaveNoValida;
    // lpSubKey serves as the value name, not as a key below hKey. The final false means that the
    // section behind the handle must already exist.
    return SetReg(ruta, lpSubKey, lpData, r, tipo_registro::Texto, false);
}

// ---- Handles

long cQueryReg::OpenKeyEx(qint64 hKey, const QString& lpSubKey, long ulOptions, long samDesired,
                          qint64& phkResult) {
    Q_UNUSED(ulOptions);
    Q_UNUSED(samDesired);
    // Cleared first so that a failed call leaves 0, which is no valid handle because siguiente_
    // starts at 1.
    phkResult = 0;
    qint64 r = 0;
    QString base;
    if (!clave_abierta(hKey, r, base)) return ClaveNoValida;
    // The subkey is relative to the handle and is not searched for a root name; "Software" opened
    // from the current-user root becomes the path "Software".
    const QString ruta = une(base, lpSubKey);
    if (!resuelve(r, ruta).existe) return NoEncontrado;
    phkResult = siguiente_++;
    // Only root and path are kept. If the key is deleted later, the handle stays valid and its
    // listings come out empty.
    abiertas_.insert(phkResult, {r, ruta});
    return Correcto;
}

long cQueryReg::OpenKeyQuery(qint64 hKey, const QString& lpSubKey, long ulOptions,
                             long samDesired, qint64& phkResult) {
    Q_UNUSED(samDesired);
    // The rights passed by the caller are replaced with Consulta; OpenKeyEx ignores them in either
    // case.
    return OpenKeyEx(hKey, lpSubKey, ulOptions, acceso_registro::Consulta, phkResult);
}

long cQueryReg::CloseKey(qint64 hKey) {
    if (es_raiz(hKey)) return Correcto;
    // Closing the same handle a second time gives ClaveNoValida.
    return abiertas_.remove(hKey) ? Correcto : ClaveNoValida;
}

long cQueryReg::QueryInfoKey(qint64 hKey, long& lpcbMaxValueNameLen) {
    qint64 r = 0;
    QString ruta;
    if (!clave_abierta(hKey, r, ruta)) return ClaveNoValida;
    // The length is in characters, without a terminating NUL: names "Color" and "Alto" give 5, and
    // a key without values gives 0.
    lpcbMaxValueNameLen = 0;
    for (const auto& v : valores(resuelve(r, ruta)))
        lpcbMaxValueNameLen = std::max<long>(lpcbMaxValueNameLen, v.first.size());
    return Correcto;
}

long cQueryReg::EnumKeyEx(qint64 hKey, long dwIndex, QString& lpName, long& lpcbName) {
    qint64 r = 0;
    QString ruta;
    if (!clave_abierta(hKey, r, ruta)) return ClaveNoValida;
    // Callers count dwIndex up from 0 until NoHayMas. The list is built anew in each call, so
    // deleting keys during such a loop shifts the later indexes.
    const QStringList s = subclaves(resuelve(r, ruta));
    if (dwIndex < 0 || dwIndex >= s.size()) return NoHayMas;
    lpName = s.at(dwIndex);
    lpcbName = lpName.size();
    return Correcto;
}

long cQueryReg::EnumValueString(qint64 hKey, long dwIndex, QString& lpValueName,
                                long& lpcbValueName, long lpReserved, long& lpType,
                                QString& lpData, long& lpcbData) {
    Q_UNUSED(lpReserved);
    qint64 r = 0;
    QString ruta;
    if (!clave_abierta(hKey, r, ruta)) return ClaveNoValida;
    // As in EnumKeyEx, the list is fresh on each call. Past its end the output arguments are left
    // untouched.
    const auto v = valores(resuelve(r, ruta));
    if (dwIndex < 0 || dwIndex >= v.size()) return NoHayMas;
    lpValueName = v.at(dwIndex).first;
    lpcbValueName = lpValueName.size();
    lpType = tipo_registro::Texto;
    lpData = v.at(dwIndex).second;
    lpcbData = lpData.size() + 1;   // counts the terminating NUL, as the registry did
    return Correcto;
}

long cQueryReg::EnumValue(qint64 hKey, long dwIndex, QString& lpValueName, long& lpcbValueName,
                          long lpReserved, long& lpType, QByteArray& lpData, long& lpcbData) {
    QString texto;
    const long res = EnumValueString(hKey, dwIndex, lpValueName, lpcbValueName, lpReserved,
                                     lpType, texto, lpcbData);
    if (res != Correcto) return res;
    lpData = texto.toUtf8();
    lpData.append('\0');
    // Counted again because EnumValueString counted characters: "año" is 3 characters and gives 4
    // there, but takes 4 bytes in UTF-8 and 5 with the NUL.
    lpcbData = lpData.size();
    return Correcto;
}

// ---- Enumerations

bool cQueryReg::EnumKeys(QStringList& colKeys, const QString& sKey) {
    // Set before the lookup, so after a failure the caller holds one empty entry. Subkey names
    // start at index 1.
    colKeys = QStringList{QString()};
    QString ruta = sKey;
    const qint64 r = ParseRootKey(ruta, 0);
    const Nodo n = resuelve(r, ruta);
    if (!n.existe) return false;
    colKeys << subclaves(n);
    return true;
}

bool cQueryReg::lista_valores(QStringList& colKeys, const QString& sKey, long tipo) {
    QString ruta = sKey;
    const qint64 r = ParseRootKey(ruta, 0);
    const Nodo n = resuelve(r, ruta);
    // Three fixed entries come first, also on failure. The first value then has its name at index
    // 3 and its data at 4, the next one at 5 and 6.
    colKeys = QStringList{QString(), kPredeterminado, QueryRegBase(ruta, r)};
    if (!n.existe) return false;
    // Every value of the store is text (type 1); a listing by type takes them for type 1 only.
    if (tipo >= 0 && tipo != tipo_registro::Texto) return true;
    for (const auto& [nombre, dato] : valores(n))
        colKeys << hasta_nulo(nombre) << hasta_nulo(dato);
    return true;
}

bool cQueryReg::EnumValues(QStringList& colKeys, const QString& sKey) {
    // A negative type skips the type filter.
    return lista_valores(colKeys, sKey, -1);
}

bool cQueryReg::EnumValuesByType(QStringList& colKeys, const QString& sKey, long tDT) {
    return lista_valores(colKeys, sKey, tDT);
}

// ---- Folders

QStringList cQueryReg::ShellFolders(bool bSoloClaves, bool Usuario) {
    // The list is rebuilt on each call and kept for GetFolder. bSoloClaves affects only what is
    // returned, but Usuario also decides which folders GetFolder can find afterwards.
    carpetas_.clear();
    auto anade = [this](const QString& nombre, const QString& ruta) {
        for (const auto& c : carpetas_)
            if (igual(c.first, nombre)) return;   // the first entry stays
        carpetas_.append({nombre, ruta});
    };
    // Takes position 1, so with the user's folders Desktop is 2 and WindowsDir 10; without them
    // WindowsDir is 2.
    anade(kPredeterminado, QString());
    if (Usuario && !usuario_.isEmpty()) {
        // The user's own folders, under the names the older program looked them up by.
        const QList<QPair<QString, QStandardPaths::StandardLocation>> propias = {
            {"Desktop", QStandardPaths::DesktopLocation},
            {"Personal", QStandardPaths::DocumentsLocation},
            {"My Pictures", QStandardPaths::PicturesLocation},
            {"My Music", QStandardPaths::MusicLocation},
            {"My Video", QStandardPaths::MoviesLocation},
            {"Fonts", QStandardPaths::FontsLocation},
            {"AppData", QStandardPaths::GenericDataLocation},
            {"Cache", QStandardPaths::GenericCacheLocation}};
        // A location that Qt cannot determine gives an empty path, but the entry is still added,
        // so the positions after it do not move.
        for (const auto& [nombre, lugar] : propias)
            anade(nombre, QDir::toNativeSeparators(QStandardPaths::writableLocation(lugar)));
    }
    anade(QStringLiteral("WindowsDir"),
          QDir::toNativeSeparators(qEnvironmentVariable("SystemRoot")));
    anade(QStringLiteral("SystemDir"), directorio_sistema());
    QStringList r;
    for (const auto& c : carpetas_) r << (bSoloClaves ? c.first : c.second);
    return r;
}

QString cQueryReg::GetFolder(const QVariant& vIndex) {
    // Fills the list on first use only. It is never empty after that, because "(Default)" is
    // always in it.
    if (carpetas_.isEmpty()) ShellFolders(false, true);
    const int id = vIndex.typeId();
    // Numeric types are read as positions; text made of digits, such as "2", is looked up as a
    // name.
    if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short ||
        id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::Double) {
        const qint64 i = vIndex.toLongLong();
        return i >= 1 && i <= carpetas_.size() ? carpetas_.at(i - 1).second : QString();
    }
    const QString nombre = vIndex.toString();
    for (const auto& c : carpetas_)
        if (igual(c.first, nombre)) return c.second;
    return {};
}

// ---- Machine-wide members: file associations, class registrations and hive files belong to
// Windows' own keys, which do not exist here. They change nothing and answer "not found".

void cQueryReg::AsociarExt(const QString& sExt, const QString& sExe, const QString& sCommand,
                           bool bDefault, const QString& sProgId, const QString& sDescription) {
    Q_UNUSED(sExt);
    Q_UNUSED(sExe);
    Q_UNUSED(sCommand);
    Q_UNUSED(bDefault);
    Q_UNUSED(sProgId);
    Q_UNUSED(sDescription);
}

void cQueryReg::AsociarIcono(const QString& sExt, const QString& sExe, long Icono) {
    Q_UNUSED(sExt);
    Q_UNUSED(sExe);
    Q_UNUSED(Icono);
}

void cQueryReg::DesasociarExt(const QString& sExt) { Q_UNUSED(sExt); }

long cQueryReg::RegSaveKey(const QString& sKey, const QString& lpFile) {
    Q_UNUSED(sKey);
    Q_UNUSED(lpFile);
    // No file is written.
    return NoEncontrado;
}

long cQueryReg::UnRegister(const QString& sClass) {
    return ClassCLSID(sClass).isEmpty() ? NoEncontrado : AccesoDenegado;
}

}  // namespace tarnex
