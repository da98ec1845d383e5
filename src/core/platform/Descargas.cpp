/*
 * Fetches files over HTTP into the program folder, and starts the remote-assistance program once
 * its digest has matched. The downloads share descarga_fichero, which writes under a passing name,
 * lets the caller's check see the result and only then renames it. The check is a decoded image
 * for the background and a SHA-256 from the settings for the two programs. The two commands with a
 * window run their download through ejecuta_en_fondo and judge the outcome afterwards by whether
 * the file exists, because the worker hands back no result.
 */
#include "core/platform/Descargas.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/platform/modImagenesAyuda.h"
#include "core/services/PeticionHttp.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/RegistroVentanas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSaveFile>
#include <QUrl>


namespace tarnex {

namespace {

const QString kInstalacion = QStringLiteral("Instalación");

// The 60 is set before lee_espera reads the setting into the same field, so it is the starting
// value of that wait; the connection wait starts from whatever EsperasHttp gives it.
EsperasHttp esperas_descarga() {
    EsperasHttp e;
    e.respuesta = 60;
    lee_espera(QStringLiteral("EsperaDescargaConexion"), e.conexion);
    lee_espera(QStringLiteral("EsperaDescargaDatos"), e.respuesta);
    return e;
}

}  // namespace

QString fichero_asistencia_remota() { return QStringLiteral("REMOTO.exe"); }
QString fichero_multipuesto() { return QStringLiteral("tarnex_Multipuesto.exe"); }

// The file is hashed as a stream, so its size does not matter for memory. A file that cannot be
// opened and one that fails while being read both give an empty text, which callers must not take
// for a digest.
QString huella_sha256(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return QString::fromLatin1(h.result().toHex());
}

bool coincide_huella(const QString& fichero, const QString& huella) {
    const QString esperada = huella.trimmed().toLower();
    // Without this exit an unreadable file would match a missing setting, since both sides of the
    // comparison would be empty.
    if (esperada.isEmpty()) return false;
    return huella_sha256(fichero) == esperada;
}

bool descarga_fichero(const QString& direccion, const QString& destino,
                      const std::function<bool(const QString&)>& acepta, const std::function<bool()>& parar,
                      const QString& ca, ResultadoHttp* http) {
    const QUrl url(direccion);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // Fetched beside the target under a passing name, checked, and only then put in its place.
    const QString temporal = destino + QStringLiteral(".descarga");
    {
        // QSaveFile writes to a file of its own and gives it the name in temporal at commit. The
        // block closes it before acepta opens the result and before the rename.
        QSaveFile f(temporal);
        if (!f.open(QIODevice::WriteOnly)) return false;
        PeticionHttp p;
        p.direccion = url.toString(QUrl::FullyEncoded);
        p.ca = ca;
        p.redirige = true;
        const ResultadoHttp r = pide_http(
            p, esperas_descarga(),
            [&f](const char* datos, size_t tam) {
                // A short write, as on a full disk, returns false to pide_http instead of letting
                // a truncated file go on.
                return f.write(datos, static_cast<qint64>(tam)) == static_cast<qint64>(tam);
            },
            parar);
        if (http) *http = r;
        // The order matters: commit is reached only after an answered request with a 2xx state.
        // The body of a 404 page, for instance, has been written to f by then but is cancelled and
        // never gets the passing name.
        if (!r.fin_respondida() || r.estado < 200 || r.estado > 299 || !f.commit()) {
            f.cancelWriting();
            QFile::remove(temporal);
            return false;
        }
    }
    // An empty acepta means no check: whatever arrived with a 2xx state is taken.
    if (acepta && !acepta(temporal)) {
        QFile::remove(temporal);
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first. This comes after every
    // check, so a refused download never reaches it.
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        return false;
    }
    return true;
}

bool DescargarFondo(const std::function<bool()>& parar) {
    try {
        const QString nombre = estado().ImagenFondo;
        // The name comes from the program; it still may not lead out of the program folder.
        if (nombre.isEmpty() || QFileInfo(nombre).fileName() != nombre) return false;
        if (!hay_conexion_internet()) return false;
        const QString destino = ruta_programa(nombre);
        // A picture already there is fetched again only on day 1 of the month, and then on each
        // call made that day.
        if (QFileInfo::exists(destino) && hoy().day() != 1) return false;
        QString base = GetSetting(kInstalacion, QStringLiteral("DireccionFondos")).trimmed();
        if (base.isEmpty()) return false;
        if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
        // The name is percent-encoded before it is joined, so "fondo 1.jpg" asks for
        // "fondo%201.jpg"; the file on disk keeps the plain name.
        return descarga_fichero(base + QString::fromLatin1(QUrl::toPercentEncoding(nombre)), destino,
                                [](const QString& f) {
                                    QImageReader r(f);
                                    // canRead alone only recognises the format, so the picture is
                                    // also decoded: an error page sent with state 200 fails here
                                    // and the old background stays.
                                    return r.canRead() && !r.read().isNull();
                                },
                                parar);
    } catch (const std::exception&) {
        // The background is a decoration: without a new one the main window shows what it has.
        return false;
    }
}

void DescargarAsistenciaRemota(const std::function<bool()>& parar) {
    try {
        const QString direccion = GetSetting(kInstalacion, QStringLiteral("DireccionAsistenciaRemota"));
        const QString huella = GetSetting(kInstalacion, QStringLiteral("HuellaAsistenciaRemota"));
        // The result is dropped on purpose of the void signature: AsistenciaRemota looks for the
        // file afterwards. With no digest configured coincide_huella refuses whatever arrives, so
        // nothing is put in place.
        descarga_fichero(direccion, ruta_programa(fichero_asistencia_remota()),
                         [&](const QString& f) { return coincide_huella(f, huella); }, parar);
    } catch (const std::exception&) {
        // No program is put in place; the caller finds it missing and tells the user.
    }
}

void AsistenciaRemota(QWidget* ventana) {
    const QString programa = ruta_programa(fichero_asistencia_remota());
    if (!QFileInfo::exists(programa)) {
        OpcionesEjecucion o;
        o.titulo = QStringLiteral("Asistencia Remota");
        o.texto = QStringLiteral("Descargando el programa de asistencia remota ...");
        // False from the run is told as a cancelled download. A run that ends normally may still
        // have fetched nothing, which the existence test below catches.
        if (!ejecuta_en_fondo(ventana, [](Avance& a) { DescargarAsistenciaRemota([&a] { return a.para(); }); }, o)) {
            MsgBox(QStringLiteral("Descarga cancelada: el programa de asistencia remota no se ha descargado."),
                   Botones::Aceptar, Icono::Informacion);
            return;
        }
    }
    if (!QFileInfo::exists(programa)) {
        muestra_ventana_no_disponible();
        return;
    }
    // Checked on each start, not only after a download, so a file that was already in the folder
    // must match the current setting as well.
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

void DescargarMultipuesto(QWidget* ventana) {
    const QString destino = ruta_programa(fichero_multipuesto());
    if (!QFileInfo::exists(destino)) {
        MsgBox(QStringLiteral("El fichero Comenzará a descargarse cuando pulse aceptar,\r\n espere a que finalice "));
        // Both settings are read here, before the worker starts, and the lambda takes them by
        // reference. That relies on ejecuta_en_fondo returning only when the work has ended.
        const QString direccion = GetSetting(kInstalacion, QStringLiteral("DireccionMultipuesto"));
        const QString huella = GetSetting(kInstalacion, QStringLiteral("HuellaMultipuesto"));
        OpcionesEjecucion o;
        o.titulo = QStringLiteral("Descargar Multipuesto");
        o.texto = QStringLiteral("Descargando el fichero ...");
        const bool completa = ejecuta_en_fondo(
            ventana,
            [&](Avance& a) {
                descarga_fichero(direccion, destino, [&](const QString& f) { return coincide_huella(f, huella); },
                                 [&a] { return a.para(); });
            },
            o);
        if (!completa) {
            MsgBox(QStringLiteral("Descarga cancelada: el fichero no se ha guardado."), Botones::Aceptar,
                   Icono::Informacion);
            return;
        }
    }
    // Reached after a finished run and also when the file was there from the start, in which case
    // neither the notice nor the download took place.
    if (QFileInfo::exists(destino))
        MsgBox(QStringLiteral("Fichero Descargado"));
    else
        MsgBox(QStringLiteral("No se ha podido descargar el fichero."), Botones::Aceptar,
               Icono::Informacion);
}

}  // namespace tarnex
