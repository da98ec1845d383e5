/*
 * Exercises the stock regularisation and purchase price tools against a test database, first
 * through their functions and then through their two windows. Tests write articles and documents,
 * run a tool, and read the tables back with SQL, so a result counts only once it is stored.
 * Failures are provoked with SQLite triggers that abort an update, which shows whether a run is
 * undone as a whole. The window tests set the answer to a message box before the action that opens
 * it, then check the texts shown. The last fixture loads enough rows for a run to be watched and
 * cancelled while it works.
 */
#include "../EmpresaDocumentos.h"
#include "core/data/BaseDatos.h"
#include "core/base/Reloj.h"
#include "core/base/Mensajes.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/herramientas/ActualizacionCostes.h"
#include "documents/herramientas/RegularizacionStock.h"
#include "documents/herramientas/frmActualizarPrecios.h"
#include "documents/herramientas/frmArticulosRegularizacion.h"
#include "RespuestaInterfaz.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class Herramientas : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // Only the articles a test adds may remain, since the tests check exact row counts and
        // positions.
        bd().Execute("DELETE FROM Articulos");
    }
    void articulo(const QString& ref, const QVariant& inicial = {}, const QVariant& stock = {}) {
        fila("Articulos", {{"Referencia", ref}, {"Descripcion", "Art " + ref}, {"Stock Inicial", inicial}, {"Stock", stock}});
    }
    // All lines go on purchase invoice 1, and lineas_ gives each its own line number. The id is
    // passed by the test because it, not the line number, says which purchase is newer.
    void linea_compra(const QString& articulo, double precio, qint64 id, double coste = 0) {
        bd().Execute("INSERT INTO [Lineas Facturas de Compra] (Numero, Linea, Articulo, Cantidad, precio, Coste, id_a) "
                     "VALUES (1, ?, ?, 1, ?, ?, ?)",
                     {++lineas_, articulo, precio, coste, id});
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().valor_consulta(sql, p); }
    int lineas_ = 0;
};

// A1 starts at 10, buys 5 + 3 = 8 and sells 4 + 2 = 6, so 10 + 8 - 6 = 12 is computed while 11
// stays stored. A2 has neither initial nor stored stock: both show as empty text, not "0,00", yet
// its one sale still computes -1.
TEST_F(Herramientas, StockListShowsInitialBoughtSoldComputedAndStored) {
    articulo("A1", 10, 11);
    articulo("A2");
    documento("Facturas de Compra", 1, V{{"Proveedor", 1}, {"Fecha", QDate(2024, 1, 5)}}, {{"A1", 5, 1, 0, 21, 0}});
    documento("Albaranes de Compra", 1, V{{"Proveedor", 1}, {"Fecha", QDate(2024, 1, 5)}}, {{"A1", 3, 1, 0, 21, 0}});
    documento("Facturas de Venta", 1, V{{"Cliente", 1}, {"Fecha", QDate(2024, 1, 6)}},
              {{"A1", 4, 1, 0, 21, 0}, {"A2", 1, 1, 0, 21, 0}});
    documento("Albaranes de Venta", 1, V{{"Cliente", 1}, {"Fecha", QDate(2024, 1, 6)}}, {{"A1", 2, 1, 0, 21, 0}});

    std::vector<FilaStock> filas = lee_stocks(bd(), {});
    ASSERT_EQ(filas.size(), 2u);
    const auto cols = [](const FilaStock& f) {
        return QStringList{f.inicial, f.comprado, f.vendido, f.calculado, f.actual};
    };
    EXPECT_EQ(cols(filas[0]), (QStringList{"10,00", "8,00", "6,00", "12,00", "11,00"}));
    EXPECT_EQ(cols(filas[1]), (QStringList{"", "0,00", "1,00", "-1,00", ""}));

    // Only what changed is written, and an article deleted meanwhile is not made again.
    for (FilaStock& f : filas) f.actual = f.calculado;
    // A3 exists only long enough to be deleted again, so the row pushed into filas names an
    // article the table has lost. It must come back in desaparecidas, stay out of escritas and
    // leave the table at two articles.
    articulo("A3", 1, 1);
    filas.push_back({"A3", "", "", "", "", "1,00", "7,00", "1,00"});
    bd().Execute("DELETE FROM Articulos WHERE Referencia = 'A3'");
    const GrabacionStock g = graba_stock(bd(), filas);
    EXPECT_EQ(g.escritas, 2);
    EXPECT_EQ(g.desaparecidas, QStringList{"A3"});
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(), 12);
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A2'").toDouble(), -1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Articulos").toInt(), 2);
}

