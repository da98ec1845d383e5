/*
 * Opens the window with the special prices of one article, clients in gridClientes and suppliers
 * in gridProveedores, and checks what it saves, prints and exports. SetUp adds rows for both
 * sides, and also a price of B2 that saving A1 must leave alone. The tests type the first key into
 * the grid and the rest into its editor, compare cells through celda, and read the tables back
 * with filas.
 */
#include "PruebaPrecios.h"

#include "core/platform/modRutinasAPI.h"
#include "core/widgets/Impresora.h"
#include "masters/pricing/RejillaPrecios.h"
#include "masters/pricing/frmPreciosEspecialesArticulos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class PreciosArticulo : public PruebaPrecios {
protected:
    void SetUp() override {
        // The base part comes first: it copies the database that these rows go into.
        PruebaPrecios::SetUp();
        inserta(bd(), "Proveedores", {{"Codigo", 3}, {"Razon Social", "Hierros SA"}});
        inserta(bd(), "Precios Venta", {{"Cliente", 7}, {"Articulo", "A1"}, {"Precio", 10}, {"Descuento", 5}});
        inserta(bd(), "Precios Venta", {{"Cliente", 8}, {"Articulo", "B2"}, {"Precio", 2}, {"Descuento", 0}});
        inserta(bd(), "Precios Compra", {{"Proveedor", 3}, {"Articulo", "A1"}, {"Precio", 6}, {"Descuento", 2}});
    }
    frmPreciosEspecialesArticulos& abre_articulo(const QString& codigo) {
        auto* v = qobject_cast<frmPreciosEspecialesArticulos*>(
            abre("frmPreciosEspecialesArticulos", "Codigo", codigo));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    QTableWidget* grid(const char* n) { return ventana->findChild<QTableWidget*>(n); }
    QString celda(const char* n, int f, int c) {
        const QTableWidgetItem* i = grid(n)->item(f, c);
        // A position that has no item yet reads as empty text.
        return i ? i->text() : QString();
    }
    // The statement must give two columns, the second a number: client 7 at price 10 becomes
    // "7/10".
    QStringList filas(const QString& sql) {
        auto rs = bd().OpenRecordset(sql);
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->valor(0).toString() + "/" + QString::number(rs->valor(1).toDouble());
        return r;
    }
};

TEST_F(PreciosArticulo, ShowsBothSidesAndASaveRewritesBothTables) {
    auto& v = abre_articulo("A1");
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre1")->text(), "Tornillo");
    EXPECT_EQ(grid("gridClientes")->horizontalHeaderItem(0)->text(), "Cliente");
    EXPECT_EQ(celda("gridClientes", 0, 1), "Bar Pepe");
    EXPECT_EQ(celda("gridClientes", 0, 3), "12,10");   // the article's 21 %
    EXPECT_EQ(celda("gridProveedores", 0, 1), "Hierros SA");
    // Purchases take the same rate, 6 x 1,21 = 7,26. The discount of 2 is not taken off in this
    // column, nor is the 5 in the client's 12,10.
    EXPECT_EQ(celda("gridProveedores", 0, 3), "7,26");

    // A client typed on the first tab fills its name only.
    v.cliente_nuevo();
    // The new row's code cell is current after cliente_nuevo, so the 8 lands there.
    QTest::keyClicks(grid("gridClientes"), "8");
    QTest::keyClick(v.findChild<QLineEdit*>("txtClientes"), Qt::Key_Return);
    EXPECT_EQ(celda("gridClientes", 1, 1), "Bar Juan");
    EXPECT_EQ(celda("gridClientes", 1, 2), "");
    // Enter has moved on to the price. The 1 opens the editor and "21" goes into it, making 121,
    // and 121 x 1,21 = 146,41.
    QTest::keyClicks(grid("gridClientes"), "1");
    QTest::keyClicks(v.findChild<QLineEdit*>("txtClientes"), "21");
    QTest::keyClick(v.findChild<QLineEdit*>("txtClientes"), Qt::Key_Return);
    EXPECT_EQ(celda("gridClientes", 1, 3), "146,41");
    v.guardar();
    EXPECT_TRUE(msg.registro().empty());
    // The price without tax is what gets stored, 121 and not 146,41. Ordering by rowid gives the
    // rows in the order they were written.
    EXPECT_EQ(filas("SELECT Cliente, Precio FROM [Precios Venta] WHERE Articulo = 'A1' ORDER BY rowid"),
              QStringList({"7/10", "8/121"}));
    EXPECT_EQ(filas("SELECT Proveedor, Precio FROM [Precios Compra] WHERE Articulo = 'A1'"),
              QStringList({"3/6"}));
    EXPECT_EQ(filas("SELECT Cliente, Precio FROM [Precios Venta] WHERE Articulo = 'B2'"),
              QStringList({"8/2"}));
    EXPECT_FALSE(v.modificado());
}

TEST_F(PreciosArticulo, TheSecondTabPrintsPurchasesWhileTheSpreadsheetKeepsSales) {
    auto& v = abre_articulo("A1");
    v.findChild<QTabWidget*>("tabFichero")->setCurrentIndex(1);
    const QString pdf = ruta("compra.pdf");
    // Held in a local so that the PDF printer is still in place when imprimir runs.
    const auto impresora = imprime_en_pdf(pdf);
    v.imprimir();
    const QString texto = texto_pdf(pdf);
    EXPECT_TRUE(texto.contains("Precios de Compra")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Hierros SA")) << texto.toStdString();

    // Takes the place of the desktop and reports success, so no program is started for the
    // exported file.
    fija_apertura_escritorio([](const QUrl&) { return true; });
    v.exporta_excel();
    fija_apertura_escritorio({});
    const QString leido = QString::fromUtf8(ejecuta(
        "python3", {"-c",
                    "import sys, openpyxl\n"
                    "h = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "print(h['A1'].value, h['B2'].value, sep='|')",
                    ruta("Precios a Medida de Artículos.xlsx")}));
    // B2 is the name in the first row of data: a client, although the purchases tab is still the
    // current one.
    EXPECT_EQ(leido.trimmed(), "Cliente|Bar Pepe");
}

TEST_F(PreciosArticulo, AnEmptyArticleStoresNothing) {
    auto& v = abre_articulo("");
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre1")->text(), " ¡¡ NO EXISTE !! ");
    // No Enter follows, so guardar is called with the cell still in edit. It writes no row for the
    // empty article and leaves the window modified.
    QTest::keyClicks(grid("gridClientes"), "7");
    v.guardar();
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Precios Venta] WHERE Articulo = ''").toInt(), 0);
    EXPECT_TRUE(v.modificado());
}

}  // namespace
}  // namespace tarnex::pruebas
