/*
 * Checks the password prompt at three levels: the window itself, opened by name through the window
 * registry; MensajesQt, which runs it modally; and pedir_dato, which goes through the message
 * interface and is answered here by a script. Question, title and default go in as named
 * properties before the window shows, and Eleccion and Resultado1 are read after it closes. The
 * last test measures the label to see that long questions fit.
 */
#include "PruebaTarnex.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/PedirDatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"
#include "core/widgets/frmPreguntaContrasena.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace tarnex;

namespace {

QLineEdit* respuesta(QWidget* w) {
    return w->findChild<QLineEdit*>("texRespuesta");
}

// Runs `accion` on the modal prompt once it is up.
void cuando_abra(std::function<void(QWidget*)> accion) {
    // The prompt blocks its caller, so the action has to be queued before the prompt opens; the
    // modal event loop then runs it. With no modal window up, the assertion leaves this lambda and
    // the action does not run.
    QTimer::singleShot(0, [accion] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        accion(w);
    });
}

}  // namespace

// Fixture that opens the window by its registered name and empties the registry after each test.
class PreguntaContrasena : public pruebas::PruebaTarnex {
protected:
    // The window must be registered before it can be created by name, and its properties are set
    // before it shows. The wait matters because focus, and the keys sent to the box, need an
    // active window. A test may call this twice, so registering again has to be harmless.
    std::unique_ptr<QWidget> abre(const QString& defecto) {
        registra_ventanas_nucleo();
        std::unique_ptr<QWidget> w(crea_ventana("frmPreguntaContraseña"));
        fija_propiedad(w.get(), "pregunta", QString("Introduzca la contraseña para esta opción."));
        fija_propiedad(w.get(), "titulo", QString("Tarnex Gestión"));
        fija_propiedad(w.get(), "defecto", defecto);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
        return w;
    }
    // The windows are locals of the test body, so they are already destroyed when the registry is
    // emptied.
    void TearDown() override {
        borra_registro_ventanas();
        pruebas::PruebaTarnex::TearDown();
    }
};