TEST_F(Herramientas, StockSaveThatFailsHalfwayChangesNoStock) {
    articulo("A1", 0, 1);
    articulo("A2", 0, 2);
    // The trigger lets A1 through and aborts on A2. A1 comes first in the list, so its stock of 1
    // survives only if the whole save is one unit that is undone.
    bd().Execute("CREATE TRIGGER falla BEFORE UPDATE ON Articulos WHEN NEW.Referencia = 'A2' "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    std::vector<FilaStock> filas = lee_stocks(bd(), {});
    for (FilaStock& f : filas) f.actual = "9,00";
    EXPECT_ANY_THROW(graba_stock(bd(), filas));
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(), 1);
}

TEST_F(Herramientas, StockSearchTakesOnlyStarAndQuestionMarkAsWildcards) {
    // The references hold the characters that SQL LIKE treats as wildcards. Taken as LIKE
    // patterns, "50%" would also find "500" and "X50", and "5_" would also find "50%" and "500".
    for (const char* r : {"50%", "500", "X50", "5_0", "A?B"}) articulo(r);
    struct Caso {
        FiltroStock filtro;
        QStringList referencias;
    };
    const auto busca = [](const QString& t, ModoBusquedaStock m) {
        FiltroStock f;
        f.tipo = FiltroStock::Tipo::Busqueda;
        f.campo = "referencia";
        f.texto = t;
        f.modo = m;
        return f;
    };
    // A selection takes both ends. By character order "50%" falls before "500" because % sorts
    // before 0, and "X50" falls after "A?B", so three references remain.
    FiltroStock seleccion;
    seleccion.tipo = FiltroStock::Tipo::Seleccion;
    seleccion.campo = "Referencia";
    seleccion.desde = "500";
    seleccion.hasta = "A?B";
    const Caso casos[] = {
        {busca("50%", ModoBusquedaStock::Contiene), {"50%"}},
        {busca("5_", ModoBusquedaStock::Empieza), {"5_0"}},
        {busca("5?0", ModoBusquedaStock::Contiene), {"500", "5_0"}},
        {busca("5*", ModoBusquedaStock::Empieza), {"50%", "500", "5_0"}},
        {busca("0", ModoBusquedaStock::Termina), {"500", "5_0", "X50"}},
        {seleccion, {"500", "5_0", "A?B"}},
    };
    for (const Caso& c : casos) {
        QStringList r;
        for (const FilaStock& f : lee_stocks(bd(), c.filtro)) r << f.referencia;
        EXPECT_EQ(r, c.referencias) << c.filtro.texto.toStdString();
    }
    // A column name cannot be bound as a parameter the way a value can. This one closes the
    // bracket and adds a condition of its own, so it has to be refused with an exception before
    // any rows are read.
    FiltroStock malo = busca("x", ModoBusquedaStock::Contiene);
    malo.campo = "Referencia] = 1 OR [Referencia";
    EXPECT_ANY_THROW(lee_stocks(bd(), malo));
}

