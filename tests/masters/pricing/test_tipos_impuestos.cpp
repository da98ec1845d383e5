/*
 * Drives the tax-rate window through its boxes and checks what a save does when it is accepted,
 * refused for want of a right, or given text that is not a number. Each test opens the window,
 * edits boxes found by object name, calls guardar, and then compares the table, the messages
 * recorded by msg and the window's modified state. SetUp gives the row with Codigo 5 a rate of 7
 * before the window opens, so that a save which touched it would show.
 */
#include "PruebaPrecios.h"

#include "core/config/Configuracion.h"
#include "masters/pricing/frmTiposImpuestos.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class TiposImpuestos : public PruebaPrecios {
protected:
    void SetUp() override {
        PruebaPrecios::SetUp();
        bd().Execute("UPDATE [Tipos de Impuestos] SET IVA = 7 WHERE Codigo = 5");
    }
    frmTiposImpuestos& abre_tipos() {
        auto* v = qobject_cast<frmTiposImpuestos*>(abre("frmTiposImpuestos"));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    QLineEdit* caja(const QString& n) { return ventana->findChild<QLineEdit*>(n); }
    QStringList tasas(const std::array<double, 5>& t) {
        QStringList r;
        for (double v : t) r << QString::number(v);
        return r;
    }
};

TEST_F(TiposImpuestos, ShowsTheFourTypesAndASaveRefreshesTheSharedRates) {
    auto& v = abre_tipos();
    QStringList vistos;
    for (int i = 0; i < 4; ++i)
        vistos << caja(QString("bdCampoIVA%1").arg(i))->text() << caja(QString("bdCampoRE%1").arg(i))->text();
    EXPECT_EQ(vistos, QStringList({"21", "5,2", "10", "1,4", "4", "0,5", "0", "0"}));
    EXPECT_EQ(caja("bdCampoPromotores")->text(), "10");
    EXPECT_FALSE(v.modificado());

    // Letters are refused, "." is the decimal comma.
    caja("bdCampoIVA0")->clear();
    // Real key events are needed here: the box filters typed keys, and the x is dropped while the
    // point comes out as a comma.
    QTest::keyClicks(caja("bdCampoIVA0"), "2x2.");
    EXPECT_EQ(caja("bdCampoIVA0")->text(), "22,");
    caja("bdCampoPromotores")->setText("12");
    v.guardar();
    EXPECT_TRUE(msg.registro().empty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_DOUBLE_EQ(valor("SELECT IVA FROM [Tipos de Impuestos] WHERE Codigo = 1").toDouble(), 22);
    EXPECT_DOUBLE_EQ(valor("SELECT IVA FROM [Tipos de Impuestos] WHERE Codigo = 5").toDouble(), 7);
    // The shared array runs the other way round from the boxes: box 0, now 22, lands at index 3
    // and box 2, with its 4, at index 1. The 7 of row 5 must not turn up in it.
    EXPECT_EQ(tasas(estado().TiposIVA), QStringList({"0", "4", "10", "22", "0"}));
    QStringList re = tasas(estado().TiposRE);
    EXPECT_EQ(re.join(";").replace('.', ','), "0;0,5;1,4;5,2;0");
    EXPECT_EQ(GetSetting("Opciones", "Promotores"), "12");
    EXPECT_EQ(caja("bdCampoIVA0")->text(), "22");
    EXPECT_FALSE(v.modificado());
}

TEST_F(TiposImpuestos, ARefusedSaveKeepsTheEditsAndTheWindow) {
    sin_derechos({"C53"});
    auto& v = abre_tipos();
    caja("bdCampoIVA0")->setText("22");
    v.guardar();
    const QString refusal = "El usuario actual PEPE no tiene acceso a esta opción.";
    EXPECT_EQ(msg.textos_mostrados(), QStringList{refusal});
    EXPECT_TRUE(v.modificado());
    msg.responde(Respuesta::Si);
    // Answering Si makes close() try the save again, which is refused again, so the window has to
    // stay open with its edits.
    EXPECT_FALSE(v.close());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({refusal,
                           "El tipo de impuesto actual ha sufrido modificaciones. ¿Desea guardar "
                           "los cambios?",
                           refusal}));
    EXPECT_EQ(caja("bdCampoIVA0")->text(), "22");
    EXPECT_DOUBLE_EQ(valor("SELECT IVA FROM [Tipos de Impuestos] WHERE Codigo = 1").toDouble(), 21);
    msg.responde(Respuesta::No);
    EXPECT_TRUE(v.close());
}

TEST_F(TiposImpuestos, ARateThatIsNoNumberWritesNothing) {
    auto& v = abre_tipos();
    caja("bdCampoIVA1")->setText("-");
    // The name belongs to another row than the bad rate, so finding it unchanged shows that the
    // valid row was not written either.
    caja("bdCampoNombre0")->setText("Nuevo");
    v.guardar();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 13"));
    EXPECT_EQ(valor("SELECT Nombre FROM [Tipos de Impuestos] WHERE Codigo = 1").toString(), "General");
    EXPECT_TRUE(v.modificado());
}

}  // namespace
}  // namespace tarnex::pruebas
