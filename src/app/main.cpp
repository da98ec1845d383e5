#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/startup/Main.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/TraduccionesQt.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The preview's web view shares the OpenGL contexts of the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarnex::titulo_programa());
    QApplication::setApplicationVersion(QStringLiteral(TARNEX_VERSION));
    tarnex::carga_traducciones_qt();
    tarnex::instala_interfaz_escritorio();
    tarnex::registra_programa();
    if (!tarnex::Main()) return 1;
    return app.exec();
}
