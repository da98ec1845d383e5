/*
 * Checks the prompt that asks for the series and number of a new document, against a company
 * database filled by the fixture. Leaving the series box looks up the next number of that series,
 * and leaving the number box refuses one already taken. The first tests drive the window directly,
 * later ones run it modally through MensajesQt, and one checks that pedir_serie_numero passes its
 * data through the message interface. The two parts come back joined as one text, such as
 * "0500018".
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/widgets/MensajesQt.h"
#include "core/widgets/PedirDatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/VentanasNucleo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace tarnex;

namespace {
// Serves both as the window title and, after "Cabecera ", as the name of the table that holds the
// documents.
const QString Documento = QStringLiteral("Facturas Rectificativas de Venta");

QLineEdit* serie(QWidget* w) {
    return w->findChild<QLineEdit*>("texRespuesta1");
}
QLineEdit* numero(QWidget* w) {
    return w->findChild<QLineEdit*>("texRespuesta2");
}
QPushButton* boton(QWidget* w, const char* n) {
    return w->findChild<QPushButton*>(n);
}

// Enter in a box moves on through a queued Tab.
void intro(QWidget* caja) {
    QTest::keyClick(caja, Qt::Key_Return);
    QCoreApplication::processEvents();
}
}  // namespace

// Fixture with a fresh database for each test, in which series 05 and 06 already have documents
// and 07 has none.
class PreguntaSerieNumero : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        bd_ = pruebas::crea_empresa();
        pruebas::crea_cabecera(*bd_, Documento);
        // Series and number share one value, series * 100000 + number. These rows are 05/00001 to
        // 05/00017, so the next free number of series 05 is 00018.
        for (int n = 1; n <= 17; ++n)
            pruebas::inserta(*bd_, "Cabecera " + Documento, {{"Numero", 500000 + n}});
        // A single row, 06/00030: the next number follows the highest one, 00031, and does not
        // fill the gap below it.
        pruebas::inserta(*bd_, "Cabecera " + Documento, {{"Numero", 600030}});
        registra_ventanas_nucleo();
    }
    // Undoes SetUp in reverse order, with the base fixture last.
    void TearDown() override {
        borra_registro_ventanas();
        bd_.reset();
        pruebas::PruebaTarnex::TearDown();
    }
    // Both defaults are set before the window shows. The wait for an active window is needed
    // because the checks depend on focus entering and leaving the boxes.
    std::unique_ptr<QWidget> abre(const QString& s = {}, const QString& n = {}) {
        std::unique_ptr<QWidget> w(crea_ventana("frmPreguntaSerieNumero"));
        fija_propiedad(w.get(), "pregunta",
                       QString("Introduzca la serie y el número del nuevo documento"));
        fija_propiedad(w.get(), "titulo", Documento);
        fija_propiedad(w.get(), "defecto1", s);
        fija_propiedad(w.get(), "defecto2", n);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
        return w;
    }
    std::shared_ptr<BaseDatos> bd_;
};

TEST_F(PreguntaSerieNumero, OpensWithDefaultsUntouchedAndSeriesSelected) {
    auto w = abre("05", "00003");
    EXPECT_EQ(w->windowTitle(), Documento);
    EXPECT_EQ(w->findChild<QLabel*>("etiPregunta")->text(),
              "Introduzca la serie y el número del nuevo documento");
    EXPECT_EQ(serie(w.get())->text(), "05");
    EXPECT_EQ(numero(w.get())->text(), "00003");  // filling the boxes validates nothing
    EXPECT_TRUE(serie(w.get())->hasFocus());
    EXPECT_EQ(serie(w.get())->selectedText(), "05");
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(PreguntaSerieNumero, LeavingTheSeriesPadsItAndProposesItsNextCounter) {
    struct Caso {
        QString tecleado, serie, numero;
    };
    for (const Caso& c : {Caso{"5", "05", "00018"}, Caso{"6", "06", "00031"},
                          Caso{"7", "07", "00001"}, Caso{"", "", "00001"}}) {
        // The number box starts at 00099, so each expected value shows that the proposal replaced
        // what was there. Typing 5 gives series 05 and 00018; series 07, with no rows, starts at
        // 00001, and an empty series stays empty and starts there too.
        auto w = abre("", "00099");
        QTest::keyClicks(serie(w.get()), c.tecleado);
        intro(serie(w.get()));
        EXPECT_EQ(serie(w.get())->text(), c.serie) << c.tecleado.toStdString();
        EXPECT_EQ(numero(w.get())->text(), c.numero) << c.tecleado.toStdString();
        EXPECT_TRUE(numero(w.get())->hasFocus());
    }
}

TEST_F(PreguntaSerieNumero, ANumberTakenIsRefusedWithTheNextFreeOne) {
    auto w = abre("05");
    // Leaving the series box already proposes 00018. The 12 typed next stands for 500012, one of
    // the rows of the fixture.
    QTest::keyClick(serie(w.get()), Qt::Key_Tab);
    QTest::keyClicks(numero(w.get()), "12");
    QTest::keyClick(numero(w.get()), Qt::Key_Tab);
    ASSERT_EQ(msg.textos_mostrados(), QStringList({"Este número ya existe."}));
    EXPECT_EQ(msg.ultimo().titulo, Documento);
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(numero(w.get())->text(), "00018");

    // A free number is only padded.
    numero(w.get())->setFocus();
    QTest::keyClicks(numero(w.get()), "25");
    intro(numero(w.get()));
    // A number beyond the next one is accepted as typed: 25 becomes 00025 and is not pulled back
    // to 00018.
    EXPECT_EQ(numero(w.get())->text(), "00025");
    // Still the one message from the refused number.
    EXPECT_EQ(msg.textos_mostrados().size(), 1);
}

TEST_F(PreguntaSerieNumero, BoxesTakeDigitsOnlyUpToTheirLength) {
    auto w = abre();
    QTest::keyClicks(serie(w.get()), "a-,1.x23");
    // The digits typed are 1, 2 and 3, and the box holds two, so the 3 is dropped.
    EXPECT_EQ(serie(w.get())->text(), "12");
    numero(w.get())->setFocus();
    QTest::keyClicks(numero(w.get()), "-1,2a34567");
    // Seven digits are typed and the first five stay.
    EXPECT_EQ(numero(w.get())->text(), "12345");
    QTest::keyClick(numero(w.get()), Qt::Key_Backspace);
    EXPECT_EQ(numero(w.get())->text(), "1234");
    // Delete comes with the character 127, as the desktop sends it; it still deletes.
    numero(w.get())->setCursorPosition(0);
    QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(numero(w.get()), &suprimir);
    EXPECT_EQ(numero(w.get())->text(), "234");
}

TEST_F(PreguntaSerieNumero, EscapeLeavesTheWindowOpenAndOnlyCancelCancels) {
    auto w = abre("05", "00020");
    // Escape goes to the box and then to the window itself, since either could handle it. Pending
    // events are run before looking, so that a queued close would show.
    QTest::keyClick(serie(w.get()), Qt::Key_Escape);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(boton(w.get(), "btnCancelar"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(lee_propiedad(w.get(), "Eleccion").toBool());
    EXPECT_EQ(lee_propiedad(w.get(), "Resultado1").toString(), "");

    auto v = abre("05", "00020");
    // Closing the window counts as a cancel, even with both boxes filled.
    v->close();
    EXPECT_FALSE(lee_propiedad(v.get(), "Eleccion").toBool());
}

TEST_F(PreguntaSerieNumero, QtPromptJoinsSeriesAndNumber) {
    MensajesQt qt;
    // Clicking "&Aceptar" straight away leaves the series box first: the default number gives way
    // to the next counter of the series.
    QTimer::singleShot(0, [] {
        // Queued before the call below, because pide_serie_numero blocks until the window closes.
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), "frmPreguntaSerieNumero");
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, 60000));
        QTest::mouseClick(boton(w, "btnAceptar"), Qt::LeftButton);
    });
    // Series "05" followed by number "00018"; the default 00003 is not in the result.
    EXPECT_EQ(qt.pide_serie_numero("¿Número?", Documento, "05", "00003"),
              std::optional<QString>("0500018"));

    QTimer::singleShot(0, [] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, 60000));
        // Tab out of the emptied series box brings a proposal, so the number is set after it; the
        // other way round the 00007 would be overwritten. An empty series adds nothing to the
        // result, which is then the five digits alone.
        serie(w)->clear();
        QTest::keyClick(serie(w), Qt::Key_Tab);
        numero(w)->setText("00007");
        QTest::mouseClick(boton(w, "btnAceptar"), Qt::LeftButton);
    });
    EXPECT_EQ(qt.pide_serie_numero("¿Número?", Documento, "05", ""),
              std::optional<QString>("00007"));

    QTimer::singleShot(0, [] {
        QTest::mouseClick(boton(QApplication::activeModalWidget(), "btnCancelar"), Qt::LeftButton);
    });
    // Cancelling gives no value, although the series box was filled.
    EXPECT_EQ(qt.pide_serie_numero("¿Número?", Documento, "05", ""), std::nullopt);
}

TEST_F(PreguntaSerieNumero, PedirSerieNumeroGoesThroughTheMessageInterface) {
    // The scripted answer stands in for the window, so this test shows only what is passed on and
    // returned.
    msg.responde_texto(QString("0500018"));
    EXPECT_EQ(pedir_serie_numero("¿Número?", Documento, "05", "00003"), "0500018");
    ASSERT_EQ(msg.registro().size(), 1u);
    EXPECT_EQ(msg.registro()[0].tipo, pruebas::MensajesGuionizados::Tipo::SerieNumero);
    EXPECT_EQ(msg.registro()[0].titulo, Documento);
    // The two defaults travel joined, in the same form as the answer.
    EXPECT_EQ(msg.registro()[0].defecto, "0500003");
    msg.responde_texto(std::nullopt);
    // A cancel comes back as an empty text.
    EXPECT_EQ(pedir_serie_numero("¿Número?", Documento, "05", "00003"), "");
}

TEST_F(PreguntaSerieNumero, AnUnreadableTableShowsTheStandardMessage) {
    std::unique_ptr<QWidget> w(crea_ventana("frmPreguntaSerieNumero"));
    // The fixture calls crea_cabecera only for Documento, so the lookup for this title fails once
    // the series box is left.
    fija_propiedad(w.get(), "titulo", QString("Tickets de Venta"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 60000));
    QTest::keyClicks(serie(w.get()), "5");
    QTest::keyClick(serie(w.get()), Qt::Key_Tab);
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº "));
    // The error is reported once and the window stays open.
    EXPECT_TRUE(w->isVisible());
}
