#include "core/base/EstadoPrograma.h"
#include "core/startup/InicioAplicacion.h"
#include "core/startup/Main.h"
#include "core/base/Mensajes.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "ui/controls/ACPRibbon.h"
#include "schema/PlantillaEmpresa.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "printing/VentanasImpresion.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMainWindow>

namespace {

// Stands in for the main window until the real one is installed: its load work and an empty
// ribbon.
class frmGestion : public QMainWindow {
    Q_OBJECT
public:
    frmGestion() {
        setWindowTitle(tarnex::titulo_programa());
        resize(1024, 700);
        QDir().mkpath(tarnex::ruta_programa(QStringLiteral("tmp")));
        tarnex::inicia_aplicacion(this);
        // The template company and the default formats it imports, when missing or older.
        tarnex::escribe_plantillas_si_faltan();
    }

    Q_INVOKABLE void Ribbon0() {}

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
            tarnex::mensajes().puntero(tarnex::Puntero::Normal);   // the start is over
        return QMainWindow::event(e);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarnex::titulo_programa());
    tarnex::instala_interfaz_escritorio();
    tarnex::registra_ventanas_nucleo();
    tarnex::registra_ventanas_controles();
    tarnex::registra_esquema();
    tarnex::registra_ventanas_dialogos();
    tarnex::registra_ventanas_impresion();
    tarnex::registra_ventana(QStringLiteral("frmGestion"), [] { return new frmGestion; });
    if (!tarnex::Main()) return 1;
    return app.exec();
}

#include "main.moc"
