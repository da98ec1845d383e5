/*
 * Tests the window that edits the sales prices of one client: how typed codes and prices fill a
 * row, how a save replaces the client's stored rows, and what is left when the save fails, is
 * refused or is killed. escribe works the grid and its editor by keys, celda reads what is shown
 * and guardados what is stored, so that the two can be told apart. The last test does without the
 * window: it lets a separate program write to the database file, kills it and looks at the file
 * again.
 */
#include "PruebaPrecios.h"

#include "core/config/Configuracion.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/Impresora.h"
#include "documents/lineas/PreciosLinea.h"
#include "masters/pricing/RejillaPrecios.h"
#include "masters/pricing/frmPreciosParte.h"
#include "ui/controls/rejilla/EditorCelda.h"

#include <QHeaderView>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

class PreciosParte : public PruebaPrecios {
protected:
    frmPreciosParte& abre_cliente(const QString& codigo) {
        auto* v = qobject_cast<frmPreciosParte*>(
            abre(QStringLiteral("frmPreciosVentaClientes"), QStringLiteral("Codigo"), codigo));
        EXPECT_NE(v, nullptr);
        return *v;
    }
    QTableWidget* grid() { return ventana->findChild<QTableWidget*>("gridArticulos"); }
    QLineEdit* editor() { return ventana->findChild<QLineEdit*>("txtEdit"); }
    QString celda(int f, int c) {
        const QTableWidgetItem* i = grid()->item(f, c);
        return i ? i->text() : QString();
    }
    // Types into the cell (f, c) and ends the edit with Enter.
    void escribe(int f, int c, const QString& texto) {
        grid()->setCurrentCell(f, c);
        // The first key goes to the grid, which opens txtEdit with it; the rest and the Enter go
        // to that editor. "100" is sent as "1" and then "00".
        QTest::keyClicks(grid(), texto.left(1));
        if (texto.size() > 1) QTest::keyClicks(editor(), texto.mid(1));
        QTest::keyClick(editor(), Qt::Key_Return);
    }
    void precio_venta(int cliente, const QString& art, double precio, double dto) {
        inserta(bd(), QStringLiteral("Precios Venta"),
                {{"Cliente", cliente}, {"Articulo", art}, {"Precio", precio}, {"Descuento", dto}});
    }
    // Rows come in the order they were written, as article/price/discount. Numbers lose their
    // trailing zeros: A1 at 10,00 with discount 5 reads "A1/10/5".
    QStringList guardados(int cliente) {
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT Articulo, Precio, Descuento FROM [Precios Venta] WHERE "
                           "Cliente = ? ORDER BY rowid"),
            TipoRecordset::Dinamico, {cliente});
        QStringList r;
        for (; !rs->Eof(); rs->MoveNext())
            r << rs->valor(0).toString() + "/" + QString::number(rs->valor(1).toDouble()) + "/" +
                     QString::number(rs->valor(2).toDouble());
        return r;
    }
};

