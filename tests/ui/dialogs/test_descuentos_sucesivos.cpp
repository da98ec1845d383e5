/*
 * Tests a chain of up to five percentage discounts, first by calling calcula() and equivalente()
 * directly and then through the window. calcula() takes the linear amount off the gross one and
 * applies the discounts in turn; equivalente() turns its result into the single discount with the
 * same effect. The window receives Bruto and Lineales as properties before it is shown, recomputes
 * when a field is left, and hands back Eleccion and Resultado1 once Aceptar succeeds.
 */
#include "ui/dialogs/DescuentosSucesivos.h"
#include "ui/dialogs/frmDescuentosSucesivos.h"

#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/IntroEnBotones.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tarnex {
namespace {

using namespace descuentos;

class DescuentosSucesivos : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        estado().MonedaPrincipal = 2;
        estado().DecEuros = 2;
        estado().DecDescuento = 2;
    }
};

TEST_F(DescuentosSucesivos, EachDiscountAppliesToTheRoundedAmountLeftByThePreviousOne) {
    struct Caso {
        int decimales;
        const char *bruto, *lineales;
        // Discounts not listed stay null strings and change nothing, so the amounts in tras repeat
        // from there on.
        std::array<QString, 5> dtos;
        const char* suma;
        std::array<const char*, 5> tras;
        const char* resultado;
    };
    // Row two shows the rounding: 10,00 less 33,33 % is 6,667, kept as 6,67, and less 33,33 %
    // again 4,4469, kept as 4,45, hence 55,50. Rounding only at the end would give 4,44. In row
    // three 880 less 3 % is 853,6, kept as 854, and the equivalent 14,6 is itself shown without
    // decimals as 15. Row four takes the 34,56 off first and measures the equivalent against
    // 1.200,00, which gives 0,00. A negative discount raises the amount.
    const Caso casos[] = {
        {2, "100,00", "", {"10", "5"}, "100,00", {"90,00", "85,50", "85,50", "85,50", "85,50"}, "14,50"},
        {2, "10,00", "0", {"33,33", "33,33"}, "10,00", {"6,67", "4,45", "4,45", "4,45", "4,45"}, "55,50"},
        {0, "1.000", "", {"12", "3"}, "1.000", {"880", "854", "854", "854", "854"}, "15"},
        {2, "1.234,56", "34,56", {}, "1.200,00", {"1.200,00", "1.200,00", "1.200,00", "1.200,00", "1.200,00"}, "0,00"},
        {2, "100", "", {"100", "10"}, "100,00", {"0,00", "0,00", "0,00", "0,00", "0,00"}, "100,00"},
        {2, "100", "", {"-10"}, "100,00", {"110,00", "110,00", "110,00", "110,00", "110,00"}, "-10,00"},
        {2, "abc", "", {"x", "50"}, "0,00", {"0,00", "0,00", "0,00", "0,00", "0,00"}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bruto);
        estado().DecEuros = static_cast<quint8>(c.decimales);
        const Importes r = calcula(c.bruto, c.lineales, c.dtos);
        EXPECT_EQ(r.suma, c.suma);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(r.tras[i], c.tras[i]) << i;
        const auto e = equivalente(r);
        if (c.resultado) EXPECT_EQ(e.value_or("-"), c.resultado);
        else EXPECT_FALSE(e.has_value());   // a sum of 0 has no equivalent
    }
}

TEST_F(DescuentosSucesivos, FieldsShowTheDiscountDecimals) {
    EXPECT_EQ(normaliza_descuento("7,5"), "7,50");
    EXPECT_EQ(normaliza_descuento(""), "");
    EXPECT_EQ(normaliza_descuento("zz"), "0,00");
}

