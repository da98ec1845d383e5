#include "core/startup/Main.h"

#include "core/base/EstadoPrograma.h"
#include "core/services/ModuloTbaiInicio.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/RutinasVentanas.h"
#include "core/config/Configuracion.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace tarnex {

namespace {

const QString kOpciones = QStringLiteral("Opciones");
const QString kInstalacion = QStringLiteral("Instalación");

// The backup folder: "COPIAS" in the program folder, or the folder named by "DirectorioNube"
// when it exists (a relative name is taken inside the program folder).
QString carpeta_copias() {
    const QString nube = GetSetting(kOpciones, QStringLiteral("DirectorioNube")).trimmed();
    if (!nube.isEmpty() && QFileInfo::exists(ruta_programa(nube))) return ruta_programa(nube);
    return ruta_programa(QStringLiteral("COPIAS"));
}

}  // namespace

QString clave_usuarios_instalacion() {
    return GetSetting(kInstalacion, QStringLiteral("ClaveBaseDatos"), QStringLiteral("QUIRVEL1874"));
}

QString clave_usuarios_anterior() {
    return GetSetting(kInstalacion, QStringLiteral("ClaveBaseDatosAnterior"),
                      QStringLiteral("mulbrosie"));
}

void prepara_arranque() {
    QDir::setCurrent(carpeta_programa_por_defecto());
    estado().IgnorarErrores = GetSetting(kOpciones, QStringLiteral("OERN")) != QLatin1String("1");
}

void fija_estado_arranque() {
    EstadoPrograma& e = estado();
    e.VarianteInstalacion = 3;
    IniciarUrlsTbai();
    e.ExtensionBaseDatos = QStringLiteral("MDB");
    e.FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    // The users database has no file password of its own, so there is nothing to re-key
    // from the older installations' password; the value is kept for whoever opens it.
    e.ClaveBaseDatos = clave_usuarios_instalacion();
    e.CarpetaCopias = carpeta_copias();
}

bool Main() {
    try {
        fija_estado_arranque();
        mensajes().puntero(Puntero::Espera);   // the main window's activation puts it back

        // The folder and the error mode are fixed whether or not the splash is shown.
        prepara_arranque();
        if (GetSetting(kOpciones, QStringLiteral("Atajo")) != QLatin1String("1") &&
            ventana_registrada(QStringLiteral("frmInicio"))) {
            // The splash may delete itself when it closes.
            QPointer<QWidget> inicio = crea_ventana(QStringLiteral("frmInicio"));
            muestra_ventana(inicio, true);
            delete inicio.data();
        }

        QWidget* principal = crea_ventana(QStringLiteral("frmGestion"));
        principal->setAttribute(Qt::WA_DeleteOnClose);
        principal->show();
        return true;
    } catch (const std::exception& ex) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(ex);
        return false;
    }
}

}  // namespace tarnex
