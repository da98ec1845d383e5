/*
 * Saves the user's options to a JSON file, lists and reads such files, and puts their content back
 * into the settings store. One rule, clave_de_instantanea, decides which section and key may
 * travel, and a second test on the value keeps encrypted texts out; both are applied when
 * collecting, when reading a file and when removing current options. The usual path back is
 * lee_instantanea, which validates and filters, followed by aplica_instantanea, which writes what
 * it is given.
 */
#include "ui/dialogs/options/InstantaneasConfiguracion.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/config/SecretoGuardado.h"
#include "ui/dialogs/options/ClavesOpciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tarnex::opciones {

namespace {

// Written into each snapshot and compared when it is read: changing this text or the version
// number makes the files already saved unreadable.
const QString Formato = QStringLiteral("Tarnex Gestión - configuración");
constexpr int Version = 1;
// A snapshot of every option is a few kilobytes; anything far larger is not one.
constexpr qint64 TamanoMaximo = 4 * 1024 * 1024;

ErrorTarnex fichero_no_valido(const QString& fichero) {
    return ErrorTarnex(3343, QStringLiteral("El fichero ") + QFileInfo(fichero).fileName() +
                                 QStringLiteral(" no es una configuración válida de este programa"));
}

}  // namespace

QString carpeta_instantaneas() { return ruta_programa(QStringLiteral("cnfg")); }

QStringList lista_instantaneas() {
    QDir d(carpeta_instantaneas());
    if (!d.exists()) return {};
    // The names returned keep their extension, whereas ruta_instantanea adds it, so a listed name
    // must lose ".reg" before it is passed there. Only the name is matched; the content is checked
    // on reading.
    return d.entryList({QStringLiteral("*.reg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool nombre_instantanea_valido(const QString& nombre) {
    // Two dots in a row are refused anywhere in the name, so "a..b" fails as well as "..".
    if (nombre.trimmed().isEmpty() || nombre.contains(QStringLiteral(".."))) return false;
    for (QChar c : nombre) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) return false;
    }
    // Outer spaces are refused rather than trimmed, so the file carries exactly the name that was
    // given.
    return nombre.trimmed() == nombre;
}

QString ruta_instantanea(const QString& nombre) {
    return QDir(carpeta_instantaneas()).filePath(nombre + QStringLiteral(".reg"));
}

const QStringList& secciones_instantanea() {
    static const QStringList s = {SeccionOpciones, SeccionTPV, SeccionEtiquetas,
                                  QStringLiteral("Empresa")};
    return s;
}

// The section must be one of the four listed, the key must be non-empty and without slashes, and
// it must not be a secret one. This looks at names only; callers test the value separately.
bool clave_de_instantanea(const QString& seccion, const QString& clave) {
    if (!secciones_instantanea().contains(seccion)) return false;
    if (clave.isEmpty() || clave.contains(u'/') || clave.contains(u'\\')) return false;
    return !es_clave_secreta(clave);
}

Instantanea instantanea_actual() {
    const AlmacenConfiguracion almacen(titulo_programa());
    Instantanea r;
    for (const QString& s : almacen.secciones()) {
        if (!secciones_instantanea().contains(s)) continue;
        for (const QString& k : almacen.claves(s)) {
            if (!clave_de_instantanea(s, k)) continue;
            const QString v = almacen.lee(s, k);
            // Other secrets (mail, certificates) stay with their own user.
            if (es_secreto_cifrado(v)) continue;
            // The section entry is created by its first accepted key, so a section with nothing to
            // carry does not appear in the result.
            r[s][k] = v;
        }
    }
    return r;
}

QString guarda_instantanea(const QString& nombre) {
    // Checked before the path is built, since ruta_instantanea joins the name to the folder
    // without looking at it.
    if (!nombre_instantanea_valido(nombre))
        throw ErrorTarnex(52, QStringLiteral("El nombre ") + nombre +
                                  QStringLiteral(" no es válido para una configuración"));
    const QString ruta = ruta_instantanea(nombre);
    if (!QDir().mkpath(carpeta_instantaneas()))
        throw ErrorTarnex(75, QStringLiteral("No se puede crear la carpeta ") + carpeta_instantaneas());

    QJsonObject secciones;
    const Instantanea i = instantanea_actual();
    for (auto s = i.cbegin(); s != i.cend(); ++s) {
        QJsonObject claves;
        for (auto k = s->cbegin(); k != s->cend(); ++k) claves.insert(k.key(), k.value());
        secciones.insert(s.key(), claves);
    }
    QJsonObject raiz;
    raiz.insert(QStringLiteral("formato"), Formato);
    raiz.insert(QStringLiteral("version"), Version);
    raiz.insert(QStringLiteral("secciones"), secciones);

    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves an earlier snapshot of that name intact. The conditions run in order and stop
    // at the first failure.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(QJsonDocument(raiz).toJson(QJsonDocument::Indented)) < 0 || !f.commit())
        throw ErrorTarnex(75, QStringLiteral("No se ha podido escribir el fichero ") + ruta +
                                  QStringLiteral(": ") + f.errorString());
    return ruta;
}

Instantanea lee_instantanea(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorTarnex(53, QStringLiteral("No se puede leer el fichero ") + fichero);
    // Tested before readAll so that an oversized file is never brought into memory.
    if (f.size() > TamanoMaximo) throw fichero_no_valido(fichero);
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject()) throw fichero_no_valido(fichero);
    const QJsonObject raiz = doc.object();
    // Missing members need no test of their own: an absent format reads as empty text and an
    // absent version as 0, and neither matches.
    if (raiz.value(QStringLiteral("formato")).toString() != Formato ||
        raiz.value(QStringLiteral("version")).toInt() != Version ||
        !raiz.value(QStringLiteral("secciones")).isObject())
        throw fichero_no_valido(fichero);

    Instantanea r;
    const QJsonObject secciones = raiz.value(QStringLiteral("secciones")).toObject();
    for (auto s = secciones.begin(); s != secciones.end(); ++s) {
        if (!s->isObject()) throw fichero_no_valido(fichero);
        const QJsonObject claves = s->toObject();
        for (auto k = claves.begin(); k != claves.end(); ++k) {
            // A value of the wrong type rejects the whole file, while a key that may not travel is
            // merely skipped.
            if (!k->isString()) throw fichero_no_valido(fichero);
            // What a snapshot may not carry is passed over, never loaded.
            if (!clave_de_instantanea(s.key(), k.key()) || es_secreto_cifrado(k->toString()))
                continue;
            r[s.key()][k.key()] = k->toString();
        }
    }
    return r;
}

void aplica_instantanea(const Instantanea& i) {
    AlmacenConfiguracion almacen(titulo_programa());
    for (const QString& s : secciones_instantanea()) {
        // A section absent from the snapshot gives an empty map, so the loop below removes all its
        // options that a snapshot could have carried.
        const QMap<QString, QString> nuevas = i.value(s);
        // Options added since the snapshot go, so that it comes back as it was.
        for (const QString& k : almacen.claves(s)) {
            // Secret keys and encrypted values are never in a snapshot, so their absence from it
            // says nothing; they are skipped here instead of being deleted.
            if (!clave_de_instantanea(s, k) || nuevas.contains(k)) continue;
            if (es_secreto_cifrado(almacen.lee(s, k))) continue;
            almacen.borra(s, k);
        }
        // Written without a further check: the map is expected to come from lee_instantanea or
        // instantanea_actual, which have already filtered it.
        for (auto k = nuevas.cbegin(); k != nuevas.cend(); ++k) almacen.escribe(s, k.key(), k.value());
    }
}

}  // namespace tarnex::opciones
