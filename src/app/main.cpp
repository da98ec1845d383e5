#include "app/ArranquePrograma.h"
#include "app/RegistroPrograma.h"
#include "core/base/MemoriaProceso.h"
#include "core/startup/Main.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[]) {
    tarnex::limites_de_memoria_del_proceso();
    // The preview's web view shares the OpenGL contexts of the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A window's palette (the ground of ours and the text that goes with it) reaches every control
    // inside it, also under a style sheet of the window's, as it does without one.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // The web engine refuses to start its sandbox under the root account and takes the whole
    // program down with it. The preview only shows local pages, with scripts and remote
    // requests off, so under root it runs without the sandbox rather than crash.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    tarnex::prepara_aplicacion();
    QApplication::setApplicationVersion(QStringLiteral(TARNEX_VERSION));
    tarnex::registra_programa();
    if (!tarnex::Main()) return 1;
    return app.exec();
}
