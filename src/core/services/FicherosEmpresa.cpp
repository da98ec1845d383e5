#include "core/services/FicherosEmpresa.h"

#include "core/data/BaseDatos.h"
#include "core/data/LecturaAcotada.h"
#include "core/codec/ClaveSegura.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <optional>

namespace tarnex {

namespace {

QString extension() {
    const QString& e = estado().ExtensionBaseDatos;
    return e.isEmpty() ? QStringLiteral("MDB") : e;
}

// The files of the program folder whose name matches `patron`, in name order.
QStringList lista_carpeta(const QString& patron) {
    QDir dir(ruta_programa(QString()));
    if (!dir.exists()) return {};
    return dir.entryList({patron}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The code written with at least two digits, as the company file names carry it; empty when the
// code cannot name a file of the program folder.
QString codigo_dos_cifras(const QVariant& codigo) {
    if (!codigo.isValid() || codigo.isNull()) return {};
    bool ok = false;
    double n = 0;
    if (codigo.typeId() == QMetaType::QString) {
        const auto leido = lee_numero(codigo.toString().trimmed());
        ok = leido.has_value();
        if (ok) n = *leido;
    } else {
        n = codigo.toDouble(&ok);
    }
    if (ok && std::isfinite(n) && std::fabs(n) < 1e9) {
        const qint64 entero = static_cast<qint64>(std::llround(n));
        QString t = QString::number(std::llabs(entero)).rightJustified(2, QLatin1Char('0'));
        return entero < 0 ? QLatin1Char('-') + t : t;
    }
    const QString t = codigo.toString();
    if (t.isEmpty() || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')) ||
        t == QLatin1String(".") || t == QLatin1String(".."))
        return {};
    return t;
}

}  // namespace

QString ruta_fichero_empresa(const QString& nombre) {
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty()) return {};
    const QString carpeta = ruta_programa(QString());
    QString base = limpio;
    if (limpio.contains(QLatin1Char('/')) || limpio.contains(QLatin1Char('\\'))) {
        // A path is taken only when it names a file of the program folder itself.
        const QFileInfo info(QDir(carpeta).absoluteFilePath(QDir::fromNativeSeparators(limpio)));
        if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(carpeta)) return {};
        base = info.fileName();
    }
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..")) return {};
    QDir dir(carpeta);
    if (QFileInfo(dir.filePath(base)).isFile()) return QDir::cleanPath(dir.filePath(base));
    for (const QString& real : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (real.compare(base, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(real));
    }
    return {};
}

bool existe_empresa(const QVariant& codigo) {
    const QString c = codigo_dos_cifras(codigo);
    if (c.isEmpty()) return false;
    return !ruta_fichero_empresa(c + QLatin1Char('.') + extension()).isEmpty();
}

QString primer_codigo_empresa_libre() {
    // One listing of the folder serves all 99 codes.
    QSet<QString> presentes;
    for (const QString& n : lista_carpeta(QStringLiteral("*.") + extension()))
        presentes.insert(n.toUpper());
    const QString ext = QLatin1Char('.') + extension().toUpper();
    for (int i = 1; i <= 99; ++i) {
        if (!presentes.contains(QString::number(i).rightJustified(2, QLatin1Char('0')) + ext))
            return QString::number(i);
    }
    return {};
}

bool es_fichero_empresa(const QString& nombre) {
    const qsizetype punto = nombre.indexOf(QLatin1Char('.'));
    if (punto != 2) return false;
    return nombre.mid(punto + 1).compare(extension(), Qt::CaseInsensitive) == 0;
}

void lista_ficheros_empresa() {
    auto& e = estado();
    for (auto& f : e.FicherosEmpresa) f.clear();
    int siguiente = 1;
    for (const QString& n : lista_carpeta(QStringLiteral("*.") + extension())) {
        const QString nombre = n.toUpper();
        if (!es_fichero_empresa(nombre)) continue;
        if (siguiente > 100) break;
        e.FicherosEmpresa[siguiente++] = nombre;
    }
}

QStringList rutas_ficheros_empresa() {
    QStringList r;
    const QDir dir(ruta_programa(QString()));
    for (const QString& n : lista_carpeta(QStringLiteral("*.") + extension())) {
        if (!es_fichero_empresa(n)) continue;
        if (r.size() >= 100) break;
        r << QDir::cleanPath(dir.absoluteFilePath(n));
    }
    return r;
}

QString siguiente_fichero_empresa() {
    auto& e = estado();
    if (e.IndiceFicheroEmpresa <= 0) {
        e.IndiceFicheroEmpresa = 0;
        lista_ficheros_empresa();
    }
    if (e.IndiceFicheroEmpresa >= 100) return {};
    ++e.IndiceFicheroEmpresa;
    return e.FicherosEmpresa[e.IndiceFicheroEmpresa];
}

bool empresa_legible(const QString& fichero) {
    const QString ambito = ambito_empresa(fichero);
    if (ambito == ambito_empresa(estado().FicheroEmpresa) || clave_aceptada(ambito)) return true;
    try {
        const QString ruta = ruta_fichero_empresa(fichero);
        if (ruta.isEmpty()) return false;
        auto bd = BaseDatos::abre(ruta, true);
        comprueba_tablas_llanas(*bd, {QStringLiteral("Datos Empresa")});
        LecturaAcotada acotada(*bd);
        auto rs = bd->OpenRecordset(QStringLiteral("Datos Empresa"), TipoRecordset::Tabla);
        if (rs->Eof()) return true;
        rs->MoveFirst();
        const QVariant clave = rs->valor(QStringLiteral("Contraseña"));
        return clave.isNull() || clave.toString().isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Code, name and year of the company record of a file, as texts; nothing when it has no record.
// The list shows every file of the folder, whatever it holds: a file that fails the checks of
// an unchosen read throws, and is listed by its name alone.
std::optional<CabeceraEmpresa> lee_cabecera(const QString& ruta) {
    auto bd = BaseDatos::abre(ruta, true);
    comprueba_tablas_llanas(*bd, {QStringLiteral("Datos Empresa")});
    LecturaAcotada acotada(*bd);
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT M.[Codigo], M.[Nombre], M.[Año] "
                                               "FROM [Datos Empresa] AS M LIMIT 1"));
    std::optional<CabeceraEmpresa> c;
    if (!rs->Eof()) {
        rs->MoveFirst();
        c = CabeceraEmpresa{formatea(rs->valor(0)), formatea(rs->valor(1)), formatea(rs->valor(2))};
    }
    rs->Close();
    return c;
}

}  // namespace

QString datos_empresa_fichero(const QString& referencia, bool externa, qint16 que) {
    if (referencia.isEmpty()) return {};
    QString ref = referencia;
    while (ref.endsWith(QLatin1Char(' '))) ref.chop(1);

    // An external reference is " IN " + file name: the file is the text after its last blank.
    const QString mostrado = externa ? ref.mid(ref.lastIndexOf(QLatin1Char(' ')) + 1) : ref;
    QString resultado = QLatin1Char('(') + mostrado + QLatin1Char(')');

    if (!externa) {
        // The shared company database is let go, so that the next routine that needs it opens
        // FicheroEmpresa again.
        estado().BaseDatosEmpresa.reset();
    }
    try {
        const QString ruta = ruta_fichero_empresa(mostrado);
        if (ruta.isEmpty()) return resultado;
        // The company list shows every company's code and name (its password prompt shows them
        // too); the other companies' data is read only when they may be read.
        if (externa && !empresa_legible(mostrado)) return resultado;
        if (const auto c = lee_cabecera(ruta)) {
            switch (que) {
            case 1: resultado = c->codigo; break;
            case 2: resultado = c->nombre; break;
            case 3: resultado = c->anio; break;
            default:
                resultado = c->codigo + QStringLiteral(" - ") + c->nombre + QLatin1Char(' ') +
                            QLatin1Char('(') + mostrado + QLatin1Char(')');
            }
        }
    } catch (const std::exception&) {
        // Unreadable file or record: the file name alone.
    }
    return resultado;
}

CabeceraEmpresa cabecera_empresa_fichero(const QString& fichero) {
    const QString nombre = QLatin1Char('(') + fichero + QLatin1Char(')');
    CabeceraEmpresa c{nombre, nombre, nombre};
    if (fichero.isEmpty()) return {};
    estado().BaseDatosEmpresa.reset();
    try {
        const QString ruta = ruta_fichero_empresa(fichero);
        if (ruta.isEmpty()) return c;
        if (const auto leida = lee_cabecera(ruta)) c = *leida;
    } catch (const std::exception&) {
        // Unreadable file or record: the file name alone.
    }
    return c;
}

bool existe_tabla_en_base(const QString& referencia, const QString& tabla) {
    if (referencia.isEmpty()) return true;
    const QString fichero = QString(referencia).remove(QStringLiteral(" IN ")).trimmed();
    try {
        const QString ruta = ruta_fichero_empresa(fichero);
        if (ruta.isEmpty() || !empresa_legible(fichero)) return false;
        auto bd = BaseDatos::abre(ruta, true);
        return bd->TableDefs().contains(tabla, Qt::CaseSensitive);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tarnex
