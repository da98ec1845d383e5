// Backgrounds of the program's own colours carry a text that reads on them, on light and dark
// desktops alike.

#include "core/widgets/ColoresFondo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tarnex;

namespace {

// The last test in these tests looks for this colour as #f9fada in a style sheet (249, 250, 218 in
// hexadecimal), so the two change together.
const QColor Datos(249, 250, 218);     // the default data colour
const QColor Ventana(184, 205, 209);   // the default window colour
const QColor TextoOscuro(0xEE, 0xEE, 0xEC);   // a dark theme's near-white text

TEST(ColoresFondo, ContrastIsTheWcagRatio) {
    EXPECT_NEAR(contraste(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contraste(Qt::white, Qt::white), 1.0, 1e-9);
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, hence 1.05 / 0.05 =
    // 21 for black on white. This grey stays just under the 4.5 that the tests below demand, and
    // the tolerance of 0.01 keeps a result rounded up to 4.5 from passing.
    EXPECT_NEAR(contraste(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(contraste(Datos, TextoOscuro), contraste(TextoOscuro, Datos));
}

// texto_para returns the control's own colour while it reads on the background and otherwise
// changes to black or white. On the purple, the dark grey 0x30 reaches only about 1.5 to 1 and
// white about 8.5, so white is expected.
TEST(ColoresFondo, TheTextReadsOnItsBackground) {
    const struct {
        const char* caso;
        QColor fondo, propio, esperado;
    } casos[] = {
        {"light theme on the data colour keeps its own", Datos, Qt::black, Qt::black},
        {"dark theme on the data colour", Datos, TextoOscuro, Qt::black},
        {"dark theme on the window colour", Ventana, TextoOscuro, Qt::black},
        {"dark theme on its own dark ground keeps its own", QColor(0x2d, 0x2d, 0x2d), TextoOscuro, TextoOscuro},
        {"light text wanted on purple", QColor(127, 19, 153), Qt::white, Qt::white},
        {"dark text on purple", QColor(127, 19, 153), QColor(0x30, 0x30, 0x30), Qt::white},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(texto_para(c.fondo, c.propio), c.esperado) << c.caso;
        // Inactive text may look weaker than the normal one, but it has to keep the same minimum
        // of 4.5.
        EXPECT_GE(contraste(texto_inactivo_para(c.fondo, c.esperado), c.fondo), 4.5) << c.caso;
    }
}

TEST(ColoresFondo, AControlGetsItsBackgroundWithTextsThatReadOnIt) {
    QPalette oscura;
    oscura.setColor(QPalette::Text, TextoOscuro);
    // setColor without a group writes all the groups, so the disabled colour has to be set after
    // the general one or it would be overwritten.
    oscura.setColor(QPalette::Disabled, QPalette::Text, QColor(0x91, 0x91, 0x91));
    oscura.setColor(QPalette::WindowText, TextoOscuro);
    QLineEdit campo;
    campo.setPalette(oscura);
    pon_fondo(&campo, QPalette::Base, Datos);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(campo.palette().color(g, QPalette::Base), Datos);
        EXPECT_GE(contraste(campo.palette().color(g, QPalette::Text), Datos), 4.5) << g;
        EXPECT_GE(contraste(campo.palette().color(g, QPalette::PlaceholderText), Datos), 4.5) << g;
    }
    // A light window of ours on a dark desktop is light throughout: its fields and buttons too.
    oscura.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    oscura.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    oscura.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    oscura.setColor(QPalette::ButtonText, TextoOscuro);
    QWidget ventana;
    ventana.setPalette(oscura);
    // This field gets no palette of its own, so what it shows after pon_fondo on the window is
    // what children inherit.
    QLineEdit* dentro = new QLineEdit(&ventana);
    pon_fondo(&ventana, QPalette::Window, Ventana, true);
    EXPECT_TRUE(ventana.autoFillBackground());
    const QPalette p = dentro->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled}) {
        EXPECT_EQ(p.color(g, QPalette::Window), Ventana);
        for (auto [fondo, texto] : {std::pair{QPalette::Window, QPalette::WindowText}, {QPalette::Base, QPalette::Text},
                                    {QPalette::Button, QPalette::ButtonText}})
            EXPECT_GE(contraste(p.color(g, texto), p.color(g, fondo)), 4.5) << g << " " << fondo;
        // Text has to read on two grounds, its own Base and the window colour; one that suits Base
        // alone fails here.
        EXPECT_GE(contraste(p.color(g, QPalette::Text), Ventana), 4.5) << g;
    }

    QTableWidget rejilla(1, 1);
    rejilla.setPalette(oscura);
    auto* celda = new QTableWidgetItem(QStringLiteral("x"));
    rejilla.setItem(0, 0, celda);
    // The grid's own text is near white, about 1.2 to 1 on a white cell, so the item needs a
    // foreground of its own with the background.
    pon_fondo(celda, Qt::white);
    EXPECT_EQ(celda->background().color(), QColor(Qt::white));
    EXPECT_GE(contraste(celda->foreground().color(), Qt::white), 4.5);

    const QString hoja = estilo_fondo(QStringLiteral("QLineEdit, QComboBox"), Datos);
    EXPECT_TRUE(hoja.contains(QStringLiteral("background: #f9fada"))) << hoja.toStdString();
    // Each selector needs its own ":disabled". Added once at the end of the list, it would bind to
    // QComboBox alone and the rule would hit enabled line edits too.
    EXPECT_TRUE(hoja.contains(QStringLiteral("QLineEdit:disabled, QComboBox:disabled"))) << hoja.toStdString();
}

}  // namespace