TEST_F(Herramientas, LastAndAveragePurchasePricesCountPulledNotes) {
    articulo("R");
    articulo("S");
    articulo("T");
    linea_compra("R", 10, 5);
    linea_compra("R", 12, 9);
    linea_compra("S", 12, 9);
    actualiza_ultimos_precios(bd());
    const auto precios = [&](const char* r) {
        return std::pair{valor("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia = ?", {r}).toDouble(),
                         valor("SELECT [Precio Medio Compra] FROM Articulos WHERE Referencia = ?", {r}).toDouble()};
    };
    // Id 9 is newer than id 5, so the last price is 12, and the average is (10 + 12) / 2 = 11.
    EXPECT_EQ(precios("R"), std::pair(12.0, 11.0));

    // A pulled note counts once, at its highest price; one priced 0 counts in the average only.
    documento("Albaranes de Compra", 7, V{{"Proveedor", 1}}, {{"R", 1, 13, 0, 21, 0}, {"R", 1, 15, 0, 21, 0}});
    documento("Albaranes de Compra", 8, V{{"Proveedor", 1}}, {{"S", 1, 0, 0, 21, 0}, {"T", 1, 4, 0, 21, 0}});
    // An invoice line whose article reads "ALBARAN n" stands for delivery note n. Note 7 enters
    // with id 20, newer than the direct lines, so R's last price becomes 15 and its average (10 +
    // 12 + 15) / 3.
    linea_compra("ALBARAN 7", 0, 20);
    linea_compra("ALBARAN 8", 0, 30);
    EXPECT_EQ(actualiza_ultimos_precios(bd()), 2);
    EXPECT_DOUBLE_EQ(precios("R").first, 15);
    EXPECT_DOUBLE_EQ(precios("R").second, 37.0 / 3);
    // Note 8 prices S at 0: the average drops to (12 + 0) / 2 = 6, but the last price stays at 12.
    EXPECT_EQ(precios("S"), std::pair(12.0, 6.0));
    // Bought only through a pulled note: left alone.
    EXPECT_EQ(valor("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia = 'T'").toDouble(), 0);
}

TEST_F(Herramientas, LastPurchaseCostIsTheNewestCostOtherThanZero) {
    articulo("R");
    articulo("S");
    linea_compra("R", 1, 3, 7);
    linea_compra("R", 1, 1, 5);
    linea_compra("R", 1, 8, 9);
    // The newest line of R has cost 0 and is passed over, so the cost 9 of id 8 wins over the 7
    // and 5 of older ids.
    linea_compra("R", 1, 9, 0);
    documento("Albaranes de Compra", 4, V{{"Proveedor", 1}}, {{"S", 1, 1, 0, 21, 0, V{{"Coste", 6}}}});
    linea_compra("ALBARAN 4", 0, 2);
    // No delivery note 99 exists; the line must neither fail the run nor add to the count of
    // updated articles.
    linea_compra("ALBARAN 99", 0, 4);
    EXPECT_EQ(actualiza_costes_ultimo_precio(bd()), 2);
    EXPECT_DOUBLE_EQ(valor("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia = 'R'").toDouble(), 9);
    EXPECT_DOUBLE_EQ(valor("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia = 'S'").toDouble(), 6);
}

