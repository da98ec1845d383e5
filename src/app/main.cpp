#include "core/state/EstadoPrograma.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarnex::titulo_programa());
    QMainWindow ventana;
    ventana.setWindowTitle(tarnex::titulo_programa());
    ventana.resize(1024, 700);
    ventana.show();
    return app.exec();
}
