#include "core/platform/Descargas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

namespace tarnex {

namespace {

const QString kInstalacion = QStringLiteral("Instalación");

size_t escribe(char* datos, size_t tam, size_t n, void* destino) {
    auto* f = static_cast<QSaveFile*>(destino);
    const qint64 total = static_cast<qint64>(tam * n);
    return f->write(datos, total) == total ? tam * n : 0;
}

}  // namespace

QString fichero_asistencia_remota() { return QStringLiteral("REMOTO.exe"); }
QString fichero_multipuesto() { return QStringLiteral("tarnex_Multipuesto.exe"); }

QString huella_sha256(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return QString::fromLatin1(h.result().toHex());
}

bool coincide_huella(const QString& fichero, const QString& huella) {
    const QString esperada = huella.trimmed().toLower();
    if (esperada.isEmpty()) return false;
    return huella_sha256(fichero) == esperada;
}

bool descarga_fichero(const QString& direccion, const QString& destino,
                      const std::function<bool(const QString&)>& acepta) {
    const QUrl url(direccion);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // Fetched beside the target under a passing name, checked, and only then put in its place.
    const QString temporal = destino + QStringLiteral(".descarga");
    {
        QSaveFile f(temporal);
        if (!f.open(QIODevice::WriteOnly)) return false;
        CURL* c = curl_easy_init();
        if (!c) return false;
        const QByteArray u = url.toEncoded();
        curl_easy_setopt(c, CURLOPT_URL, u.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 15L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, escribe);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &f);
        const CURLcode r = curl_easy_perform(c);
        curl_easy_cleanup(c);
        if (r != CURLE_OK || !f.commit()) {
            QFile::remove(temporal);
            return false;
        }
    }
    if (acepta && !acepta(temporal)) {
        QFile::remove(temporal);
        return false;
    }
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        return false;
    }
    return true;
}

void DescargarFondo() {
    try {
        const QString nombre = estado().ImagenFondo;
        // The name comes from the program; it still may not lead out of the program folder.
        if (nombre.isEmpty() || QFileInfo(nombre).fileName() != nombre) return;
        if (!hay_conexion_internet()) return;
        const QString destino = ruta_programa(nombre);
        if (QFileInfo::exists(destino) && hoy().day() != 1) return;
        QString base = GetSetting(kInstalacion, QStringLiteral("DireccionFondos")).trimmed();
        if (base.isEmpty()) return;
        if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
        descarga_fichero(base + QString::fromLatin1(QUrl::toPercentEncoding(nombre)), destino,
                         [](const QString& f) {
                             QImageReader r(f);
                             return r.canRead() && !r.read().isNull();
                         });
    } catch (const std::exception&) {
        // The background is a decoration: without a new one the main window shows what it has.
    }
}

void DescargarAsistenciaRemota() {
    try {
        const QString direccion = GetSetting(kInstalacion, QStringLiteral("DireccionAsistenciaRemota"));
        const QString huella = GetSetting(kInstalacion, QStringLiteral("HuellaAsistenciaRemota"));
        descarga_fichero(direccion, ruta_programa(fichero_asistencia_remota()),
                         [&](const QString& f) { return coincide_huella(f, huella); });
    } catch (const std::exception&) {
        // No program is put in place; the caller finds it missing and tells the user.
    }
}

void AsistenciaRemota() {
    const QString programa = ruta_programa(fichero_asistencia_remota());
    if (!QFileInfo::exists(programa)) DescargarAsistenciaRemota();
    if (!QFileInfo::exists(programa)) {
        muestra_ventana_no_disponible();
        return;
    }
    if (!coincide_huella(programa, GetSetting(kInstalacion, QStringLiteral("HuellaAsistenciaRemota")))) {
        muestra_error(ErrorTarnex(errores::ArgumentoNoValido,
                                  QStringLiteral("La firma de %1 no es válida").arg(fichero_asistencia_remota())));
        return;
    }
    // A fetched file carries no permission to run; its digest has just been checked.
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (!QProcess::startDetached(programa, {}, QFileInfo(programa).absolutePath()))
        muestra_ventana_no_disponible();
}

void DescargarMultipuesto() {
    const QString destino = ruta_programa(fichero_multipuesto());
    if (!QFileInfo::exists(destino)) {
        MsgBox(QStringLiteral("El fichero Comenzará a descargarse cuando pulse aceptar,\r\n espere a que finalice "));
        const QString direccion = GetSetting(kInstalacion, QStringLiteral("DireccionMultipuesto"));
        const QString huella = GetSetting(kInstalacion, QStringLiteral("HuellaMultipuesto"));
        mensajes().puntero(Puntero::Espera);
        descarga_fichero(direccion, destino, [&](const QString& f) { return coincide_huella(f, huella); });
        mensajes().puntero(Puntero::Normal);
    }
    if (QFileInfo::exists(destino))
        MsgBox(QStringLiteral("Fichero Descargado"));
    else
        MsgBox(QStringLiteral("No se ha podido descargar el fichero."), Botones::Aceptar,
               Icono::Informacion);
}

}  // namespace tarnex
