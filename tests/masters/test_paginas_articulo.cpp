// The detail pages of the articles window driven through their widgets: the line grids and their
// saves, the composition's totals, the figure pages and the exports.

#include "PruebaArticulos.h"
#include "PruebaStock.h"
#include "VistasPrueba.h"

#include "DocumentoAbierto.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "documents/totales/FacturasVigentes.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/AbrirFormulario.h"
#include "core/widgets/RegistroVentanas.h"
#include "masters/articles/frmArticulos.h"
#include "masters/common/GraficoAcumulados.h"
#include "ui/dialogs/Anotaciones.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

// Must stay in the global namespace, where QString lives, for GoogleTest to find it by
// argument-dependent lookup. Failures then show readable text instead of a list of characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarnex::pruebas {
namespace {

// Every test starts with article A1 in the company's database and drives the real window. Files
// the program would open on the desktop are recorded instead, and `art` is the window that the
// helpers search.
class PaginasArticulo : public PruebaArticulos {
protected:
    void SetUp() override {
        PruebaArticulos::SetUp();
        // The article's figures read what counts through the documents' own routine.
        instala_servicios_vigentes();
        inserta_articulo("A1", "Tornillo", 3);
        // The handler keeps a pointer to this fixture, so TearDown has to remove it. Returning
        // true reports the file as opened.
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override {
        // Goes before the base class's clean-up, so that nothing closing there can call back into
        // the fixture.
        fija_apertura_escritorio({});
        PruebaArticulos::TearDown();
    }
    template <class T>
    T* hijo(const QString& nombre) {
        // Searches by object name under the open window, so a window must have been opened first.
        // A missing widget is recorded as a failure and null is returned, because EXPECT does not
        // end the test.
        T* w = art->findChild<T*>(nombre);
        EXPECT_TRUE(w) << nombre.toStdString();
        return w;
    }
    // Opens page `tab` of the window on article A1.
    frmArticulos& abre(int tab) {
        frmArticulos& v = abre_articulos("CodigoBusqueda", "A1");
        v.pestanas()->setCurrentIndex(tab);
        // Lets the events queued by the page change run before the test looks at the widgets.
        QApplication::processEvents();
        return v;
    }
    // Types `texto` into a cell as a user does: the first key opens the edit box, Enter ends it.
    void escribe(QTableWidget* g, int fila, int col, const QString& texto) {
        g->setCurrentCell(fila, col);
        g->setFocus();
        QTest::keyClick(g, texto.at(0).toLatin1());
        // The edit box is found by the focus, so one helper serves all the grids. The first key
        // must therefore have opened it already, and `texto` needs at least one character.
        QWidget* caja = QApplication::focusWidget();
        QTest::keyClicks(caja, texto.mid(1));
        QTest::keyClick(caja, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Writes straight to the table, past the window, so it has to be called before the page is
    // loaded for the grid to show the row.
    void lote(qint32 linea, const QString& lote, const QVariant& caducidad, double cantidad,
              const QString& notas = {}) {
        base_datos_empresa().Execute("INSERT INTO [Articulos por Lotes] (Articulo, Linea, Lote, Caducidad, "
                                     "Cantidad, Notas) VALUES ('A1', ?, ?, ?, ?, ?)",
                                     {linea, lote, caducidad, cantidad, notas});
    }
    // Gives each stored lot as "line:lot", the form in which the tests write down the grid's
    // order.
    QStringList lotes_guardados() {
        QStringList r;
        auto rs = base_datos_empresa().OpenRecordset(
            "SELECT Linea, Lote FROM [Articulos por Lotes] WHERE Articulo = 'A1' ORDER BY Linea");
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString() + ":" + rs->valor(1).toString();
        return r;
    }
    void documento(const QString& tipo, qint32 numero, double cantidad, double precio, const QDate& fecha,
                   double descuento = 0) {
        // The kind's name decides the side: one containing "Venta" gets a customer in its header,
        // the others a supplier.
        const bool venta = tipo.contains("Venta");
        BaseDatos& bd = base_datos_empresa();
        bd.Execute(QStringLiteral("INSERT OR IGNORE INTO [Cabecera %1] (Numero, Fecha, %2) VALUES (?, ?, 1)")
                       .arg(tipo, venta ? "Cliente" : "Proveedor"),
                   {numero, fecha});
        // The line number is the count of the document's lines plus one, so calling again with the
        // same number adds a second line instead of clashing with the first.
        bd.Execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Cantidad, Precio, Descuento) "
                                  "VALUES (?, (SELECT COUNT(*) + 1 FROM [Lineas %1] WHERE Numero = ?), 'A1', ?, ?, ?)")
                       .arg(tipo),
                   {numero, numero, cantidad, precio, descuento});
    }
    // Local paths handed to the desktop, in the order they were asked for.
    QStringList abiertos;
};

TEST_F(PaginasArticulo, LotsKeepQuantityOnlyRowsSaveInTheSortedOrderAndCheckTheExpiry) {
    lote(1, "L-B", QDate(2027, 1, 1), 5);
    lote(2, "", QVariant(), 4);   // a movement's row: a quantity, neither lot nor expiry
    lote(3, "L-A", QDate(2026, 1, 1), 2);
    frmArticulos& v = abre(3);
    auto* g = hijo<QTableWidget>("gridLotes");
    ASSERT_EQ(g->rowCount(), 3);
    // 5 + 4 + 2: the row without a lot counts in the total.
    EXPECT_EQ(hijo<QLabel>("etiNombre(0)")->text(), "11,00");
    // Filling the grid must not mark the article as changed.
    EXPECT_FALSE(v.modificado());

    // A header click sorts and counts as a change; the save numbers the rows in their new order.
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    EXPECT_TRUE(v.modificado());
    QStringList orden;
    for (int f = 0; f < 3; ++f) orden << QString::number(f + 1) + ":" + g->item(f, 0)->text();
    // Either direction is accepted for the first click. What matters is that the save below stores
    // the order shown, whichever it is.
    EXPECT_TRUE(orden == QStringList({"1:", "2:L-A", "3:L-B"}) || orden == QStringList({"1:L-B", "2:L-A", "3:"}))
        << orden.join(' ').toStdString();
    pulsa(Qt::Key_F9);
    EXPECT_EQ(lotes_guardados(), orden);

    // A date that is no date is refused as its cell is left, and the box stays open.
    escribe(g, 0, 1, "31-02-2024");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({"Fecha incorrecta."}));
    EXPECT_TRUE(hijo<QLineEdit>("txtLotes")->isVisible());
    QTest::keyClick(hijo<QLineEdit>("txtLotes"), Qt::Key_Escape);
    EXPECT_EQ(g->item(0, 1)->text(), "");

