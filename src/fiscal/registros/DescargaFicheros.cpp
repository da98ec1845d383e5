#include "fiscal/registros/DescargaFicheros.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <curl/curl.h>

namespace tarnex {

namespace {

struct Destino {
    QSaveFile* fichero;
    QCryptographicHash* suma;
    bool error = false;
};

size_t recibe(char* datos, size_t, size_t n, void* p) {
    auto* d = static_cast<Destino*>(p);
    if (d->fichero->write(datos, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
        d->error = true;
        return 0;
    }
    d->suma->addData(QByteArrayView(datos, static_cast<qsizetype>(n)));
    return n;
}

bool nombre_simple(const QString& n) {
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
           !n.contains(QLatin1String("..")) && !n.contains(QLatin1Char(':'));
}

}  // namespace

bool DescargarFichero(const QString& nombre, const QString& direccion, const QString& sha256,
                      const QString& ca) {
    if (!nombre_simple(nombre)) return false;
    QString carpeta = estado().CarpetaPrograma;
    if (carpeta.isEmpty()) carpeta = carpeta_programa_por_defecto();
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (QFileInfo::exists(ruta)) return true;
    if (!direccion.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) return false;
    const QByteArray esperado = sha256.trimmed().toLower().toLatin1();
    if (esperado.size() != 64) return false;

    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly)) return false;
    QCryptographicHash suma(QCryptographicHash::Sha256);
    Destino d{&fichero, &suma};
    CURL* c = curl_easy_init();
    if (!c) {
        fichero.cancelWriting();
        return false;
    }
    const QByteArray u = direccion.toUtf8();
    const QByteArray cab = ca.toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 600L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!cab.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, cab.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recibe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &d);
    const CURLcode r = curl_easy_perform(c);
    curl_easy_cleanup(c);
    // Only a whole file of the expected digest takes the name.
    if (r != CURLE_OK || d.error || suma.result().toHex() != esperado) {
        fichero.cancelWriting();
        return false;
    }
    return fichero.commit();
}

void AbrirConShell(const QString& programa, const QString& verbo, const QStringList& argumentos,
                   bool oculta) {
    try {
        const QFileInfo f(programa);
        if (f.isFile() && f.isExecutable()) {
            QProcess p;
            p.setProgram(programa);
            p.setArguments(argumentos);
            // A hidden start has no window of its own to show; output goes nowhere either way.
            p.setStandardOutputFile(QProcess::nullDevice());
            p.setStandardErrorFile(QProcess::nullDevice());
            Q_UNUSED(oculta);
            if (!p.startDetached())
                throw ErrorTarnex(errores::ArchivoNoEncontrado,
                                  QStringLiteral("No se ha podido ejecutar %1").arg(programa));
            return;
        }
        abre_asociado(programa, verbo);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

}  // namespace tarnex