// Invoice 1 has an issued number and is left alone, invoice 2 is the one to change, and invoice 3
// lies a day outside the range. On invoice 2 only the R line takes 8.5; "Portes" is no article and
// keeps its cost of 3, hence one line counted.
TEST_F(Herramientas, CostCopyLeavesIssuedInvoicesAndReseatsTheOthers) {
    fila("Articulos", {{"Referencia", "R"}, {"Ultimo Precio Compra", 8.5}, {"Precio Medio Compra", 7}});
    const QDate dia(2024, 3, 15);
    documento("Facturas de Venta", 1, V{{"Cliente", 1}, {"Fecha", dia}}, {{"R", 1, 20, 0, 21, 0}});
    documento("Facturas de Venta", 2, V{{"Cliente", 1}, {"Fecha", dia}},
              {{"R", 2, 20, 0, 21, 0}, {"Portes", 1, 5, 0, 21, 0, V{{"Coste", 3}}}});
    documento("Facturas de Venta", 3, V{{"Cliente", 1}, {"Fecha", dia.addDays(1)}}, {{"R", 1, 20, 0, 21, 0}});
    for (int n : {1, 2, 3}) ASSERT_EQ(SelloHashDocumento("Facturas de Venta", n, true), "Emitida");
    // With a single default series left, invoice 1 can only draw its number from F24. It is this
    // number that holds its costs back, not the seal: invoice 2 is sealed as well and still gets
    // its cost.
    bd().Execute("DELETE FROM [SeriesFacturacion]");
    fila("SeriesFacturacion", {{"SerieE", "F24"}, {"Documento", "Facturas de Venta"}, {"Predeterminada", true}});
    ASSERT_TRUE(AsignarNumeroEmitido(1, "Facturas de Venta"));

    const CopiaCostes c = copia_costes(bd(), false, true, dia, dia);
    EXPECT_EQ(c.lineas, 1);
    EXPECT_EQ(c.facturas_emitidas, 1);
    const auto coste = [&](int numero, const char* art) {
        return valor("SELECT Coste FROM [Lineas Facturas de Venta] WHERE Numero = ? AND Articulo = ?", {numero, art});
    };
    EXPECT_DOUBLE_EQ(coste(2, "R").toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(coste(2, "Portes").toDouble(), 3);
    EXPECT_NE(coste(1, "R").toDouble(), 8.5);
    EXPECT_NE(coste(3, "R").toDouble(), 8.5);
    // All three must still answer "Emitida" after the copy, including invoice 2, whose line was
    // rewritten.
    for (int n : {1, 2, 3}) EXPECT_EQ(SelloHashDocumento("Facturas de Venta", n, false), "Emitida") << n;
}

// --- the windows -------------------------------------------------------------------------------

class VentanaRegularizacion : public Herramientas {
protected:
    void SetUp() override {
        Herramientas::SetUp();
        articulo("A1", 10, 11);
        articulo("A2");
        documento("Facturas de Venta", 1, V{{"Cliente", 1}, {"Fecha", QDate(2024, 1, 6)}}, {{"A2", 1, 1, 0, 21, 0}});
        ventana = std::make_unique<frmArticulosRegularizacion>();
        ventana->show();
        QApplication::processEvents();
        grid = ventana->findChild<QTableWidget*>("gridArticulos");
    }
    void TearDown() override {
        // Without the reset the window would live on until the fixture object is destroyed, after
        // the base class has already torn down.
        ventana.reset();
        Herramientas::TearDown();
    }
    QString celda(int f, int c) const { return grid->item(f, c) ? grid->item(f, c)->text() : QString(); }
    // Types a count into "Stock Actual" of a row as the user does, leaving the editor open.
    void teclea_stock(int fila, const QString& texto) {
        grid->setFocus();
        grid->setCurrentCell(fila, 6);
        // The first key goes to the grid and opens the cell's editor; the rest must go to
        // whichever widget has the focus after that, hence the event pass in between. The text may
        // not be empty. No Enter is sent, so the value is still uncommitted on return.
        QTest::keyClick(grid, texto.at(0).toLatin1());
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), texto.mid(1));
        QApplication::processEvents();
    }
    std::unique_ptr<frmArticulosRegularizacion> ventana;
    QTableWidget* grid = nullptr;
};

