/*
 * Checks the grid in which many articles are edited at once: which rows a range or a search brings
 * in, how price and price with tax follow each other, what a save writes and when the window asks
 * before dropping changes. SetUp() adds four articles to the A1 and B2 that the base fixture
 * supplies. Tests open the window, load the grid with carga_rejilla() or a key, type into cells
 * and compare the grid with the table. One test calls the formatting functions directly, without a
 * window.
 */
#include "../pricing/PruebaPrecios.h"

#include "masters/auxiliaries/Composicion.h"
#include "masters/auxiliaries/MantenimientoArticulos.h"
#include "masters/auxiliaries/frmArticulosMantenimiento.h"
#include "masters/pricing/PreciosEspeciales.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class Mantenimiento : public PruebaPrecios {
protected:
    void SetUp() override {
        PruebaPrecios::SetUp();
        articulo("B", "Tuerca 50%", 3, 1, 4);
        articulo("BA", "Broca", 4, 1, 5);
        articulo("C", "Clavo", 1, 1, 6);
        // Its description differs from B's where B has the percent sign, so a search that took %
        // as a wildcard would find both.
        inserta(bd(), "Articulos", {{"Referencia", "D"}, {"Descripcion", "Tuerca 50 x"}});
    }
    frmArticulosMantenimiento& abre_mantenimiento() {
        auto* v = qobject_cast<frmArticulosMantenimiento*>(abre("frmArticulosMantenimiento"));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // A row without an item in column 0 counts as an empty reference, so a grid not yet loaded
    // gives one empty string.
    QStringList referencias() {
        QStringList r;
        auto* g = ventana->findChild<QTableWidget*>("gridArticulos");
        for (int f = 0; f < g->rowCount(); ++f) r << (g->item(f, 0) ? g->item(f, 0)->text() : QString());
        return r;
    }
    template <class T>
    T* hijo(const char* n) { return ventana->findChild<T*>(n); }
};

// Prices and a composition's amounts keep their cents: in single precision 1.234.567,89 showed
// 1.234.567,90 or ,88.
TEST_F(Mantenimiento, LargeAmountsKeepTheirCents) {
    // 1020304,04 plus 21 % is 1234567,8884, which rounds to ,89. Near that size single precision
    // moves in steps of 0,125, too coarse for cents.
    EXPECT_EQ(texto_pvp_con_iva(1020304.04, 21), "1.234.567,89");
    EXPECT_EQ(texto_importe_precio(1234567.89), "1.234.567,89");
    EXPECT_EQ(texto_con_impuesto(1020304.04, 21), "1.234.567,89");
    EXPECT_EQ(texto_columna_composicion(4, 1234567.89), "1.234.567,89");
    // The amounts add up to 1.234.567,89 + 3 x 0,01 = 1.234.567,92, and the costs to 1.000.000,01
    // + 3 x 0,01 = 1.000.000,04.
    const TotalesComposicionTextos t = totales_composicion(
        {LineaComposicion{"A", "Motor", "1.000.000,01", "1", "1.234.567,89", "0"},
         LineaComposicion{"B", "Tornillo", "0,01", "3", "0,01", "0"}});
    EXPECT_EQ(t.importes, (std::vector<QString>{"1.234.567,89", "0,03"}));
    EXPECT_EQ(t.total, "1.234.567,92");
    EXPECT_EQ(t.coste, "1.000.000,04");
}

TEST_F(Mantenimiento, RangesAndSearchesChooseTheArticles) {
    auto& v = abre_mantenimiento();
    // Opening the window loads no articles; carga_rejilla() does, in reference order.
    EXPECT_EQ(referencias(), QStringList{""});
    v.carga_rejilla();
    EXPECT_EQ(referencias(), QStringList({"A1", "B", "B2", "BA", "C", "D"}));

    hijo<QRadioButton>("optSeleccion")->click();
    hijo<QComboBox>("comCampoSeleccion")->setCurrentText("Referencia");
    // Both bounds are included and compared as whole texts: B is in, while B2 and BA sort after it
    // and stay out.
    hijo<QLineEdit>("texSeleccion0")->setText("A");
    hijo<QLineEdit>("texSeleccion1")->setText("B");
    QTest::keyClick(hijo<QLineEdit>("texSeleccion1"), Qt::Key_Return);
    EXPECT_EQ(referencias(), QStringList({"A1", "B"}));

    struct Caso {
        const char* campo;
        const char* texto;
        QStringList esperadas;
    };
    hijo<QRadioButton>("optBusqueda")->click();
    // Search text is taken literally. As a wildcard, "B_" would find B2 and BA; here it finds
    // nothing.
    for (const Caso& c : {Caso{"Descripcion", "", {"A1", "B", "B2", "BA", "C", "D"}},
                          Caso{"Descripcion", "50%", {"B"}},
                          Caso{"Referencia", "B_", {}}}) {
        hijo<QComboBox>("comCampoBusqueda")->setCurrentText(c.campo);
        hijo<QLineEdit>("texBusqueda")->setText(c.texto);
        v.carga_rejilla();
        // A single blank row joins to an empty text, just as an empty list does; the pattern also
        // drops the lone comma that two blank rows would give.
        EXPECT_EQ(referencias().join(",").remove(QRegularExpression("^,$")),
                  c.esperadas.join(",")) << c.texto;
    }
}