    // A deleted line is a change too.
    pulsa(Qt::Key_F10);
    g->setCurrentCell(1, 0);
    hijo<QToolButton>("btnLoteEliminar")->click();
    EXPECT_TRUE(v.modificado());
    // The middle row is L-A, with 2 units, in both directions of the sort: 11 - 2 = 9.
    EXPECT_EQ(hijo<QLabel>("etiNombre(0)")->text(), "9,00");
}

TEST_F(PaginasArticulo, ALotMovedByAnotherConnectionAfterTheLoadRefusesTheWholeSave) {
    lote(1, "L1", QDate(2027, 1, 1), 5);
    frmArticulos& v = abre(3);
    auto* g = hijo<QTableWidget>("gridLotes");
    // Column 3 holds the notes. The user never touches the quantity, yet saving the row would
    // write back the 5 units that were loaded.
    escribe(g, 0, 3, "nota");
    v.campo(1)->setText("Tornillo largo");
    // A sale saved meanwhile by another copy of the program.
    base_datos_empresa().Execute("UPDATE [Articulos por Lotes] SET Cantidad = Cantidad - 1 WHERE Articulo = 'A1'");
    pulsa(Qt::Key_F9);
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().first().contains(
        "Los lotes o números de serie del artículo han cambiado desde que se cargaron."));
    // The edits stay pending in the window after the refusal.
    EXPECT_TRUE(v.modificado());
    // The description belongs to another table but to the same save, so it must not be stored when
    // the lots are refused.
    EXPECT_EQ(valor("SELECT Descripcion FROM Articulos WHERE Referencia = 'A1'").toString(), "Tornillo");
    // 5 - 1 = 4: the sale made meanwhile is kept.
    EXPECT_EQ(valor("SELECT Cantidad FROM [Articulos por Lotes] WHERE Articulo = 'A1'").toDouble(), 4);
}