class FrmDescuentosSucesivos : public DescuentosSucesivos {
protected:
    std::unique_ptr<frmDescuentosSucesivos> abre(const QString& bruto, const QString& lineales) {
        auto f = std::make_unique<frmDescuentosSucesivos>();
        f->setProperty("Bruto", bruto);
        f->setProperty("Lineales", lineales);
        f->show();
        // A widget reports hasFocus() only in the active window, so the focus checks depend on
        // this call.
        QApplication::setActiveWindow(f.get());
        return f;
    }
    // Label 10 shows the gross amount, 11 the linear one, 12 the sum the discounts start from, and
    // labels 1 to 5 what is left after each discount.
    static QString importe(QWidget* f, int i) {
        return f->findChild<QLabel*>(QString("etiImportes%1").arg(i))->text();
    }
    static QLineEdit* campo(QWidget* f, int i) {
        return f->findChild<QLineEdit*>(QString("bdCampo%1").arg(i));
    }
};

TEST_F(FrmDescuentosSucesivos, TypedDiscountsRecomputeOnLeavingAndAceptarGivesTheEquivalent) {
    auto f = abre("100,00", "");
    EXPECT_EQ(importe(f.get(), 10), "100,00");
    EXPECT_EQ(importe(f.get(), 11), "");
    EXPECT_EQ(importe(f.get(), 12), "100,00");
    EXPECT_EQ(importe(f.get(), 5), "100,00");
    EXPECT_TRUE(campo(f.get(), 1)->hasFocus());

    QTest::keyClicks(campo(f.get(), 1), "1a0");   // the letter is refused
    QTest::keyClick(campo(f.get(), 1), Qt::Key_Return);
    EXPECT_TRUE(campo(f.get(), 2)->hasFocus());
    EXPECT_EQ(campo(f.get(), 1)->text(), "10,00");
    EXPECT_EQ(importe(f.get(), 1), "90,00");
    QTest::keyClicks(campo(f.get(), 2), "5.");   // "." is typed as ","
    // The unfinished "5," still counts as 5 when Aceptar is clicked: 100,00 becomes 90,00 and then
    // 85,50, so the result is 14,50.
    EXPECT_EQ(campo(f.get(), 2)->text(), "5,");
    QTest::keyClick(campo(f.get(), 2), Qt::Key_Escape);   // Esc does nothing
    EXPECT_TRUE(f->isVisible());
    // Aceptar with the focus still in the field counts the field as left.
    QTest::mouseClick(f->findChild<QWidget*>("btnAceptar"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->property("Eleccion").toBool());
    EXPECT_EQ(f->property("Resultado1").toString(), "14,50");
}

// As the program starts: Return on a focused button presses it, in a field it moves on.
TEST_F(FrmDescuentosSucesivos, ReturnOnTheFocusedAceptarAcceptsAndInAFieldMovesOn) {
    instala_intro_en_botones();
    auto f = abre("100,00", "");
    QTest::keyClicks(campo(f.get(), 1), "10");
    QTest::keyClick(campo(f.get(), 1), Qt::Key_Return);
    EXPECT_TRUE(campo(f.get(), 2)->hasFocus());
    auto* aceptar = f->findChild<QWidget*>("btnAceptar");
    // Field 2 is left empty, so the first discount alone makes up the result.
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->property("Eleccion").toBool());
    EXPECT_EQ(f->property("Resultado1").toString(), "10,00");
}

TEST_F(FrmDescuentosSucesivos, ASumOfZeroIsRefusedAndCancelReturnsNothing) {
    // An empty gross amount gives a sum of 0, for which there is no equivalent, so Aceptar keeps
    // the window open and Eleccion false.
    auto f = abre("", "");
    QTest::keyClicks(campo(f.get(), 1), "10");
    QTest::mouseClick(f->findChild<QWidget*>("btnAceptar"), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(msg.ultimo().texto, "La suma es cero: no se puede calcular un descuento equivalente.");
    EXPECT_FALSE(f->property("Eleccion").toBool());
    QTest::mouseClick(f->findChild<QWidget*>("btnCancelar"), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->property("Eleccion").toBool());
    EXPECT_EQ(f->property("Resultado1").toString(), "");
}

}  // namespace
}  // namespace tarnex
