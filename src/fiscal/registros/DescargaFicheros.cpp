#include "fiscal/registros/DescargaFicheros.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/PeticionHttp.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace tarnex {

namespace {

bool nombre_simple(const QString& n) {
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
           !n.contains(QLatin1String("..")) && !n.contains(QLatin1Char(':'));
}

}  // namespace

bool DescargarFichero(const QString& nombre, const QString& direccion, const QString& sha256,
                      const QString& ca, QString* motivo) {
    using Fin = ResultadoHttp::Fin;
    const auto falla = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    if (!nombre_simple(nombre)) return falla(QStringLiteral("El nombre del fichero no es válido"));
    QString carpeta = estado().CarpetaPrograma;
    if (carpeta.isEmpty()) carpeta = carpeta_programa_por_defecto();
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (QFileInfo::exists(ruta)) return true;
    if (!direccion.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return falla(QStringLiteral("La dirección de la descarga no es segura (https)"));
    const QByteArray esperado = sha256.trimmed().toLower().toLatin1();
    if (esperado.size() != 64) return falla(QStringLiteral("La huella del fichero no es válida"));

    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se puede escribir el fichero ") + nombre);
    QCryptographicHash suma(QCryptographicHash::Sha256);
    PeticionHttp p;
    p.direccion = direccion;
    p.ca = ca;
    p.redirige = true;
    EsperasHttp esperas;
    esperas.conexion = 20;
    esperas.respuesta = 60;
    ResultadoHttp r;
    espera_red(QStringLiteral("Descarga"), QStringLiteral("Descargando %1 ...").arg(nombre),
               [&](const std::function<bool()>& parar) {
                   r = pide_http(
                       p, esperas,
                       [&](const char* datos, size_t n) {
                           if (fichero.write(datos, static_cast<qint64>(n)) != static_cast<qint64>(n)) return false;
                           suma.addData(QByteArrayView(datos, static_cast<qsizetype>(n)));
                           return true;
                       },
                       parar);
               });
    // Only a whole file of the expected digest takes the name.
    if (!r.fin_respondida() || r.estado < 200 || r.estado > 299 || suma.result().toHex() != esperado) {
        fichero.cancelWriting();
        switch (r.fin) {
        case Fin::Respondida:
            if (r.estado < 200 || r.estado > 299)
                return falla(QStringLiteral("El servidor ha respondido con el estado %1: el fichero no se ha descargado")
                                 .arg(r.estado));
            return falla(QStringLiteral("El fichero descargado no es el esperado (su huella no coincide): no se ha guardado"));
        case Fin::Cancelada:
            return falla(QStringLiteral("Descarga cancelada: el fichero no se ha guardado"));
        case Fin::Vencida:
            return falla(QStringLiteral("El servidor no ha contestado en %1: el fichero no se ha descargado")
                             .arg(duracion_texto(r.limite)));
        case Fin::Cortada:
            return falla(QStringLiteral("Se ha cortado la conexión antes de terminar la descarga: el fichero no se ha guardado"));
        case Fin::NoConecta:
            return falla(QStringLiteral("No se puede conectar con el servidor de la descarga"));
        case Fin::Fallida:
            break;
        }
        return falla(QStringLiteral("No se ha podido descargar el fichero"));
    }
    if (!fichero.commit()) return falla(QStringLiteral("No se puede escribir el fichero ") + nombre);
    return true;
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
