/*
 * Drives the editor of a composite article's lines with key presses and checks the grid cells, the
 * total labels, the printed text and the rows left in [Articulos Compuestos]. SetUp() stores the
 * parent K and two components, whose purchase and sale prices the totals are worked from. Lines
 * that must already exist go in through linea() before abre_editor() shows the window. The tests
 * then act on the grid and its cell editor, and read what the user would be told from the message
 * recorder.
 */
#include "../pricing/PruebaPrecios.h"

#include "core/widgets/Impresora.h"
#include "masters/auxiliaries/frmArticulosCompuestos.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class EditorComposicion : public PruebaPrecios {
protected:
    void SetUp() override {
        PruebaPrecios::SetUp();
        inserta(bd(), "Articulos", {{"Referencia", "K"}, {"Descripcion", "Kit"}, {"Compuesto", true}});
        inserta(bd(), "Articulos", {{"Referencia", "C1"}, {"Descripcion", "Tornillo"}, {"Precio Medio Compra", 4}, {"PVP 1", 10}});
        inserta(bd(), "Articulos", {{"Referencia", "C2"}, {"Descripcion", "Arandela"}, {"Precio Medio Compra", 2}, {"PVP 1", 5}});
    }
    // The reference doubles as the description, so a test gives just the figures it needs.
    void linea(int n, const char* ref, double cantidad, double precio, double dto) {
        inserta(bd(), "Articulos Compuestos", {{"Articulo", "K"}, {"Linea", n}, {"Referencia", ref},
                                                {"Descripcion", ref}, {"Cantidad", cantidad},
                                                {"Precio", precio}, {"Descuento", dto}});
    }
    // Both parent properties are set before show(), and pending events run before a test touches
    // the grid. The returned reference is good while ventana holds this window.
    frmArticulosCompuestos& abre_editor() {
        ventana.reset(crea_ventana("frmArticulosCompuestos"));
        fija_propiedad(ventana.get(), "ArticuloPadre", "K");
        fija_propiedad(ventana.get(), "DescripcionPadre", "Kit");
        ventana->show();
        eventos();
        return *qobject_cast<frmArticulosCompuestos*>(ventana.get());
    }
    QString etiqueta(const char* n) { return ventana->findChild<QLabel*>(n)->text(); }
};

// A line is worth quantity by price less its discount: 2 x 10 = 20,00 and 3 x 5 less 10 % = 13,50.
// The cost label uses the purchase prices, 2 x 4 + 3 x 2 = 14,00. In the second currency 33,50 x
// 166,386 = 5573,93, shown as 5.574 because DecPesetas is 0.
TEST_F(EditorComposicion, LinesAndTotalsInBothCurrencies) {
    estado().MonedaDual = true;
    estado().RelacionMonedas = 166.386;
    estado().DecPesetas = 0;
    auto& v = abre_editor();
    auto* g = v.rejilla();
    // The first key goes to the grid, which opens the cell editor with it; the following keys must
    // go to the editor's box. Return then looks C1 up and moves to the quantity, column 3.
    QTest::keyClicks(g, "C");
    QTest::keyClicks(v.editor()->caja(), "1");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    EXPECT_EQ(g->item(0, 1)->text(), "Tornillo");
    EXPECT_EQ(g->currentColumn(), 3);
    QTest::keyClicks(g, "2");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    v.componente_nuevo();
    QTest::keyClicks(g, "C");
    QTest::keyClicks(v.editor()->caja(), "2");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    QTest::keyClicks(g, "3");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    g->setCurrentCell(1, 5);
    QTest::keyClicks(g, "1");
    QTest::keyClicks(v.editor()->caja(), "0");
    QTest::keyClick(v.editor()->caja(), Qt::Key_Return);
    EXPECT_EQ(g->item(0, 6)->text(), "20,00");
    EXPECT_EQ(g->item(1, 6)->text(), "13,50");
    EXPECT_EQ(etiqueta("etiNombre2"), "5,00");
    EXPECT_EQ(etiqueta("etiNombre7"), "33,50");
    EXPECT_EQ(etiqueta("etiNombre8"), "14,00");
    EXPECT_EQ(etiqueta("etiEuro7"), "5.574");

    const QString pdf = ruta("composicion.pdf");
    const auto impresora = imprime_en_pdf(pdf);
    v.imprimir();
    // pdftotext runs blanks together.
    const QString impreso = texto_pdf(pdf).simplified();
    EXPECT_TRUE(impreso.endsWith("Cantidades: 5,00. Total: 33,50")) << impreso.toStdString();

    v.comando_guardar();
    EXPECT_TRUE(msg.registro().empty()) << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE Articulo = 'K'").toInt(), 2);
    EXPECT_DOUBLE_EQ(valor("SELECT Descuento FROM [Articulos Compuestos] WHERE Linea = 2").toDouble(), 10);
}

TEST_F(EditorComposicion, DeletingALineRenumbersAndQuantitiesMustBeNumbers) {
    linea(1, "C1", 1, 1, 0);
    linea(2, "C2", 1, 1, 0);
    linea(3, "C1", 3, 1, 0);
    auto& v = abre_editor();
    v.rejilla()->setCurrentCell(1, 0);
    QTest::keyClick(v.rejilla(), Qt::Key_E, Qt::ControlModifier);
    // Replies are queued beforehand because the whole dialogue runs inside the F9 key press: x1 is
    // refused, the question comes back and 4 is taken.
    msg.responde_texto(QString("x1"));
    msg.responde_texto(QString("4"));
    v.rejilla()->setCurrentCell(0, 0);
    QTest::keyClick(v.rejilla(), Qt::Key_F9);
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Solo se permiten números"});
    EXPECT_EQ(v.rejilla()->item(0, 3)->text(), "4");
    v.comando_guardar();
    auto rs = bd().OpenRecordset("SELECT Linea, Cantidad FROM [Articulos Compuestos] WHERE Articulo = 'K' ORDER BY Linea");
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas << rs->valor(0).toString() + "/" + QString::number(rs->valor(1).toDouble());
    EXPECT_EQ(filas, QStringList({"1/4", "2/3"}));
}

TEST_F(EditorComposicion, SavingNeedsTheArticleSaveRight) {
    sin_derechos({"C43"});
    auto& v = abre_editor();
    // The added line marks the editor as modified. A refused save must keep that mark, since
    // nothing was stored.
    v.componente_nuevo();
    v.comando_guardar();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"El usuario actual PEPE no tiene acceso a esta opción."});
    EXPECT_TRUE(v.modificado());
}

}  // namespace
}  // namespace tarnex::pruebas