TEST_F(Mantenimiento, ASaveWritesOnlyTheEditedCells) {
    auto& v = abre_mantenimiento();
    v.carga_rejilla();
    auto* g = v.rejilla();
    // Column 3 is the price and column 4 the same price with 21 % tax: 10 gives 12,10, and 20 will
    // give 24,20.
    EXPECT_EQ(g->item(0, 3)->text(), "10");
    EXPECT_EQ(g->item(0, 4)->text(), "12,10");
    g->setCurrentCell(0, 3);
    QTest::keyClicks(g, "2");
    QTest::keyClicks(v.editor()->caja(), "0");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    EXPECT_EQ(g->item(0, 4)->text(), "24,20");
    EXPECT_TRUE(v.modificado());
    // An edit left by a click on another row recomputes the row it edited, and Esc changes nothing.
    g->setCurrentCell(1, 4);
    // Typing the price with tax works backwards: 6 / 1,21 = 4,958678 in row 1. Row 3, where the
    // click lands, must keep its 4.
    QTest::keyClicks(g, "6");
    g->setCurrentCell(3, 1);
    EXPECT_EQ(g->item(1, 3)->text(), "4,958678");
    EXPECT_EQ(g->item(3, 3)->text(), "4");
    g->setCurrentCell(2, 3);
    QTest::keyClicks(g, "7");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Escape);
    EXPECT_EQ(g->item(2, 3)->text(), "9");
    // A document moves A1's stock meanwhile; B goes.
    bd().Execute("UPDATE Articulos SET Stock = 99 WHERE Referencia = 'A1'");
    bd().Execute("DELETE FROM Articulos WHERE Referencia = 'C'");
    // Row 4 is C, whose record has just been deleted. Saving its edited cell must not bring the
    // article back, nor may the save of A1's price overwrite the stock of 99.
    g->setCurrentCell(4, 1);
    QTest::keyClicks(g, "X");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    v.comando_guardar();
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_DOUBLE_EQ(valor("SELECT [PVP 1] FROM Articulos WHERE Referencia = 'A1'").toDouble(), 20);
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(), 99);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos WHERE Referencia = 'C'").toInt(), 0);
    EXPECT_FALSE(v.modificado());
}

// A large price typed into the grid keeps its cents.
TEST_F(Mantenimiento, ALargePriceTypedKeepsItsCents) {
    auto& v = abre_mantenimiento();
    v.carga_rejilla();
    auto* g = v.rejilla();
    g->setCurrentCell(0, 3);
    QTest::keyClicks(g, "1");
    QTest::keyClicks(v.editor()->caja(), "234567,89");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    // The column can show more than two decimals, as 4,958678 does elsewhere, so the text after
    // the cents is left open.
    EXPECT_TRUE(g->item(0, 3)->text().startsWith("1.234.567,89")) << g->item(0, 3)->text().toStdString();
}

TEST_F(Mantenimiento, ReloadsAndTheCloseBoxAskFirst) {
    auto& v = abre_mantenimiento();
    v.carga_rejilla();
    v.rejilla()->setCurrentCell(0, 1);
    QTest::keyClicks(v.rejilla(), "Z");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    const QString pregunta = "Los artículos actuales han sufrido modificaciones. ¿Desea guardar los cambios?";
    // Cancelling keeps the edited grid on a reload and keeps the window open on close(). Answering
    // no closes it and leaves the table with the old description.
    msg.responde(Respuesta::Cancelar);
    QTest::keyClick(v.rejilla(), Qt::Key_F5);
    EXPECT_EQ(v.rejilla()->item(0, 1)->text(), "Z");
    msg.responde(Respuesta::Cancelar);
    EXPECT_FALSE(v.close());
    EXPECT_EQ(msg.textos_mostrados(), QStringList({pregunta, pregunta}));
    msg.responde(Respuesta::No);
    EXPECT_TRUE(v.close());
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'A1'").toString(), "Tornillo");
}

}  // namespace
}  // namespace tarnex::pruebas