TEST_F(PreciosParte, TypedCodesFillTheirRowAndPricesFollowTheArticleRate) {
    auto& v = abre_cliente("7");
    EXPECT_EQ(grid()->horizontalHeaderItem(2)->text(), "Precio\nsin IVA");
    EXPECT_EQ(grid()->horizontalHeaderItem(3)->text(), "Precio\ncon IVA");
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre1")->text(), "Bar Pepe ");
    // Saving is off until something has been edited; the first code typed below turns it on.
    EXPECT_FALSE(v.guardar_activo());

    escribe(0, 0, "A1");
    EXPECT_EQ(celda(0, 1), "Tornillo");
    EXPECT_EQ(celda(0, 2), "10,00");
    EXPECT_EQ(celda(0, 3), "12,10");
    // Enter on a code skips the name and stops at the price without tax.
    EXPECT_EQ(grid()->currentColumn(), 2);
    EXPECT_TRUE(v.guardar_activo());

    struct Caso {
        int columna;
        QString tecleado, otra;
    };
    // Either price gives the other at 21 %: 100 x 1,21 = 121, 121 / 1,21 = 100 and 10 / 1,21 =
    // 8,264462. The price without tax keeps up to six decimals when it is worked back, since two
    // would no longer lead to the 10 that was typed.
    for (const Caso& c : {Caso{2, "100", "121,00"}, Caso{3, "121", "100"}, Caso{3, "10", "8,264462"}}) {
        escribe(0, c.columna, c.tecleado);
        EXPECT_EQ(celda(0, c.columna == 2 ? 3 : 2), c.otra) << c.tecleado.toStdString();
    }

    // Esc leaves the stored net price alone.
    escribe(0, 2, "8,26");
    // 8,26 x 1,21 is 9,9946. Working the net price back from a 9,99 rounded to cents would turn
    // 8,26 into 8,256198, so a cancelled edit must not recalculate.
    const QString bruto = celda(0, 3);
    grid()->setCurrentCell(0, 3);
    QTest::keyClicks(grid(), "9");
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(celda(0, 2), "8,26");
    EXPECT_EQ(celda(0, 3), bruto);

    // An unknown code empties the row without a message.
    escribe(0, 0, "ZZ");
    for (int c = 0; c < 5; ++c) EXPECT_EQ(celda(0, c), "") << c;
    // The cursor stays on the code, where it can be typed again, instead of going on to the price.
    EXPECT_EQ(grid()->currentColumn(), 0);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(PreciosParte, TheTaxNameOfTheSettingsNamesThePriceColumns) {
    // Written before the window opens, so that its headings are built with this name.
    SaveSetting("Opciones", "TextoImpuesto1", "IGIC");
    abre_cliente("7");
    EXPECT_EQ(grid()->horizontalHeaderItem(2)->text(), "Precio\nsin IGIC");
}

TEST_F(PreciosParte, SavingReplacesThePartysRowsAndDocumentsReadThem) {
    precio_venta(7, "B2", 1, 1);
    // Client 8 is there to show that saving client 7 leaves other clients' rows alone.
    precio_venta(8, "A1", 3, 0);
    auto& v = abre_cliente("7");
    ASSERT_EQ(grid()->rowCount(), 1);
    // Typed over the loaded row, which held B2.
    escribe(0, 0, "A1");
    escribe(0, 2, "10");
    QTest::keyClick(editor(), Qt::Key_Return);   // on to the discount
    escribe(0, 4, "5");
    v.articulo_nuevo();
    escribe(1, 0, "B2");
    escribe(1, 2, "9");
    v.articulo_nuevo();   // a row without a code is not stored
    grid()->setCurrentCell(2, 4);
    QTest::keyClicks(grid(), "3");
    QTest::keyClick(editor(), Qt::Key_Return);
    // The old row of B2 goes with the new set.
    grid()->setCurrentCell(0, 0);
    v.articulo_nuevo();
    EXPECT_EQ(grid()->rowCount(), 4);
    // F9 saves. Of the four rows, the one with a discount alone and the blank one have no code;
    // they are dropped, and the grid is left with two.
    QTest::keyClick(grid(), Qt::Key_F9);
    EXPECT_TRUE(msg.registro().empty()) << msg.textos_mostrados().join("|").toStdString();
    // B2 was stored with price 1 and discount 1. It now has 9 and 0, so nothing of the old row is
    // carried over.
    EXPECT_EQ(guardados(7), QStringList({"A1/10/5", "B2/9/0"}));
    EXPECT_EQ(guardados(8), QStringList({"A1/3/0"}));
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_FALSE(v.modificado());
    EXPECT_DOUBLE_EQ(precio_cliente("A1", "7", "precio"), 10);
}

TEST_F(PreciosParte, AFailedSaveKeepsTheStoredRowsAndTheEdits) {
    precio_venta(7, "B2", 1, 1);
    auto& v = abre_cliente("7");
    escribe(0, 0, "A1");
    v.articulo_nuevo();
    escribe(1, 0, "B2");
    // The second insert fails.
    bd().Execute("CREATE TRIGGER falla BEFORE INSERT ON [Precios Venta] WHEN NEW.Articulo = 'B2' "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    v.guardar();
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº ")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(guardados(7), QStringList({"B2/1/1"}));
    EXPECT_TRUE(v.modificado());
    // Both typed rows are still in the grid, so the save can be tried again.
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(PreciosParte, WithoutTheRightNothingIsWrittenAndTheCloseStays) {
    sin_derechos({"C43"});
    auto& v = abre_cliente("7");
    escribe(0, 0, "A1");
    // Yes to the question about saving leads to a save that the missing right refuses, and the
    // window then stays open to keep the edits. Answering No further down gives them up, and the
    // same close goes through.
    msg.responde(Respuesta::Si);
    EXPECT_FALSE(v.close());
    QStringList esperado{pregunta_precios(), "El usuario actual PEPE no tiene acceso a esta opción."};
    EXPECT_EQ(msg.textos_mostrados(), esperado);
    EXPECT_TRUE(v.modificado());
    EXPECT_EQ(guardados(7), QStringList());
    msg.responde(Respuesta::No);
    EXPECT_TRUE(v.close());
}

TEST_F(PreciosParte, AnEmptyCodeStoresNothingAndAnotherPartyAsksFirst) {
    auto& v = abre_cliente("");
    // One shared window: asking for it again gives the open one.
    EXPECT_EQ(crea_ventana("frmPreciosVentaClientes"), &v);
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre1")->text(), " ¡¡ NO EXISTE !!  ");
    escribe(0, 0, "A1");
    // An empty code belongs to no client, so the typed row is kept in the window and not stored.
    v.guardar();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Precios Venta]").toInt(), 0);
    EXPECT_TRUE(v.modificado());

    precio_venta(8, "B2", 4, 0);
    msg.responde(Respuesta::Cancelar);
    fija_propiedad(&v, "Codigo", "8");
    EXPECT_EQ(v.codigo(), "");   // Cancel keeps the party and its edits
    EXPECT_EQ(celda(0, 0), "A1");
    // No drops the edits and loads client 8, whose one stored row takes the place of A1. Both
    // attempts to change the code asked, hence the question twice.
    msg.responde(Respuesta::No);
    fija_propiedad(&v, "Codigo", "8");
    EXPECT_EQ(msg.textos_mostrados(), QStringList({pregunta_precios(), pregunta_precios()}));
    EXPECT_EQ(v.codigo(), "8");
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(celda(0, 0), "B2");
    EXPECT_EQ(v.findChild<QLabel*>("etiNombre1")->text(), "Bar Juan ");
}

TEST_F(PreciosParte, PrintAndSpreadsheetShowTheParty) {
    precio_venta(7, "A1", 10, 5);
    auto& v = abre_cliente("7");
    const QString pdf = ruta("precios.pdf");
    const auto impresora = imprime_en_pdf(pdf);
    v.imprimir();
    const QString texto = texto_pdf(pdf);
    EXPECT_TRUE(texto.contains("Precios a Medida de Clientes")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Codigo: 7 ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Razon Social: Bar Pepe ")) << texto.toStdString();

    QStringList abiertos;
    // Takes the place of the desktop and notes the path, which shows that exactly one file was
    // handed over.
    fija_apertura_escritorio([&](const QUrl& u) {
        abiertos << u.toLocalFile();
        return true;
    });
    v.exporta_excel();
    // Removed while abiertos still exists, because the function holds a reference to it.
    fija_apertura_escritorio({});
    const QString xlsx = ruta("Precios a Medida de Clientes.xlsx");
    ASSERT_EQ(abiertos, QStringList{xlsx});
    const QString leido = QString::fromUtf8(ejecuta(
        "python3", {"-c",
                    "import sys, openpyxl\n"
                    "h = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "print(h['A1'].value, h['C2'].value, sep='|')",
                    xlsx}));
    // C2 is the price of the first row as a number; the text of the grid cell would have read
    // 10,00.
    EXPECT_EQ(leido.trimmed(), "Articulo|10");
}

}  // namespace
}  // namespace tarnex::pruebas

namespace tarnex::pruebas {
namespace {

// A program killed at any moment of a save leaves the old set of prices or the new one, whole.
TEST_F(PreciosParte, AKilledSaveLeavesOneWholeSet) {
    const QString fichero = ruta("01.MDB");
    {
        // One transaction for the 5000 rows. The block ends it before the database is closed
        // below.
        Transaccion tr(bd());
        for (int i = 1; i <= 5000; ++i)
            bd().Execute("INSERT INTO [Precios Venta] (Cliente, Articulo, Precio, Descuento) VALUES (7, ?, 1, 5)",
                         {QString("A%1").arg(i)});
        tr.confirma();
    }
    // The test gives up its own connections, so that the other program has the file to itself.
    // From here on bd() is not used; the local bd in the loop is a new connection.
    cierra_base_datos_auxiliar();
    estado().BaseDatosEmpresa.reset();
    // A fixed seed repeats the same series of delays from run to run.
    std::srand(55);
    for (int vez = 0; vez < 20; ++vez) {
        QProcess hijo;
        hijo.start(TARNEX_GUARDA_PRECIOS, {fichero});
        // The first output shows that the program is running. The wait of 0 to 399 ms starts
        // there, so the kills fall at different points of its work.
        ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(std::rand() % 400));
        hijo.kill();
        // The process must be gone before the file is opened again.
        ASSERT_TRUE(hijo.waitForFinished(30000));
        auto bd = BaseDatos::abre(fichero);
        // A set cut short would show as a count other than 5000, and a mixture of old and new as a
        // lowest price different from the highest. The inner count catches rows written for
        // another client.
        auto rs = bd->OpenRecordset("SELECT COUNT(*), MIN(Precio), MAX(Precio), "
                                    "(SELECT COUNT(*) FROM [Precios Venta] WHERE Cliente <> 7) "
                                    "FROM [Precios Venta] WHERE Cliente = 7");
        EXPECT_EQ(rs->valor(0).toInt(), 5000) << vez;
        EXPECT_EQ(rs->valor(1).toDouble(), rs->valor(2).toDouble()) << vez;
        EXPECT_EQ(rs->valor(3).toInt(), 0) << vez;
    }
}

}  // namespace
}  // namespace tarnex::pruebas