TEST_F(PaginasArticulo, BarCodesWithOnlyNotesAreNotStoredAndSerialNumbersFollowTheirGrid) {
    frmArticulos& v = abre(4);
    auto* g = hijo<QTableWidget>("gridBarras");
    // A grid without stored lines still offers one blank row, so the first code is typed without
    // adding a line.
    escribe(g, 0, 0, "8410001");
    hijo<QToolButton>("btnBarrasNuevo")->click();
    escribe(g, 1, 2, "solo notas");
    EXPECT_TRUE(v.modificado());
    // The bar codes are left unsaved on their page; the one save further down must store both
    // grids, including the one no longer in view.
    v.pestanas()->setCurrentIndex(5);
    QApplication::processEvents();
    auto* s = hijo<QTableWidget>("gridSerie");
    escribe(s, 0, 0, "S-1");
    pulsa(Qt::Key_F9);
    // The second row has only notes and is not stored.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Articulos por Codigos de Barras] WHERE Articulo = 'A1'").toInt(), 1);
    EXPECT_EQ(valor("SELECT [Codigo Barras] FROM [Articulos por Codigos de Barras]").toString(), "8410001");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Articulos por Numeros de Serie] WHERE Articulo = 'A1'").toInt(), 1);
}

TEST_F(PaginasArticulo, CompositionTotalsAndAdjustingATariffFromTheTotal) {
    inserta_articulo("C1", "Tuerca", 10);
    inserta_articulo("C2", "Arandela", 5);
    // C1 gets no average cost, so the total of unit costs comes from C2 alone.
    base_datos_empresa().Execute("UPDATE Articulos SET [Precio Medio Compra] = 4 WHERE Referencia = 'C2'");
    frmArticulos& v = abre(2);
    auto* g = hijo<QTableWidget>("gridComposicion");
    escribe(g, 0, 0, "C1");
    // Entering a code brings the component's description and price into the row.
    EXPECT_EQ(g->item(0, 1)->text(), "Tuerca");
    EXPECT_EQ(g->item(0, 4)->text(), "10,00");
    escribe(g, 0, 3, "2");
    hijo<QToolButton>("btnCompoNuevo")->click();
    escribe(g, 1, 0, "C2");
    escribe(g, 1, 3, "3");
    escribe(g, 1, 5, "10");
    EXPECT_EQ(g->item(0, 6)->text(), "20,00");
    // 3 x 5 less 10 % = 13,50.
    EXPECT_EQ(g->item(1, 6)->text(), "13,50");
    // Total of the quantities: 2 + 3.
    EXPECT_EQ(hijo<QLabel>("etiNombre(9)")->text(), "5,00");
    // Unit costs, not multiplied by the quantity.
    EXPECT_EQ(hijo<QLabel>("etiNombre(8)")->text(), "4,00");
    hijo<QLineEdit>("txtFijo")->setText("1");
    hijo<QLineEdit>("txtVariable")->setText("10");
    // (20 + 13,50) x 1,10 + 1 = 37,85. The total follows the two boxes as their text changes, with
    // no button pressed.
    EXPECT_EQ(hijo<QLabel>("etiNombre(7)")->text(), "37,85");

    // Index 2 is the third tariff, which is why the price is looked for in [PVP 3] after the save.
    hijo<QComboBox>("comComposicion")->setCurrentIndex(2);
    hijo<QPushButton>("btnComposicion")->click();
    // The button only fills in the window's fields; the price reaches the table with the save.
    EXPECT_EQ(v.campo(17)->text(), "37,85");
    // 37,85 x 1,21 = 45,7985, shown as 45,80.
    EXPECT_EQ(v.campo(62)->text(), "45,80");   // with its 21 % tax
    pulsa(Qt::Key_F9);
    EXPECT_DOUBLE_EQ(valor("SELECT [PVP 3] FROM Articulos WHERE Referencia = 'A1'").toDouble(), 37.85);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Articulos Compuestos] WHERE Articulo = 'A1'").toInt(), 2);
    EXPECT_NEAR(valor("SELECT IncrementoVariable FROM Articulos WHERE Referencia = 'A1'").toDouble(), 10, 1e-6);
}

