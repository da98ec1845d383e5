#include "core/base/EstadoPrograma.h"
#include "core/startup/InicioAplicacion.h"
#include "core/startup/Main.h"
#include "core/base/Mensajes.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "core/data/PermisosUsuario.h"
#include "core/text/MensajesEstandar.h"
#include "core/services/FicherosEmpresa.h"
#include "core/widgets/RutinasVentanas.h"
#include "schema/PlantillaEmpresa.h"
#include "users/BaseUsuarios.h"
#include "users/RegistroUsuarios.h"
#include "ui/controls/ACPRibbon.h"
#include "ui/dialogs/VentanasDialogos.h"
#include "fiscal/tbai/ServicioTbai.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {

// Stands in for the main window until the real one is installed: its load work and an empty
// ribbon.
class frmGestion : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(bool SalirRegistro MEMBER salir_registro_)
public:
    frmGestion() {
        setObjectName(QStringLiteral("frmGestion"));
        setWindowTitle(tarnex::titulo_programa());
        resize(1024, 700);
        QDir().mkpath(tarnex::ruta_programa(QStringLiteral("tmp")));
        tarnex::inicia_aplicacion(this);
        // The template company and the default formats it imports, when missing or older.
        tarnex::escribe_plantillas_si_faltan();
        auto* m = menuBar()->addMenu(QStringLiteral("&Empresa"));
        m->addAction(QStringLiteral("1. Selección de empresa"), this, [this] { pide_empresa(); });
        m->addAction(QStringLiteral("Datos de empresa"), this, &frmGestion::mnuFicEmpresas_Click);
        m->addAction(QStringLiteral("Crear nueva empresa"), this, &frmGestion::mnuEmpCrearNueva_Click);
        m->addAction(QStringLiteral("Eliminar empresa"), this, &frmGestion::mnuEmpEliminar_Click);
        auto* u = menuBar()->addMenu(QStringLiteral("&Usuarios"));
        u->addAction(QStringLiteral("5. Selección de Usuario"), this, &frmGestion::mnuSelUsuario_Click);
        u->addAction(QStringLiteral("&D. Usuarios"), this, &frmGestion::mnuFicUsuarios_Click);
        auto* t = menuBar()->addMenu(QStringLiteral("U&tilidades"));
        t->addAction(QStringLiteral("Agenda"), this, &frmGestion::mnuUtiAgenda_Click);
    }

    Q_INVOKABLE void Ribbon0() {}

    Q_INVOKABLE void mnuSelUsuario_Click() {
        tarnex::mensajes().puntero(tarnex::Puntero::Espera);
        modal(QStringLiteral("frmSeleccionUsuario"));
    }
    Q_INVOKABLE void mnuEmpEliminar_Click() {
        if (!con_permiso("C24")) return;
        tarnex::mensajes().puntero(tarnex::Puntero::Espera);
        modal(QStringLiteral("frmSeleccionEmpresa"), QStringLiteral("modelo"), 1);
    }
    Q_INVOKABLE void mnuFicUsuarios_Click() {
        if (con_permiso("C161")) no_modal(QStringLiteral("frmUsuarios"));
    }
    Q_INVOKABLE void mnuFicEmpresas_Click() {
        if (con_permiso("C11")) no_modal(QStringLiteral("frmEmpresas"));
    }
    Q_INVOKABLE void mnuEmpCrearNueva_Click() {
        if (con_permiso("C22"))
            no_modal(QStringLiteral("frmEmpresas"), QStringLiteral("AltaRapida"),
                     tarnex::primer_codigo_empresa_libre());
    }
    Q_INVOKABLE void mnuUtiAgenda_Click() {
        if (con_permiso("C141") && tarnex::ventana_registrada(QStringLiteral("frmAgenda")))
            no_modal(QStringLiteral("frmAgenda"));
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
            tarnex::mensajes().puntero(tarnex::Puntero::Normal);   // the start is over
            if (!arrancando_) {
                arrancando_ = true;
                QTimer::singleShot(0, this, [this] { arranque(); });
            }
        }
        return QMainWindow::event(e);
    }

    void closeEvent(QCloseEvent* e) override {
        if (!salir_registro_ &&
            tarnex::MsgBox(QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?"),
                           tarnex::Botones::SiNo, tarnex::Icono::Pregunta) != tarnex::Respuesta::Si) {
            e->ignore();
            return;
        }
        tarnex::RegistrarLogUsuario(tarnex::estado().UsuarioActual, QStringLiteral("Login"),
                                    QStringLiteral("Salida"), QString());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this) w->close();
        e->accept();
    }

private:
    // Log-in, then the company once per run.
    void arranque() {
        auto& e = tarnex::estado();
        if (e.UsuarioActual.isEmpty()) {
            if (!tarnex::prepara_base_usuarios())
                e.UsuarioActual = QStringLiteral("[Ningun Usuario Activo]");
            else
                modal(QStringLiteral("frmSeleccionUsuario"));
            if (e.UsuarioActual == QLatin1String("[Ningun Usuario Activo]") || e.UsuarioActual.isEmpty()) {
                salir_registro_ = true;
                close();
                return;
            }
        }
        if (e.FicheroEmpresa.isEmpty() && e.PreguntarEmpresa) pide_empresa();
    }

    void pide_empresa() {
        tarnex::mensajes().puntero(tarnex::Puntero::Espera);
        modal(QStringLiteral("frmSeleccionEmpresa"));
    }

    bool con_permiso(const char* derecho) {
        if (tarnex::permiso_usuario(tarnex::estado().UsuarioActual, QString::fromLatin1(derecho)))
            return true;
        tarnex::muestra_sin_permiso();
        return false;
    }

    void modal(const QString& nombre, const QString& propiedad = {}, const QVariant& valor = {}) {
        try {
            QPointer<QWidget> w = tarnex::crea_ventana(nombre);
            if (!propiedad.isEmpty()) tarnex::fija_propiedad(w, propiedad, valor);
            tarnex::muestra_ventana(w, true);
            delete w.data();
        } catch (const std::exception& ex) {
            tarnex::muestra_error(ex);
        }
    }

    void no_modal(const QString& nombre, const QString& propiedad = {}, const QVariant& valor = {}) {
        try {
            tarnex::mensajes().puntero(tarnex::Puntero::Espera);
            QWidget* w = tarnex::crea_ventana(nombre);
            if (!propiedad.isEmpty()) tarnex::fija_propiedad(w, propiedad, valor);
            tarnex::muestra_ventana(w, false);
        } catch (const std::exception& ex) {
            tarnex::muestra_error(ex);
        }
    }

    bool salir_registro_ = false;
    bool arrancando_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarnex::titulo_programa());
    tarnex::instala_interfaz_escritorio();
    tarnex::registra_ventanas_nucleo();
    tarnex::registra_ventanas_controles();
    tarnex::registra_esquema();
    tarnex::registra_usuarios();
    tarnex::registra_ventanas_dialogos();
    tarnex::registra_tbai();
    tarnex::registra_ventana(QStringLiteral("frmGestion"), [] { return new frmGestion; });
    if (!tarnex::Main()) return 1;
    return app.exec();
}

#include "main.moc"