TEST_F(VentanaRegularizacion, ProcessAndSaveWriteTheComputedStockAndCloseAsksAfterAnEdit) {
    // F5 loads the list, which alone must not mark the window as modified. Processing then puts
    // the computed stock in place: A1 goes from 11 to 10 and A2 from empty to -1.
    QTest::keyClick(grid, Qt::Key_F5);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(celda(1, 4), "1,00");
    EXPECT_EQ(celda(1, 5), "-1,00");
    EXPECT_FALSE(ventana->modificado());
    ventana->findChild<QPushButton*>("btnProcesar")->click();
    EXPECT_TRUE(ventana->modificado());
    ventana->guardar();
    EXPECT_FALSE(ventana->modificado());
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(), 10);
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A2'").toDouble(), -1);

    // A count still in the editor is taken by the close's save.
    teclea_stock(0, "7.5");
    EXPECT_TRUE(ventana->modificado());
    // The question is asked and answered inside close(), so the reply has to be set first.
    // Cancelar keeps the window open with its edit; Si saves 7.5 and lets it close.
    msg.responde(Respuesta::Cancelar);
    EXPECT_FALSE(ventana->close());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"Los artículos actuales han sufrido modificaciones. ¿Desea guardar los cambios?"});
    EXPECT_TRUE(ventana->modificado());
    msg.responde(Respuesta::Si);
    EXPECT_TRUE(ventana->close());
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(), 7.5);
}