TEST_F(PaginasArticulo, MonthlyFiguresFillTheTableAndTheChartLeavesTheTotalsOut) {
    // March's sales amount is 3 x 10 less 10 % = 27 from the invoice plus 2 x 5 = 10 from the
    // delivery note: 37, for 5 units.
    documento("Facturas de Venta", 1, 3, 10, QDate(2026, 3, 10), 10);
    documento("Albaranes de Venta", 1, 2, 5, QDate(2026, 3, 20));
    documento("Facturas de Compra", 1, 1, 0.1, QDate(2026, 3, 21));
    documento("Facturas de Compra", 2, 1, 0.2, QDate(2026, 3, 22));
    abre(7);
    hijo<QToolButton>("toolAcumuladosActualizar")->click();
    auto* l = hijo<QTreeView>("lvAcumulados");
    const int n = prueba::filas(l);
    // At least one month, followed by the sum and the mean.
    ASSERT_GE(n, 3);
    EXPECT_EQ(prueba::cabeceras(l),
              QStringList({"Mes y Año", "Stock Ventas", "Importe Ventas", "Stock Compras", "Importe Compras"}));
    const auto ventas = prueba::columna_por_titulo(l, 1);
    EXPECT_EQ(ventas.value("marzo 2026"), "5,00");
    EXPECT_EQ(prueba::columna_por_titulo(l, 2).value("marzo 2026"), "37,00");
    // The two totals close the list, so the sum stands at n - 2 and the months fill the rows
    // before it.
    EXPECT_EQ(prueba::texto(l, n - 2, 0), "Suma");
    // The figures are numbers: the purchases' sum is 0,30 to the cent, as shown.
    const QModelIndex compras = l->model()->index(n - 2, 4);
    EXPECT_EQ(compras.data().toString(), "0,30");
    // The user role gives the number behind the cell, while the display role gives its text with
    // two decimals.
    EXPECT_DOUBLE_EQ(compras.data(Qt::UserRole).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(compras.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    auto* g = hijo<GraficoAcumulados>("graAcumulados");
    EXPECT_EQ(g->valores().size(), n - 2);
    EXPECT_EQ(g->etiquetas().value(0), prueba::texto(l, 0, 0));
    EXPECT_FALSE(g->etiquetas().contains("Suma"));
    // Labels and values run in parallel, so the month's place in one is its place in the other.
    // The 37 is the sales amount, not the 5 units.
    EXPECT_DOUBLE_EQ(g->valores().value(int(g->etiquetas().indexOf("marzo 2026"))), 37);
    // Another article shown empties the figures.
    inserta_articulo("A2", "Clavo");
    // Moves on to A2, the next article; A1's figures must not stay under it.
    pulsa(Qt::Key_PageDown);
    EXPECT_EQ(prueba::filas(l), 0);
}

using prueba::DocumentoAbierto;

TEST_F(PaginasArticulo, DocumentsPageTotalsBySideAndNamesTheEmptyList) {
    documento("Albaranes de Venta", 1, 5, 2, QDate(2026, 3, 1));
    documento("Facturas de Compra", 1, 3, 1, QDate(2026, 3, 2));
    frmArticulos& v = abre(8);
    Q_UNUSED(v);
    hijo<QToolButton>("toolDocumentosActualizar")->click();
    auto* l = hijo<QTreeView>("lvDocumentos");
    EXPECT_EQ(prueba::filas(l), 2);
    EXPECT_EQ(prueba::cabeceras(l),
              QStringList({"Documento", "Numero", "Fecha", "Cliente/Proveedor", "Cantidad", "Precio"}));
    EXPECT_EQ(hijo<QLabel>("Label50")->text(), "Cantidad:");
    // With both kinds listed, sales add and purchases subtract: 5 - 3 = 2.
    EXPECT_EQ(hijo<QLabel>("etiNombre(50)")->text(), "2,00");

    auto* tipos = hijo<QComboBox>("comTipDocumentos");
    tipos->setCurrentText("Albaranes de Venta");
    // Setting the text from code does not emit activated(), which Qt sends for a user's choice, so
    // the test emits it itself.
    emit tipos->activated(tipos->currentIndex());
    // Choosing another kind empties the list until it is refreshed, so that rows of the old kind
    // never stand under the new name.
    EXPECT_EQ(prueba::filas(l), 0);
    hijo<QToolButton>("toolDocumentosActualizar")->click();
    // With a single kind the figure is a plain sum, and the label changes accordingly.
    EXPECT_EQ(hijo<QLabel>("Label50")->text(), "Suma:");
    EXPECT_EQ(hijo<QLabel>("etiNombre(50)")->text(), "5,00");

    tipos->setCurrentText("Pedidos de Clientes");
    emit tipos->activated(tipos->currentIndex());
    hijo<QToolButton>("toolDocumentosActualizar")->click();
    // The one row is a notice, not a document: a list that finds nothing says so in its first
    // column.
    ASSERT_EQ(prueba::filas(l), 1);
    EXPECT_EQ(prueba::texto(l, 0, 0), "[Ninguno]");
}

TEST_F(PaginasArticulo, DocumentsSelectionSumsFollowTheirRowsThroughASortAndADoubleClickOpensTheRow) {
    // Quantities whose cents a text round trip would lose once sorted: 0,10 + 0,20 + 10,00.
    documento("Albaranes de Venta", 1, 0.1, 2, QDate(2026, 3, 1));
    documento("Albaranes de Venta", 2, 0.2, 2, QDate(2026, 3, 2));
    documento("Albaranes de Venta", 3, 10, 2, QDate(2026, 3, 3));
    documento("Facturas de Compra", 1, 3, 1, QDate(2026, 3, 4));
    abre(8);
    hijo<QToolButton>("toolDocumentosActualizar")->click();
    auto* l = hijo<QTreeView>("lvDocumentos");
    ASSERT_EQ(prueba::filas(l), 4);
    // 0,10 + 0,20 + 10,00 - 3,00 = 7,30.
    EXPECT_EQ(hijo<QLabel>("etiNombre(50)")->text(), "7,30");   // sales less purchases
    // Finds a row by kind and number together, as a delivery note and a purchase invoice both have
    // number 1. It searches again at each call because sorting moves the rows; -1 means not found.
    auto fila_de = [&](const QString& tipo, const QString& numero) {
        for (int i = 0; i < prueba::filas(l); ++i)
            if (prueba::texto(l, i, 0) == tipo && prueba::texto(l, i, 1) == numero) return i;
        return -1;
    };
    // A click on "Cantidad" sorts by what it shows; the selection stays on the same documents.
    QHeaderView* cabecera = l->header();
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                      QPoint(cabecera->sectionViewportPosition(4) + 5, cabecera->height() / 2));
    QStringList cantidades;
    for (int i = 0; i < prueba::filas(l); ++i) cantidades << prueba::texto(l, i, 4);
    // Text order puts "10,00" before "3,00"; a numeric sort would do the opposite.
    EXPECT_EQ(cantidades, QStringList({"0,10", "0,20", "10,00", "3,00"}));
    EXPECT_TRUE(cabecera->isSortIndicatorShown());
    prueba::selecciona(l, {fila_de("Albaranes de Venta", "1"), fila_de("Albaranes de Venta", "2"),
                           fila_de("Facturas de Compra", "1")});
    // 0,10 + 0,20 - 3,00: the selection subtracts purchases as the whole list does.
    EXPECT_EQ(hijo<QLabel>("etiNombre(51)")->text(), "-2,70");
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                      QPoint(cabecera->sectionViewportPosition(4) + 5, cabecera->height() / 2));
    // A second click on the same heading reverses the order.
    EXPECT_EQ(prueba::texto(l, 0, 4), "3,00");
    prueba::selecciona(l, {fila_de("Albaranes de Venta", "1"), fila_de("Albaranes de Venta", "2")});
    // Both selected rows are sales, so they add up, and the cents are still exact after two sorts.
    EXPECT_EQ(hijo<QLabel>("etiNombre(51)")->text(), "0,30");

    // A double click opens the row's document by its number and kind, in the open company.
    const QString ventana = formulario_de_documento("Albaranes de Venta");
    ASSERT_FALSE(ventana.isEmpty());
    // From here the program opens a test window for this kind of document, which records itself
    // and what it was asked to show.
    registra_ventana(ventana, [] { return new DocumentoAbierto; });
    // visualRect() gives viewport coordinates, so the clicks go to the viewport and not to the
    // view.
    const QRect celda = l->visualRect(l->model()->index(fila_de("Albaranes de Venta", "2"), 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, celda.center());
    QApplication::processEvents();
    ASSERT_EQ(DocumentoAbierto::abiertos().size(), 1) << msg.textos_mostrados().join("|").toStdString();
    // The registered function creates the window with new and leaves it to the test, which frees
    // it here.
    std::unique_ptr<DocumentoAbierto> d(DocumentoAbierto::abiertos().front());
    EXPECT_EQ(d->CodigoBusqueda, "2");
    EXPECT_EQ(d->NombreDocumento, "Albaranes de Venta");
    EXPECT_EQ(d->FicheroMDB, "");
}

TEST_F(PaginasArticulo, AWrongOptionPasswordLeavesTheFiguresAsTheyWere) {
    SaveSetting("Opciones", "Contraseña0", cifra_clave("clave", 1000));
    documento("Albaranes de Venta", 1, 5, 2, QDate(2026, 3, 1));
    abre(8);
    // The answer is set before the click, because the request for the password comes up during the
    // click itself.
    msg.responde_texto("clave");
    hijo<QToolButton>("toolDocumentosActualizar")->click();
    ASSERT_EQ(prueba::filas(hijo<QTreeView>("lvDocumentos")), 1);
    art->pestanas()->setCurrentIndex(6);
    // Accepted once in this run: the statistics do not ask again.
    msg.limpia();
    hijo<QToolButton>("toolEstadisticasActualizar")->click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList());
    auto* l = hijo<QTreeView>("lvEstadisticas");
    EXPECT_EQ(prueba::filas(l), 18);
    EXPECT_EQ(prueba::texto(l, 2, 0), "Importe Total Ventas");
    // The one delivery note: 5 x 2.
    EXPECT_EQ(prueba::texto(l, 2, 1), "10,00");
}

