#include "core/base/EstadoPrograma.h"
#include "core/startup/Main.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/TraduccionesQt.h"
#include "core/widgets/VentanasNucleo.h"
#include "masters/clients/frmClientes.h"
#include "masters/suppliers/frmProveedores.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "printing/VentanasImpresion.h"
#include "ui/main/VentanasPrincipal.h"
#include "users/RegistroUsuarios.h"
#include "documents/RegistroDocumentos.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/registros/VentanasRegistros.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The preview's web view shares the OpenGL contexts of the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarnex::titulo_programa());
    QApplication::setApplicationVersion(QStringLiteral(TARNEX_VERSION));
    tarnex::carga_traducciones_qt();
    tarnex::instala_interfaz_escritorio();
    tarnex::registra_ventanas_nucleo();
    tarnex::registra_ventanas_controles();
    tarnex::registra_esquema();
    tarnex::registra_usuarios();
    tarnex::registra_ventanas_dialogos();
    tarnex::registra_ventanas_maestros();
    tarnex::registra_ventanas_proveedores();
    tarnex::registra_documentos();
    tarnex::registra_ventanas_impresion();
    tarnex::registra_ventanas_principal();
    tarnex::registra_tbai();
    tarnex::registra_ventanas_registros();
    if (!tarnex::Main()) return 1;
    return app.exec();
}