TEST_F(PreguntaContrasena, OpensWithQuestionTitleAndMaskedSelectedDefault) {
    auto w = abre("secreta");
    EXPECT_EQ(w->windowTitle(), "Tarnex Gestión");
    EXPECT_EQ(w->findChild<QLabel*>("etiPregunta")->text(),
              "Introduzca la contraseña para esta opción.");
    QLineEdit* r = respuesta(w.get());
    EXPECT_EQ(r->text(), "secreta");
    EXPECT_EQ(r->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(r->hasFocus());
    EXPECT_EQ(r->selectedText(), "secreta");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

TEST_F(PreguntaContrasena, TypingReplacesTheDefaultAndEnterAcceptsItExactly) {
    auto w = abre("secreta");
    QTest::keyClicks(respuesta(w.get()), "  nueva clave ");
    QTest::keyClick(respuesta(w.get()), Qt::Key_Return);
    // Accepting hides the window but does not destroy it, so the result can still be read.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(lee_propiedad(w.get(), "Eleccion").toBool());
    // The blanks at both ends belong to the password and must not be trimmed.
    EXPECT_EQ(lee_propiedad(w.get(), "Resultado1").toString(), "  nueva clave ");
}

TEST_F(PreguntaContrasena, AcceptingUntouchedOrEmptyBoxGivesItsText) {
    auto w = abre("secreta");
    QTest::mouseClick(w->findChild<QPushButton*>("btnAceptar"), Qt::LeftButton);
    EXPECT_TRUE(lee_propiedad(w.get(), "Eleccion").toBool());
    EXPECT_EQ(lee_propiedad(w.get(), "Resultado1").toString(), "secreta");

    auto v = abre("");
    // Key_Enter is the key on the numeric keypad, Key_Return the one on the main block; both have
    // to accept.
    QTest::keyClick(respuesta(v.get()), Qt::Key_Enter);
    // An accepted empty box and a cancelled prompt both leave Resultado1 empty, and only Eleccion
    // tells them apart.
    EXPECT_TRUE(lee_propiedad(v.get(), "Eleccion").toBool());
    EXPECT_EQ(lee_propiedad(v.get(), "Resultado1").toString(), "");
}

TEST_F(PreguntaContrasena, EscapeCancelAndCloseBoxGiveNothing) {
    const std::vector<std::function<void(QWidget*)>> salidas = {
        [](QWidget* w) { QTest::keyClick(respuesta(w), Qt::Key_Escape); },
        [](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>("btnCancelar"), Qt::LeftButton);
        },
        [](QWidget* w) { w->close(); },
    };
    for (const auto& salida : salidas) {
        auto w = abre("secreta");
        // Text is typed before leaving, so an empty Resultado1 proves that neither the typing nor
        // the default gets out.
        QTest::keyClicks(respuesta(w.get()), "abc");
        salida(w.get());
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(lee_propiedad(w.get(), "Eleccion").toBool());
        EXPECT_EQ(lee_propiedad(w.get(), "Resultado1").toString(), "");
    }
}

TEST_F(PreguntaContrasena, ResultsCannotBeSetByName) {
    frmPreguntaContrasena w;
    // The two results can be read by name, but writing them throws. The question set next shows
    // that other properties do accept a value.
    EXPECT_ANY_THROW(fija_propiedad(&w, "Eleccion", true));
    EXPECT_ANY_THROW(fija_propiedad(&w, "Resultado1", QString("x")));
    fija_propiedad(&w, "pregunta", QString("¿?"));
    w.show();
    // The command clears both the question and the answer box.
    ejecuta_comando(&w, "limpia_todo");
    EXPECT_EQ(w.findChild<QLabel*>("etiPregunta")->text(), "");
    EXPECT_EQ(respuesta(&w)->text(), "");
}

TEST_F(PreguntaContrasena, QtPromptOpensTheWindowModally) {
    MensajesQt qt;
    cuando_abra([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmPreguntaContraseña");
        EXPECT_EQ(w->windowTitle(), "Empresa 01");
        QTest::keyClicks(respuesta(w), "1234");
        QTest::keyClick(respuesta(w), Qt::Key_Return);
    });
    EXPECT_EQ(qt.pide_texto("Contraseña de la empresa", "Empresa 01", "", true),
              std::optional<QString>("1234"));

    cuando_abra([](QWidget* w) { QTest::keyClick(respuesta(w), Qt::Key_Escape); });
    // Escape gives no value at all, neither the default "x" nor an empty text.
    EXPECT_EQ(qt.pide_texto("Contraseña de la empresa", "Empresa 01", "x", true), std::nullopt);
}

TEST_F(PreguntaContrasena, AScreenReaderHearsThePlainValueByItsQuestion) {
    MensajesQt qt;
    for (const bool oculto : {false, true}) {
        QString nombre;
        // Capturing by reference works because pide_texto does not return until the prompt closes,
        // and it is this lambda that closes it.
        cuando_abra([&nombre](QWidget* w) {
            nombre = respuesta(w)->accessibleName();
            QTest::keyClick(respuesta(w), Qt::Key_Return);
        });
        qt.pide_texto("Introduzca Cantidad de Etiquetas: ", "A1 - Tornillo", "5", oculto);
        // A masked box gets the fixed name "Contraseña"; a plain one is named after its question,
        // without the closing colon and blank.
        EXPECT_EQ(nombre, oculto ? "Contraseña" : "Introduzca Cantidad de Etiquetas");
    }
}

TEST_F(PreguntaContrasena, PedirDatoAsksForAMaskedValueAndGivesEmptyOnCancel) {
    // The answer is queued in msg, so no window opens here, and registro keeps what was asked.
    msg.responde_texto(QString(" clave "));
    EXPECT_EQ(pedir_dato("Introduzca la contraseña para esta opción.", "Tarnex Gestión", "x"),
              " clave ");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_TRUE(msg.registro()[0].oculto);
    EXPECT_EQ(msg.registro()[0].defecto, "x");
    EXPECT_EQ(msg.registro()[0].titulo, "Tarnex Gestión");

    // A cancel reaches the caller of pedir_dato as an empty text, the same as an empty answer.
    msg.responde_texto(std::nullopt);
    EXPECT_EQ(pedir_dato("Introduzca la contraseña para esta opción.", "Tarnex Gestión"), "");
}

TEST_F(PreguntaContrasena, AQuestionOnSeveralLinesShowsWhole) {
    registra_ventanas_nucleo();
    // A short second line, one long enough to need wrapping, and one with a long word that has no
    // blank to break at.
    const QString preguntas[] = {
        "Introduzca la contraseña para la empresa \n1 - Ferretería Sol",
        "Introduzca la contraseña para la empresa \n12 - Distribuciones Industriales del Norte y del Sur",
        "Introduzca la contraseña para la empresa \n7 - WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    };
    for (const QString& p : preguntas) {
        SCOPED_TRACE(p.toStdString());
        std::unique_ptr<QWidget> w(crea_ventana("frmPreguntaContraseña"));
        fija_propiedad(w.get(), "pregunta", p);
        fija_propiedad(w.get(), "titulo", QString("Tarnex Gestión"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 60000));
        // Lets pending layout work finish before anything is measured.
        QApplication::processEvents();
        auto* etiqueta = w->findChild<QLabel*>("etiPregunta");
        EXPECT_EQ(etiqueta->text(), p);
        // Every line of the question fits the label, and the label stands above the answer box
        // and inside the window.
        EXPECT_GE(etiqueta->height(), etiqueta->heightForWidth(etiqueta->width()));
        // The question contains a line break, so it takes two lines even without wrapping.
        EXPECT_GE(etiqueta->height(), 2 * etiqueta->fontMetrics().lineSpacing());
        // Wrapping breaks between words, so the height alone would not show a single word wider
        // than the label.
        for (const QString& palabra : p.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            EXPECT_LE(etiqueta->fontMetrics().horizontalAdvance(palabra), etiqueta->width());
        EXPECT_LE(etiqueta->geometry().bottom(), respuesta(w.get())->geometry().top());
        EXPECT_TRUE(w->rect().contains(etiqueta->geometry()));
        EXPECT_TRUE(w->rect().contains(w->findChild<QPushButton*>("btnAceptar")->geometry()));
    }
}