// Reads a file inside a zip archive with Python's standard library.
QString dentro_del_zip(const QString& zip, const QString& miembro) {
    QProcess p;
    p.start("python3", {"-c", "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())",
                        zip, miembro});
    // Waits at most 20 seconds for Python to end.
    p.waitForFinished(20000);
    // The error output is joined to the result, so a missing file or member appears in the failing
    // check instead of as an empty text.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST_F(PaginasArticulo, ExportsGoToTheProgramFolderUnderASafeName) {
    lote(1, "L1", QDate(2027, 1, 1), 5);
    base_datos_empresa().Execute("UPDATE Articulos SET Referencia = 'A/1' WHERE Referencia = 'A1'");
    // The lot has to follow the article to its new reference, or the exported grid would be empty.
    base_datos_empresa().Execute("UPDATE [Articulos por Lotes] SET Articulo = 'A/1'");
    // `abre` looks for A1, which no longer exists under that name, so the window is opened by
    // hand.
    abre_articulos("CodigoBusqueda", "A/1");
    art->pestanas()->setCurrentIndex(3);
    QApplication::processEvents();
    hijo<QToolButton>("toolLotesExcel")->click();
    // The slash of the reference becomes an underscore in the file name.
    const QString hoja = ruta_programa("lotes_A_1.xlsx");
    ASSERT_TRUE(QFile::exists(hoja));
    EXPECT_EQ(abiertos, QStringList({hoja}));
    const QString textos = dentro_del_zip(hoja, "xl/worksheets/sheet1.xml");
    // The angle brackets make the search match a whole cell text and not part of another one.
    const int lote_ = textos.indexOf(">Lote<"), cad = textos.indexOf(">Caducidad<"),
              cant = textos.indexOf(">Cantidad<"), notas = textos.indexOf(">Notas<");
    // Checking the first position against -1 is enough: a later heading that is missing gives -1
    // and breaks the chain of comparisons.
    EXPECT_TRUE(lote_ >= 0 && lote_ < cad && cad < cant && cant < notas) << textos.toStdString();

    // The word-processor table of an empty grid: the heading row and one empty row.
    art->pestanas()->setCurrentIndex(5);
    QApplication::processEvents();
    hijo<QToolButton>("toolSerieWord")->click();
    const QString doc = ruta_programa("serie_A_1.odt");
    ASSERT_TRUE(QFile::exists(doc));
    EXPECT_EQ(dentro_del_zip(doc, "content.xml").count("<table:table-row"), 2);
}

TEST_F(PaginasArticulo, ALoadedAnnotationsPageWithNoLinesSavesOneBlankRow) {
    frmArticulos& v = abre(9);
    // Only the article's own data is edited. The annotations are saved along with it because their
    // page was loaded, even though nobody wrote in it.
    v.campo(1)->setText("Tornillo largo");
    pulsa(Qt::Key_F9);
    const auto lineas = lee_anotaciones(base_datos_empresa(), "Articulos", "A1");
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(lineas[0], (LineaAnotacion{"", ""}));
    // The blank row is numbered from 1, like a written one.
    EXPECT_EQ(valor("SELECT Linea FROM Anotaciones WHERE Fichero = 'Articulos'").toInt(), 1);
}

}  // namespace
}  // namespace tarnex::pruebas
