/*
 * Sends key events to small windows to check what Return, the keypad's Enter, Space and Alt with a
 * letter do once instala_intro_en_botones() has run. The fixture's window has an event filter of
 * its own that turns Return into a move to the next control, so the tests show which behaviour
 * wins on each control. The window counts its own clicks, and must be shown and active first,
 * since hasFocus() is false in an inactive one.
 */
#include "PruebaTarnex.h"
#include "core/widgets/IntroEnBotones.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tarnex;

namespace {

// A window as the program's windows are: Return in any of its controls moves to the next one.
class VentanaIntroTabula : public QWidget {
public:
    VentanaIntroTabula() {
        auto* capa = new QVBoxLayout(this);
        // The braces are evaluated left to right, so the controls are created, and join the tab
        // chain, in this order: campo, boton, herramienta, casilla, ultimo. The focus expected in
        // the table of cases depends on it.
        for (QWidget* w : std::initializer_list<QWidget*>{campo = new QLineEdit(this), boton = new QPushButton("&Procesar", this),
                                                          herramienta = new QToolButton(this),
                                                          casilla = new QCheckBox("Todos", this),
                                                          ultimo = new QLineEdit(this)}) {
            capa->addWidget(w);
            w->installEventFilter(this);
        }
        herramienta->setText("+");
        // focusNextChild() stops at controls that accept Tab, which StrongFocus includes;
        // Shift+Return on the button is expected to land here.
        herramienta->setFocusPolicy(Qt::StrongFocus);
        connect(boton, &QPushButton::clicked, this, [this] { ++pulsado; });
        connect(herramienta, &QToolButton::clicked, this, [this] { ++pulsada_herramienta; });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Modifiers are not looked at and Key_Enter is left out: Shift+Return moves on just as
        // Return does, while the keypad's key goes through to the control.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
            focusNextChild();
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    QLineEdit* campo;
    QPushButton* boton;
    QToolButton* herramienta;
    QCheckBox* casilla;
    QLineEdit* ultimo;
    int pulsado = 0, pulsada_herramienta = 0;
};

class IntroEnBotonesPrueba : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        instala_intro_en_botones();
        v.show();
        QApplication::setActiveWindow(&v);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    }
    // Events are processed so that the focus change has settled before a key goes out. A failed
    // assertion leaves this helper but not the test that called it.
    void enfoca(QWidget* w) {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus());
    }
    VentanaIntroTabula v;
};

TEST_F(IntroEnBotonesPrueba, ReturnOrEnterOnAFocusedButtonPressesItAndElsewhereStillMovesOn) {
    struct Caso {
        const char* que;
        QWidget* foco;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int pulsado, herramienta;
        QWidget* despues;
    };
    const std::vector<Caso> casos = {
        {"Return on the button", v.boton, Qt::Key_Return, Qt::NoModifier, 1, 0, v.boton},
        {"Enter of the keypad on the button", v.boton, Qt::Key_Enter, Qt::KeypadModifier, 1, 0, v.boton},
        {"Space on the button", v.boton, Qt::Key_Space, Qt::NoModifier, 1, 0, v.boton},
        {"Return on a tool button", v.herramienta, Qt::Key_Return, Qt::NoModifier, 0, 1, v.herramienta},
        {"Return in a field", v.campo, Qt::Key_Return, Qt::NoModifier, 0, 0, v.boton},
        {"Return on a check box", v.casilla, Qt::Key_Return, Qt::NoModifier, 0, 0, v.ultimo},
        {"Shift+Return on the button", v.boton, Qt::Key_Return, Qt::ShiftModifier, 0, 0, v.herramienta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The rows share one window, so without this the second press on the button would count 2
        // instead of 1.
        v.pulsado = v.pulsada_herramienta = 0;
        enfoca(c.foco);
        QTest::keyClick(c.foco, c.tecla, c.mods);
        QApplication::processEvents();
        EXPECT_EQ(v.pulsado, c.pulsado);
        EXPECT_EQ(v.pulsada_herramienta, c.herramienta);
        EXPECT_TRUE(c.despues->hasFocus()) << QApplication::focusWidget()->metaObject()->className();
        EXPECT_FALSE(v.casilla->isChecked());
    }
}

// Inside a QDialog a QPushButton is auto-default, so Qt itself clicks it on Return; a count of
// exactly 1 shows that the two ways of pressing do not add up.
TEST_F(IntroEnBotonesPrueba, ADialogsOwnButtonIsPressedOnceAndADisabledOneNever) {
    QDialog d;
    auto* capa = new QVBoxLayout(&d);
    auto* aceptar = new QPushButton("&Aceptar", &d);
    auto* otro = new QPushButton("&Otro", &d);
    capa->addWidget(aceptar);
    capa->addWidget(otro);
    int pulsado = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++pulsado; });
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_EQ(pulsado, 1);
    v.boton->setEnabled(false);
    QTest::keyClick(v.boton, Qt::Key_Return);
    EXPECT_EQ(v.pulsado, 0);
}

// Alt and a letter is a shortcut or nothing: a label's mnemonic still takes the focus to its
// field, and no field ever gets the letter typed. AltGr (Ctrl+Alt on some desktops) still types.
TEST_F(IntroEnBotonesPrueba, AltAndALetterNeverTypesIntoAField) {
    QWidget w;
    auto* capa = new QVBoxLayout(&w);
    auto* rotulo = new QLabel("&Total", &w);
    auto* total = new QLineEdit(&w);
    auto* notas = new QPlainTextEdit(&w);
    rotulo->setBuddy(total);
    for (QWidget* c : std::initializer_list<QWidget*>{rotulo, total, notas}) capa->addWidget(c);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QWidget* campo : std::initializer_list<QWidget*>{v.campo, notas}) {
        QWidget* ventana = campo->window();
        QApplication::setActiveWindow(ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
        enfoca(campo);
        QTest::keyClick(campo, Qt::Key_X, Qt::AltModifier);
        QTest::keyClick(campo, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
        // Built by hand so that the press carries Ctrl+Alt together with the text "@", as AltGr
        // does. Alt+X and Alt+Shift+Q before it must leave nothing, so with the plain A the field
        // reads "@a".
        QKeyEvent arroba(QEvent::KeyPress, Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
        QApplication::sendEvent(campo, &arroba);
        QTest::keyClick(campo, Qt::Key_A);
        const QString texto = campo == v.campo ? v.campo->text() : notas->toPlainText();
        EXPECT_EQ(texto.toStdString(), "@a") << campo->metaObject()->className();
    }
    // The mnemonic of the label in the field's own window.
    enfoca(notas);
    // notas came last in the loop, so its window is still the active one, and its "@a" would grow
    // if the T were typed.
    QTest::keyClick(notas, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(total->hasFocus());
    EXPECT_TRUE(total->text().isEmpty());
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("@a"));
}

}  // namespace
