#include "fiscal/registros/DescargaFicheros.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/Descargas.h"
#include "core/platform/modRutinasAPI.h"
#include "core/services/PeticionHttp.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/EjecucionFondo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <optional>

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
    if (sha256.trimmed().size() != 64) return falla(QStringLiteral("La huella del fichero no es válida"));

    // Only a whole file of the expected digest takes the name.
    ResultadoHttp r;
    r.numero = -1;                  // kept when the passing file could not even be written
    std::optional<bool> coincide;   // set once the whole file was there to be checked
    bool hecha = false;
    espera_red(QStringLiteral("Descarga"), QStringLiteral("Descargando %1 ...").arg(nombre),
               [&](const std::function<bool()>& parar) {
                   hecha = descarga_fichero(
                       direccion, ruta, [&](const QString& f) { return *(coincide = coincide_huella(f, sha256)); },
                       parar, ca, &r);
               });
    if (hecha) return true;
    const QString no_escrito = QStringLiteral("No se puede escribir el fichero ") + nombre;
    if (coincide)
        return falla(*coincide ? no_escrito
                               : QStringLiteral("El fichero descargado no es el esperado (su huella no coincide): no se "
                                                "ha guardado"));
    switch (r.fin) {
    case Fin::Respondida:
        if (r.estado < 200 || r.estado > 299)
            return falla(QStringLiteral("El servidor ha respondido con el estado %1: el fichero no se ha descargado")
                             .arg(r.estado));
        return falla(no_escrito);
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
    if (r.numero == -1) return falla(no_escrito);
    return falla(QStringLiteral("No se ha podido descargar el fichero"));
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