TEST_F(VentanaRegularizacion, AFailedSaveKeepsTheMarkAndEveryStock) {
    ventana->carga_stocks();
    bd().Execute("CREATE TRIGGER falla BEFORE UPDATE ON Articulos WHEN NEW.Referencia = 'A2' "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // Processing changes both rows, so the save has A1 to write as well as the A2 that aborts; A1
    // must still hold 11 afterwards.
    ventana->procesar();
    EXPECT_FALSE(ventana->guardar());
    ASSERT_FALSE(msg.textos_mostrados().isEmpty());
    EXPECT_TRUE(msg.textos_mostrados().last().startsWith("Se ha producido el error"));
    EXPECT_TRUE(ventana->modificado());
    EXPECT_DOUBLE_EQ(valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(), 11);
}

TEST_F(Herramientas, CostCopyTellsItsEndOnlyWhenItLanded) {
    fila("Articulos", {{"Referencia", "R"}, {"Ultimo Precio Compra", 8.5}});
    documento("Albaranes de Venta", 1, V{{"Cliente", 1}, {"Fecha", hoy()}}, {{"R", 1, 20, 0, 21, 0}});
    frmActualizarPrecios v;
    msg.responde(Respuesta::Aceptar);
    v.procesar();
    EXPECT_EQ(msg.textos_mostrados().last(), "La copia se ha finalizado correctamente.");
    EXPECT_DOUBLE_EQ(valor("SELECT Coste FROM [Lineas Albaranes de Venta]").toDouble(), 8.5);

    // The price moves to 9 so that a second copy would show if it landed. With the trigger
    // aborting the update, the line must keep the 8.5 of the first run.
    bd().Execute("UPDATE Articulos SET [Ultimo Precio Compra] = 9");
    bd().Execute("CREATE TRIGGER falla BEFORE UPDATE ON [Lineas Albaranes de Venta] "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    msg.limpia();
    msg.responde(Respuesta::Aceptar);
    v.procesar();
    EXPECT_TRUE(msg.textos_mostrados().last().startsWith("Se ha producido el error"));
    EXPECT_FALSE(msg.textos_mostrados().contains("La copia se ha finalizado correctamente."));
    EXPECT_DOUBLE_EQ(valor("SELECT Coste FROM [Lineas Albaranes de Venta]").toDouble(), 8.5);
}

// Many articles bought on one invoice at 8,5, and delivery notes selling them today.
class PreciosGrandes : public Herramientas {
protected:
    static constexpr int kArticulos = 6000;
    static constexpr int kAlbaranes = 600;
    void SetUp() override {
        Herramientas::SetUp();
        // One transaction holds the thousands of inserts; otherwise SQLite would commit each one
        // by itself, which is far slower.
        Transaccion t(bd());
        for (int i = 1; i <= kArticulos; ++i) {
            const QString ref = QString("A%1").arg(i, 5, 10, QChar('0'));
            fila("Articulos", {{"Referencia", ref}, {"Descripcion", "Art " + ref}, {"Ultimo Precio Compra", 8.5}});
            // The purchase price 10 differs from the stored 8.5, so a complete price update
            // changes every article and cambiados() goes from 0 to kArticulos.
            linea_compra(ref, 10, i);
        }
        for (int n = 1; n <= kAlbaranes; ++n)
            documento("Albaranes de Venta", n, V{{"Cliente", 1}, {"Fecha", hoy()}},
                      {{QString("A%1").arg(n, 5, 10, QChar('0')), 1, 20, 0, 21, 0}});
        t.confirma();
    }
    int cambiados() { return valor("SELECT count(*) FROM Articulos WHERE [Ultimo Precio Compra] <> 8.5").toInt(); }
    int con_coste() { return valor("SELECT count(*) FROM [Lineas Albaranes de Venta] WHERE COALESCE(Coste, 0) <> 0").toInt(); }
};

TEST_F(PreciosGrandes, ThePriceUpdateRunsOffTheInterfaceUnderThePanel) {
    frmActualizarPrecios v;
    v.show();
    auto* boton = v.findChild<QPushButton*>("Command1");
    // The progress bar is looked up each time it is asked for, since it need not exist before the
    // click.
    comprueba_ejecucion_viva([&] { boton->click(); }, [&] { return v.findChild<QProgressBar*>("pbProgreso"); },
                             [&] { return boton; });
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Los precios han sido actualizados"});
    EXPECT_EQ(cambiados(), kArticulos);
    EXPECT_TRUE(boton->isEnabled());
}

TEST_F(PreciosGrandes, CancelarStopsAtAWholeStepAndNothingOfTheRunStays) {
    struct Caso {
        const char* boton;
        QString fin;
    };
    // Each step made slow in the file itself, so that the worker cannot finish the run before
    // the interface sees its first step on a loaded machine.
    for (const char* tabla : {"Articulos", "Lineas Albaranes de Venta"})
        bd().Execute(
            QString(
                "CREATE TRIGGER [lento %1] AFTER UPDATE ON [%1] BEGIN "
                "SELECT count(*) FROM [Articulos] AS a, (SELECT 1 FROM [Articulos] LIMIT 20); END")
                .arg(tabla));
    for (const Caso& c : {Caso{"Command1", "Proceso cancelado. No se ha actualizado ningún precio."},
                          Caso{"cmdProcesar", "Proceso cancelado. No se ha copiado ningún coste."}}) {
        SCOPED_TRACE(c.boton);
        frmActualizarPrecios v;
        v.show();
        msg.limpia();
        msg.responde(Respuesta::Aceptar);
        // Stays at -1 if the timer never reaches the cancel button, which makes the check after
        // the run fail.
        int visto = -1;
        QTimer cancela;
        QObject::connect(&cancela, &QTimer::timeout, [&] {
            auto* barra = v.findChild<QProgressBar*>("pbProgreso");
            auto* b = v.findChild<QPushButton*>("cmdCancelar");
            // Waits until at least one step is done, so that the cancelled run has work to undo.
            // The timer stops before the click so that the button is pressed once only.
            if (!barra || !b || barra->value() < 1) return;
            visto = barra->value();
            cancela.stop();
            b->click();
        });
        // Started before the click, because click() comes back only when the run has ended; the
        // timer fires from the events handled meanwhile.
        cancela.start(1);
        v.findChild<QPushButton*>(c.boton)->click();
        EXPECT_GE(visto, 1);
        EXPECT_EQ(msg.textos_mostrados().last(), c.fin);
        EXPECT_EQ(msg.ultimo().titulo, v.windowTitle());
        EXPECT_EQ(cambiados(), 0);
        EXPECT_EQ(con_coste(), 0);
        // The cancel button must be gone once the run ends, not merely disabled.
        EXPECT_EQ(v.findChild<QPushButton*>("cmdCancelar"), nullptr);
    }
}

}  // namespace
}  // namespace tarnex::pruebas
