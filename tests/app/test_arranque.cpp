// The start-up as the program runs it: the splash, then the main window's first questions. Giving
// up the first question ends the run through the exit question, and nothing is left open.

#include "PruebaTarnex.h"

#include "app/RegistroPrograma.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/startup/Main.h"
#include "core/widgets/RegistroVentanas.h"
#include "users/BaseUsuarios.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tarnex::pruebas {
namespace {

class Arranque : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        borra_registro_ventanas();
        registra_programa();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        borra_registro_ventanas();
        PruebaTarnex::TearDown();
    }

    // Runs the start-up; every 50 ms `actua` sees the modal window on top. Returns once no window
    // of the program is visible any more, or after `espera` ms.
    bool arranca(const std::function<void(QWidget*)>& actua, int espera = 15000) {
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) actua(m);
        });
        reloj.start(50);
        if (!Main()) return false;
        principal = QApplication::activeWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmGestion")) principal = w;
        QEventLoop bucle;
        QTimer fin;
        QObject::connect(&fin, &QTimer::timeout, [&] {
            bool visible = false;
            for (QWidget* w : QApplication::topLevelWidgets()) visible = visible || w->isVisible();
            if (!visible) bucle.quit();
        });
        fin.start(20);
        QTimer::singleShot(espera, &bucle, &QEventLoop::quit);
        bucle.exec();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return false;
        return true;
    }

    QPointer<QWidget> principal;
};

// The splash goes at a key press, as a person would send it away.
void aparta_inicio(QWidget* m) {
    if (m->objectName() != QLatin1String("frmInicio")) return;
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(m, &tecla);
}

TEST_F(Arranque, GivingUpTheFirstSupervisorQuestionEndsTheRunAfterTheExitQuestion) {
    ASSERT_NE(GetSetting("Opciones", "Atajo"), "1");   // the splash is on
    msg.responde_texto(std::nullopt);                   // the new Supervisor password: Cancel
    msg.responde(Respuesta::Si);                         // "¿Está seguro ...?"
    bool inicio = false;
    ASSERT_TRUE(arranca([&](QWidget* m) {
        inicio = inicio || m->objectName() == QLatin1String("frmInicio");
        aparta_inicio(m);
    }));
    EXPECT_TRUE(inicio);
    EXPECT_FALSE(principal);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Está seguro de que quiere\nabandonar la aplicación?"});
    EXPECT_FALSE(QFile::exists(ruta("USUARIOS.MDB")));
    EXPECT_EQ(estado().UsuarioActual, "[Ningun Usuario Activo]");
}

TEST_F(Arranque, ClosingTheLogInWindowEndsTheRunAfterTheExitQuestionAndNoKeepsTheMainWindow) {
    msg.responde_texto(QStringLiteral("clave"));
    msg.responde_texto(QStringLiteral("clave"));
    ASSERT_TRUE(prepara_base_usuarios());
    msg.limpia();

    // No: the main window stays, as the exit question promises.
    msg.responde(Respuesta::No);
    int acceso = 0;
    const auto cierra_acceso = [&](QWidget* m) {
        aparta_inicio(m);
        if (m->objectName() != QLatin1String("frmSeleccionUsuario")) return;
        ++acceso;
        m->close();   // its close box
    };
    EXPECT_FALSE(arranca(cierra_acceso, 3000));
    EXPECT_EQ(acceso, 1);
    ASSERT_TRUE(principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"¿Está seguro de que quiere\nabandonar la aplicación?"});

    // Yes: closing it again ends the run.
    msg.limpia();
    msg.responde(Respuesta::Si);
    principal->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(principal);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
