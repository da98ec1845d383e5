/*
 * Exercises convierte_documento, which turns a stored business document into one of another kind,
 * by comparing database rows, stock, receipts and on-screen messages with figures worked out by
 * hand. The fixture seeds one client, one supplier, two articles and a three-instalment payment
 * form under a fixed clock; a test then stores a source with documento(), converts it and reads
 * the tables back. The helper stores a document without moving stock, so a stock change seen
 * afterwards comes from the conversion. The last tests cover the neighbouring functions that
 * number lines, open the new document and list the possible destinations.
 */
#include "../EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QDateTime>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Shared ground for the tests. The seeded values are quoted directly in the expectations (stock 10
// and 5, client 7, supplier 9, cash registers 3 and 4), so changing one here means recalculating
// the figures in the tests that use it.
class Conversiones : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        // Due dates count from this day, not from the source's date: 30, 60 and 90 days after 10
        // January 2026 give 9 February, 11 March and 10 April.
        reloj(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
        EstadoPrograma& e = estado();
        // The two registers get different numbers so that a receipt stored with the payments'
        // register, or the reverse, shows up in the checks.
        e.CajaRecibos = 3;
        e.CajaPagos = 4;
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        // An UPDATE adds no row, so the company record must already be there when this runs. The
        // town is expected back as the place of issue on the receipts.
        bd().Execute(QStringLiteral("UPDATE [Datos Empresa] SET [Poblacion] = ?"), {"Bilbao"});
        // The last share is a hundredth larger so that the three add up to 100; on a total of 100
        // they give 33.33, 33.33 and 33.34.
        forma_pago(1, {{30, 33.33}, {60, 33.33}, {90, 33.34}});
        fila("Clientes", {{"Codigo", 7}, {"Razon Social", "Cliente Siete"}, {"Banco", "Banco Uno"}});
        fila("Proveedores", {{"Codigo", 9}, {"Razon Social", "Proveedor Nueve"}});
        articulo("A", 10);
        articulo("B", 5);
    }

    // Inserts the payment form with its number of instalments, then fills in the days and
    // percentage of each one. The table holds instalments in numbered columns, not in rows, so the
    // list can be no longer than the columns that exist.
    void forma_pago(int codigo, const std::vector<std::pair<int, double>>& plazos) {
        fila("Formas de Pago", {{"Codigo", codigo}, {"Nombre", QStringLiteral("FP %1").arg(codigo)},
                                {"Numero Pagos", static_cast<int>(plazos.size())}});
        // Columns are numbered from 1 and the vector from 0, hence i + 1. A single arg() call
        // replaces both %1 marks, so the days and the percentage go to the same instalment.
        for (std::size_t i = 0; i < plazos.size(); ++i)
            bd().Execute(QStringLiteral("UPDATE [Formas de Pago] SET [Dias Pago %1] = ?, "
                                        "[Porcentaje Pago %1] = ? WHERE [Codigo] = ?")
                             .arg(i + 1),
                         {plazos[i].first, plazos[i].second, codigo});
    }
    void articulo(const QString& ref, double stock) {
        fila("Articulos", {{"Referencia", ref}, {"Descripcion", "Art " + ref}, {"Stock", stock}});
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) {
        return bd().valor_consulta(sql, p);
    }
    double stock(const QString& ref) {
        return valor("SELECT [Stock] FROM [Articulos] WHERE [Referencia] = ?", {ref}).toDouble();
    }
    // The default condition "1" is true for all rows and so counts the whole table. Table and
    // condition are pasted into the SQL text, while values go through p as bound parameters.
    int cuenta(const QString& tabla, const QString& donde = "1", const QVariantList& p = {}) {
        return valor(QStringLiteral("SELECT count(*) FROM [%1] WHERE %2").arg(tabla, donde), p)
            .toInt();
    }
    // Returns the first column of the result as text, in the order of the query. Callers that
    // compare the list with a literal one therefore need an ORDER BY, unless a single row is
    // expected.
    QStringList columna(const QString& sql, const QVariantList& p = {}) {
        QStringList r;
        auto rs = bd().OpenRecordset(sql, TipoRecordset::Dinamico, p);
        for (; !rs->Eof(); rs->MoveNext()) r << rs->valor(0).toString();
        return r;
    }
    // Everything a conversion may write, to compare before and after.
    QString foto() {
        // Joins row counts, both stocks and the marks on customer orders into one string, so that
        // a single comparison detects a partial write. Only customer orders have their marks
        // included, which suits a test that converts one of those.
        QStringList t;
        for (const char* tabla : {"Cabecera Facturas de Venta", "Lineas Facturas de Venta",
                                  "Recibos de Clientes", "Cabecera Pedidos de Clientes"})
            t << QString::number(cuenta(QString::fromUtf8(tabla)));
        t << QString::number(stock("A")) << QString::number(stock("B"));
        // In SQL, joining NULL to a text gives NULL, so without COALESCE an unmarked order would
        // lose its whole entry. The ORDER BY keeps two snapshots comparable.
        t << columna("SELECT COALESCE([Documento], '') || '/' || COALESCE([Facturado], 0) FROM "
                     "[Cabecera Pedidos de Clientes] ORDER BY [Numero]")
                 .join(',');
        return t.join('|');
    }
};

// Follows one conversion through everything it touches: the invoice line and header, the mark on
// the note, the closing question and the three receipts. The note is worth 2 x 50 = 100 without
// tax, which is the amount the receipts share out.
TEST_F(Conversiones, DeliveryNoteIntoInvoiceGivesOneReferenceLineMarksTheNoteAndOwesItsDues) {
    documento("Albaranes de Venta", 2400007, V{{"Cliente", 7}, {"Forma de Pago", 1},
                                                {"Fecha", QDate(2026, 1, 2)}},
              {{"A", 2, 50, 0, 0, 0}});
    // Sealing the note before the conversion lets the later check show that writing Facturado and
    // Documento into its header leaves the seal valid.
    ASSERT_EQ(SelloHashDocumento("Albaranes de Venta", 2400007, true), "Emitida");
    // The answer has to be queued before the call, because an interactive conversion ends by
    // asking whether to look at the new document. No keeps it from going on to open a window.
    msg.responde(Respuesta::No);

    const Conversion r =
        convierte_documento("Albaranes de Venta", 2400007, "Facturas de Venta", 2400008, true);

    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.numero, 2400008);
    auto l = bd().OpenRecordset("SELECT * FROM [Lineas Facturas de Venta] WHERE [Numero] = ?",
                                TipoRecordset::Dinamico, {2400008});
    // The goods are not copied from the note; one line refers to it by number. As that line
    // carries no amounts, the 100 found in the receipts has to come from the note itself.
    ASSERT_EQ(l->RecordCount(), 1);
    EXPECT_EQ(l->valor("Articulo").toString(), "ALBARA2400007");
    EXPECT_EQ(l->valor("Linea").toInt(), 1);
    EXPECT_EQ(l->valor("Descripcion").toString(), "");
    for (const char* c : {"Coste", "Cantidad", "Precio", "Descuento", "IVA", "RE", "pResiduos"})
        EXPECT_EQ(l->valor(c).toDouble(), 0) << c;
    // Invoicing a delivery note leaves stock alone: it stays at the seeded 10 although the note
    // lists 2 units.
    EXPECT_EQ(stock("A"), 10);

    auto c = bd().OpenRecordset("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?",
                                TipoRecordset::Dinamico, {2400008});
    ASSERT_FALSE(c->Eof());
    // The invoice takes the clock's date, not the note's 2 January.
    EXPECT_EQ(c->valor("Fecha").toDate(), QDate(2026, 1, 10));
    EXPECT_EQ(c->valor("Cliente").toInt(), 7);
    // Facturado is set on the source only; the new invoice starts without it.
    EXPECT_FALSE(c->valor("Facturado").toBool());

    auto o = bd().OpenRecordset("SELECT * FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?",
                                TipoRecordset::Dinamico, {2400007});
    EXPECT_TRUE(o->valor("Facturado").toBool());
    EXPECT_EQ(o->valor("Documento").toString(), "En Facturas de Venta nº 2400008");
    // The note's seal still holds after the program's own mark.
    EXPECT_EQ(SelloHashDocumento("Albaranes de Venta", 2400007, false), "Emitida");

    EXPECT_EQ(msg.ultimo().texto,
              "Proceso terminado con éxito.\nSe ha generado la Facturas de Venta con número "
              "2400008.\n¿Desea comprobarlo ahora?");
    EXPECT_EQ(msg.ultimo().titulo, "Nuevo Documento");
    EXPECT_EQ(msg.ultimo().botones, Botones::SiNo);
    EXPECT_EQ(msg.ultimo().icono, Icono::Pregunta);

    auto rc = bd().OpenRecordset("SELECT * FROM [Recibos de Clientes] ORDER BY 1");
    // Amounts and dates are listed in instalment order, which works because ORDER BY 1 sorts the
    // receipts by their number and they are numbered as they are created.
    const double importes[] = {33.33, 33.33, 33.34};
    const QDate vencen[] = {QDate(2026, 2, 9), QDate(2026, 3, 11), QDate(2026, 4, 10)};
    for (int i = 0; i < 3; ++i, rc->MoveNext()) {
        ASSERT_FALSE(rc->Eof());
        EXPECT_EQ(rc->valor(0).toInt(), i + 1);  // an empty table numbers from 1
        EXPECT_EQ(rc->valor("Factura").toInt(), 2400008);
        EXPECT_EQ(rc->valor("Orden").toInt(), i + 1);
        EXPECT_EQ(rc->valor("Cliente").toInt(), 7);
        EXPECT_EQ(rc->valor("Caja").toInt(), 3);
        EXPECT_EQ(rc->valor("Estado").toString(), "Pendiente");
        EXPECT_EQ(rc->valor("Lugar Libramiento").toString(), "Bilbao");
        EXPECT_EQ(rc->valor("Fecha Libramiento").toDate(), QDate(2026, 1, 10));
        EXPECT_EQ(rc->valor("Descripcion").toString(), "Cobro Factura nº 2400008 del 10-01-2026");
        EXPECT_EQ(rc->valor("Clausulas").toString(), " ");
        EXPECT_EQ(rc->valor("Banco").toString(), "Banco Uno");
        EXPECT_EQ(rc->valor("Forma de Pago").toInt(), 1);
        // The note was stored without naming a currency. In these tests 2 stands for the euro and
        // 1 for the peseta.
        EXPECT_EQ(rc->valor("Moneda").toInt(), 2);
        EXPECT_DOUBLE_EQ(rc->valor("Importe").toDouble(), importes[i]);
        // Written by the program, sealed as it was written.
        EXPECT_EQ(SelloHashDocumento("Recibos de Clientes", i + 1, false), "Emitida");
        EXPECT_EQ(rc->valor("Vencimiento").toDate(), vencen[i]);
    }
    // Reaching the end here proves there is no fourth receipt, something the loop alone would not
    // notice.
    EXPECT_TRUE(rc->Eof());
}

// Instalments before the last are their percentage of the total, rounded; the last is whatever
// remains, whatever its own percentage says. The receipts therefore add up to the total even when
// the percentages do not reach 100.
TEST_F(Conversiones, InstalmentsRoundToTheCurrencyAndTheLastOneTakesTheRest) {
    // Three times 33.33 % of 100 gives 33.33, 33.33 and a remainder of 33.34. With 50 % and 30 %
    // of 200, the second takes the 100 left and not 60. Half of 100.01 is 50.005, which rounds up
    // to 50.01 and leaves 50.00.
    const struct {
        std::vector<std::pair<int, double>> plazos;
        double precio;
        std::vector<double> esperados;
    } casos[] = {
        {{{30, 33.33}, {60, 33.33}, {90, 33.33}}, 100.00, {33.33, 33.33, 33.34}},
        {{{30, 50}, {60, 30}}, 200.00, {100.00, 100.00}},
        {{{30, 50}, {60, 50}}, 100.01, {50.01, 50.00}},
        // A TOTAL of 0,00 owes nothing: no receipt.
        {{{30, 100}}, 0, {}},
    };
    // One counter serves as payment form code and order number. It is raised before use, so the
    // codes run from 11 to 14 and do not clash with payment form 1 from the fixture.
    int n = 10;
    for (const auto& caso : casos) {
        ++n;
        forma_pago(n, caso.plazos);
        documento("Pedidos de Clientes", n, V{{"Cliente", 7}, {"Forma de Pago", n}},
                  {{"", 1, caso.precio, 0, 0, 0}});
        const Conversion r = convierte_documento("Pedidos de Clientes", n, "Facturas de Venta",
                                                 2400000 + n, false);
        ASSERT_TRUE(r.ok());
        auto rs = bd().OpenRecordset(
            "SELECT [Importe] FROM [Recibos de Clientes] WHERE [Factura] = ? ORDER BY [Orden]",
            TipoRecordset::Dinamico, {r.numero});
        std::vector<double> vistos;
        for (; !rs->Eof(); rs->MoveNext()) vistos.push_back(rs->valor(0).toDouble());
        // The size is asserted first because the loop below indexes both vectors with the same i.
        ASSERT_EQ(vistos.size(), caso.esperados.size()) << caso.precio;
        for (std::size_t i = 0; i < vistos.size(); ++i)
            EXPECT_DOUBLE_EQ(vistos[i], caso.esperados[i]) << caso.precio << " " << i;
    }
    // Each run numbers after the receipts already stored.
    EXPECT_EQ(columna("SELECT [Orden] FROM [Recibos de Clientes] ORDER BY 1").size(), 7);
    // The highest invoice with receipts is the third case's, 2400013; the fourth, 2400014, totals
    // zero and leaves none.
    EXPECT_EQ(valor("SELECT MAX([Factura]) FROM [Recibos de Clientes]").toInt(), 2400013);
}

// A document kept in pesetas owes its dues in pesetas, adding up to its own TOTAL: an order, a
// budget and a delivery note made into invoices, and an invoice rectified (dues given back).
// 3 x 16.639 pts at 21 %: 49.917 + 10.482,57 = 60.399,57 pts; whole pesetas by instalment.
TEST_F(Conversiones, DuesOfADocumentInTheOtherCurrencyAreInItsCurrencyAndAddUpToItsTotal) {
    // The sign is -1 where the destination rectifies an invoice: its receipts carry the same
    // amounts as negatives.
    const struct {
        const char* origen;
        const char* destino;
        double signo;
    } casos[] = {
        {"Pedidos de Clientes", "Facturas de Venta", 1},
        {"Presupuestos de Venta", "Facturas de Venta", 1},
        {"Albaranes de Venta", "Facturas de Venta", 1},
        {"Facturas de Venta", "Facturas Rectificativas de Venta", -1},
    };
    qint32 n = 2400100;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.origen);
        ++n;
        documento(caso.origen, n, V{{"Cliente", 7}, {"Forma de Pago", 1}, {"Moneda", 1}}, {{"A", 3, 16639, 0, 21, 0}});
        // Asking for number 0 lets the conversion take the next one of the destination kind, so
        // the number to look for afterwards is the one in r.numero.
        const Conversion r = convierte_documento(caso.origen, n, caso.destino, 0, false);
        ASSERT_TRUE(r.ok());
        const bool rectificativa = caso.signo < 0;
        // Invoices and rectifying invoices keep their receipts in the same table, and both kinds
        // have their own numbers, so Factura alone does not identify the document. COALESCE counts
        // a NULL flag as an ordinary invoice.
        auto rc = bd().OpenRecordset("SELECT [Importe], [Moneda] FROM [Recibos de Clientes] WHERE [Factura] = ? AND "
                                     "COALESCE([Rectificativa], 0) = ? ORDER BY [Orden]",
                                     TipoRecordset::Dinamico, {r.numero, rectificativa});
        std::vector<double> importes;
        for (; !rc->Eof(); rc->MoveNext()) {
            importes.push_back(rc->valor(0).toDouble());
            EXPECT_EQ(rc->valor(1).toInt(), 1);
        }
        ASSERT_EQ(importes.size(), 3u);
        // 33.33 % of 60,399.57 is 20,131.18, cut to 20,131 whole pesetas. Two of those make
        // 40,262, and the last receipt takes the remaining 20,137.57, fraction included.
        const double esperados[] = {20131, 20131, 20137.57};
        for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(importes[i], caso.signo * esperados[i]) << i;
    }
}

// Large totals, where a single-precision comparison of the total and its dues' sum no longer
// tells a cent (from 262.144 €) or a peseta's fraction (from 1.048.576 pts): the dues still come
// to the new document's total exactly, in its currency, by every conversion that plans them.
TEST_F(Conversiones, DuesOfLargeTotalsAddUpExactlyInEitherCurrency) {
    // Form 21 puts the whole total in one due, so no rounding to whole pesetas takes place; form
    // 22 splits it in halves, where the first is rounded and the second absorbs the difference.
    forma_pago(21, {{30, 100}});
    forma_pago(22, {{30, 50}, {60, 50}});
    // Expected receipts are whole hundredths, so they can be compared exactly at this size. Half
    // of 2,336,739.90 pts is 1,168,369.95, rounded to 1,168,370; the rest is 1,168,369.90, written
    // here as 116837000 and 116836990.
    const struct {
        const char* que;
        const char* origen;
        const char* destino;
        int moneda, forma;
        double precio, iva;
        std::vector<qint64> recibos;  // hundredths of the currency, sign included
    } casos[] = {
        // 600.000,02 € in thirds: 199.980,01 twice, the last one the 200.040,00 left.
        {"an order into an invoice", "Pedidos de Clientes", "Facturas de Venta", 2, 1, 600000.02, 0,
         {19998001, 19998001, 20004000}},
        // 2.553.152 pts at 21 % make 3.089.313,92 pts: one due of all of it, cents included.
        {"a budget into an invoice", "Presupuestos de Venta", "Facturas de Venta", 1, 21, 2553152, 21, {308931392}},
        // 1.931.190 pts at 21 % make 2.336.739,90 pts: halves of whole pesetas, the last one the rest.
        {"an invoice duplicated", "Facturas de Venta", "Facturas de Venta", 1, 22, 1931190, 21,
         {116837000, 116836990}},
        {"an invoice rectified", "Facturas de Venta", "Facturas Rectificativas de Venta", 1, 22, 1931190, 21,
         {-116837000, -116836990}},
        {"a periodic template issued", "Facturas de Venta Periodicas", "Facturas de Venta", 1, 21, 2553152, 21,
         {308931392}},
    };
    qint32 n = 2400200;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        ++n;
        documento(caso.origen, n, V{{"Cliente", 7}, {"Forma de Pago", caso.forma}, {"Moneda", caso.moneda}},
                  {{"A", 1, caso.precio, 0, caso.iva, 0}});
        // The destination number is given explicitly and lies 100000 above the source's.
        // Duplicating invoice 2400203 into its own table thus becomes 2500203 and does not run
        // into the original.
        const Conversion r = convierte_documento(caso.origen, n, caso.destino, n + 100000, false);
        ASSERT_TRUE(r.ok());
        const bool rectificativa = QLatin1String(caso.destino) == QLatin1String("Facturas Rectificativas de Venta");
        std::vector<qint64> recibos;
        qint64 suma = 0;
        for (const QString& t : columna("SELECT [Importe] FROM [Recibos de Clientes] WHERE [Factura] = ? AND "
                                        "COALESCE([Rectificativa], 0) = ? ORDER BY [Orden]",
                                        {r.numero, rectificativa})) {
            // A decimal amount times 100 may land just below the whole number in floating point,
            // so it is rounded; plain truncation could lose a hundredth.
            recibos.push_back(std::llround(t.toDouble() * 100));
            suma += recibos.back();
        }
        EXPECT_EQ(recibos, caso.recibos);
        // The total is calculated afresh from the stored document, so the receipts are checked
        // against what was saved as well as against the hand-made list.
        const Importe total = total_documento_mostrado(calcula_totales_documento(r.numero, caso.destino));
        // A rectifying invoice shows a positive total while its receipts are negative, hence the
        // change of sign.
        EXPECT_EQ(suma, (rectificativa ? -1 : 1) * total.unidades(2));
    }
}

// A due date moves forward to the client's next payment day, staying in the same month if one is
// left and otherwise going to the following month. Zero means that no day is set.
TEST_F(Conversiones, DueDatesMoveToTheClientsPaymentDays) {
    // Thirty days from 10 January is 9 February. With days 5 and 20 the next one is 20 February;
    // with day 5 alone, already past, it is 5 March; with no days the date stays as it is.
    const struct {
        int cliente;
        QVariant dia1, dia2;
        QDate vence;
        QString banco;
    } casos[] = {
        {21, 0, 0, QDate(2026, 2, 9), "B21"},
        {22, 5, 20, QDate(2026, 2, 20), "B22"},
        {23, 5, 0, QDate(2026, 3, 5), "B23"},
        // A client that no longer exists: due today, no bank.
        {99, 0, 0, QDate(2026, 1, 10), ""},
    };
    forma_pago(2, {{30, 100}});
    int n = 0;
    for (const auto& caso : casos) {
        ++n;
        // Client 99 is deliberately not stored, so that its order points to a client the
        // conversion cannot find.
        if (caso.cliente != 99)
            fila("Clientes", {{"Codigo", caso.cliente}, {"Dia Pago 1", caso.dia1},
                              {"Dia Pago 2", caso.dia2}, {"Banco", caso.banco}});
        documento("Pedidos de Clientes", n, V{{"Cliente", caso.cliente}, {"Forma de Pago", 2}},
                  {{"", 1, 10, 0, 0, 0}});
        const Conversion r = convierte_documento("Pedidos de Clientes", n, "Facturas de Venta", 0,
                                                 false);
        ASSERT_TRUE(r.ok());
        auto rs = bd().OpenRecordset("SELECT * FROM [Recibos de Clientes] WHERE [Factura] = ?",
                                     TipoRecordset::Dinamico, {r.numero});
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->valor("Vencimiento").toDate(), caso.vence) << caso.cliente;
        EXPECT_EQ(rs->valor("Banco").toString(), caso.banco) << caso.cliente;
    }
}

// The destination decides the table that receives the dues, the wording of their description and
// the cash register. Sales use the collections' register, 3, and purchases the payments' one, 4.
TEST_F(Conversiones, EachInvoiceAndNoteKindOwesInItsOwnTable) {
    const struct {
        const char* origen;
        const char* destino;
        const char* tabla;
        const char* texto;
        bool rectificativa;
    } casos[] = {
        {"Pedidos de Clientes", "Facturas de Venta", "Recibos de Clientes", "Cobro Factura nº ",
         false},
        {"Pedidos de Clientes", "Notas de Venta", "Cobros de Notas de Venta", "Cobro Nota nº ",
         false},
        {"Facturas de Venta", "Facturas Rectificativas de Venta", "Recibos de Clientes",
         "Cobro Factura nº ", true},
        {"Pedidos a Proveedores", "Facturas de Compra", "Pagos a Proveedores", "Pago Factura nº ",
         false},
        {"Pedidos a Proveedores", "Notas de Compra", "Pagos de Notas de Compra",
         "Pago Factura nº ", false},
        {"Facturas de Compra", "Facturas Rectificativas de Compra", "Pagos a Proveedores",
         "Pago Factura nº ", true},
    };
    // Invoices from different cases end up in the same receipts table. A new number per case keeps
    // the query by Factura from picking up another case's rows.
    int n = 100;
    for (const auto& caso : casos) {
        ++n;
        // Both purchase tables have names beginning with "Pagos", while the sales ones begin with
        // "Recibos" or "Cobros", so the table name also tells which party and which register to
        // expect.
        const bool compra = QString(caso.tabla).startsWith("Pagos");
        documento(caso.origen, n,
                  compra ? V{{"Proveedor", 9}, {"Forma de Pago", 1}}
                         : V{{"Cliente", 7}, {"Forma de Pago", 1}},
                  {{"", 1, 100, 0, 0, 0}});
        const Conversion r = convierte_documento(caso.origen, n, caso.destino, 2400000 + n, false);
        ASSERT_TRUE(r.ok()) << caso.destino;
        auto rs = bd().OpenRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE [Factura] = ? ORDER BY [Orden]").arg(caso.tabla),
            TipoRecordset::Dinamico, {r.numero});
        ASSERT_EQ(rs->RecordCount(), 3) << caso.destino;
        EXPECT_EQ(rs->valor("Descripcion").toString(),
                  QString(caso.texto) + QString::number(r.numero) + " del 10-01-2026")
            << caso.destino;
        EXPECT_EQ(rs->valor("Caja").toInt(), compra ? 4 : 3) << caso.destino;
        EXPECT_EQ(rs->valor(compra ? "Proveedor" : "Cliente").toInt(), compra ? 9 : 7);
        // The flag is compared only where the table has such a column.
        if (rs->posicion_campo("Rectificativa") >= 0)
            EXPECT_EQ(rs->valor("Rectificativa").toBool(), caso.rectificativa) << caso.destino;
        // This loop moves the recordset to its end, so it has to come after the checks above,
        // which read the first row.
        if (QString(caso.tabla) == "Recibos de Clientes")
            for (; !rs->Eof(); rs->MoveNext())
                EXPECT_EQ(SelloHashDocumento(caso.tabla, rs->valor(0).toInt(), false), "Emitida") << caso.destino;
    }
}

// Lines of a service report are ordered by type, work before material, although material is stored
// first here. Invoices and delivery notes get a heading line before each group; sales notes get
// the lines alone.
TEST_F(Conversiones, ServiceReportGetsHeadingsInInvoicesAndPlainLinesInNotes) {
    // The report is stored without lines because its lines need a type and an employee; they are
    // added separately below.
    documento("Partes de Asistencia", 5, V{{"Cliente", 7}, {"Forma de Pago", 0}}, {});
    // Numbered within their type: work 1 and 2, material 1.
    const struct {
        const char* tipo;
        int linea;
        const char* articulo;
        const char* descripcion;
    } lineas[] = {{"Material", 1, "B", "Tubo"}, {"Trabajo", 1, "", "Montaje"},
                  {"Trabajo", 2, "", "Revision"}};
    for (const auto& l : lineas)
        fila("Lineas Partes de Asistencia",
             {{"Numero", 5}, {"Tipo", l.tipo}, {"Linea", l.linea}, {"Articulo", l.articulo},
              {"Descripcion", l.descripcion}, {"Cantidad", 1}, {"Precio", 20}, {"Empleado", 3}});
    // Stock builds up over the cases, as the same report is converted three times. B starts at 5:
    // the invoice takes one unit (4), the sales note none (still 4) and the delivery note another
    // (3).
    const struct {
        const char* destino;
        QStringList descripciones;
        double stock_b;
    } casos[] = {
        {"Facturas de Venta",
         {"---Trabajo---", "Montaje", "Revision", "---Material---", "Tubo"}, 4},
        {"Notas de Venta", {"Montaje", "Revision", "Tubo"}, 4},
        {"Albaranes de Venta",
         {"---Trabajo---", "Montaje", "Revision", "---Material---", "Tubo"}, 3},
    };
    int n = 0;
    for (const auto& caso : casos) {
        const Conversion r =
            convierte_documento("Partes de Asistencia", 5, caso.destino, 700 + ++n, false);
        ASSERT_TRUE(r.ok()) << caso.destino;
        const QString t = QStringLiteral("Lineas ") + caso.destino;
        EXPECT_EQ(columna(QStringLiteral("SELECT [Descripcion] FROM [%1] WHERE [Numero] = ? "
                                         "ORDER BY [Linea]").arg(t), {r.numero}),
                  caso.descripciones)
            << caso.destino;
        // New lines are numbered in one run from 1, headings included: up to 5 with headings and
        // up to 3 without, although the report restarts its numbering for each type.
        QStringList numeros;
        for (int i = 1; i <= caso.descripciones.size(); ++i) numeros << QString::number(i);
        EXPECT_EQ(columna(QStringLiteral("SELECT [Linea] FROM [%1] WHERE [Numero] = ? ORDER BY "
                                         "[Linea]").arg(t), {r.numero}),
                  numeros);
        EXPECT_EQ(stock("B"), caso.stock_b) << caso.destino;
        // The report is no client's header: no agent, carriage due.
        auto c = bd().OpenRecordset(
            QStringLiteral("SELECT * FROM [Cabecera %1] WHERE [Numero] = ?").arg(caso.destino),
            TipoRecordset::Dinamico, {r.numero});
        EXPECT_EQ(c->valor("Cliente").toInt(), 7);
        EXPECT_EQ(c->valor("Tipo Portes").toString(), "D");
        EXPECT_EQ(c->valor("Aplicar Comision").toString(), "Total");
    }
}

// Follows goods from a supplier order into a delivery note and then into invoices. Stock should
// rise when order lines are copied, but not when an invoice merely refers to a delivery note that
// has already brought the goods in.
TEST_F(Conversiones, PurchaseLinesMoveStockAndPricesButAFreeLineLeavesThePriceList) {
    estado().PvpAutomatico = true;
    // The starting prices, 7 and 6, differ from the values a recalculation would give, so an
    // untouched price can be told from a rewritten one.
    bd().Execute("UPDATE [Articulos] SET [Beneficio PVP 1] = 25, [Beneficio PVP 2] = NULL, "
                 "[PVP 1] = 7, [PVP 2] = 7, [Ultimo Precio Compra] = 6");
    // Line A costs 10 and belongs to work 4. Line B is free of charge, which should raise its
    // stock without turning its purchase price into 0.
    documento("Pedidos a Proveedores", 3, V{{"Proveedor", 9}},
              {{"A", 3, 10, 0, 21, 0, V{{"Obra", 4}}}, {"B", 1, 0, 0, 21, 0}});
    ASSERT_TRUE(convierte_documento("Pedidos a Proveedores", 3, "Albaranes de Compra", 40, false).ok());
    auto art = [&](const QString& ref, const char* campo) {
        return valor(QStringLiteral("SELECT [%1] FROM [Articulos] WHERE [Referencia] = ?").arg(campo),
                     {ref})
            .toDouble();
    };
    // The first tariff is the purchase price plus its 25 % margin: 10 x 1.25 = 12.5.
    EXPECT_DOUBLE_EQ(art("A", "PVP 1"), 12.5);
    // As the delivery note's own save: a tariff without margin keeps its price.
    EXPECT_DOUBLE_EQ(art("A", "PVP 2"), 7);
    EXPECT_DOUBLE_EQ(art("A", "Ultimo Precio Compra"), 10);
    EXPECT_DOUBLE_EQ(art("B", "PVP 1"), 7);
    EXPECT_DOUBLE_EQ(art("B", "Ultimo Precio Compra"), 6);
    // Both lines enter stock, the free one too: 10 + 3 = 13 and 5 + 1 = 6.
    EXPECT_EQ(stock("A"), 13);
    EXPECT_EQ(stock("B"), 6);
    EXPECT_EQ(valor("SELECT [Obra] FROM [Lineas Albaranes de Compra] WHERE [Numero] = 40 AND "
                    "[Linea] = 1").toInt(), 4);
    // The note into an invoice: one reference line, no stock, the note's work on the payments.
    forma_pago(5, {{0, 100}});
    // The order had no payment form, so the delivery note is given one here for its invoice to
    // have something to pay. It is the only delivery note stored, so no condition is needed.
    bd().Execute("UPDATE [Cabecera Albaranes de Compra] SET [Forma de Pago] = 5");
    ASSERT_TRUE(convierte_documento("Albaranes de Compra", 40, "Facturas de Compra", 41, false).ok());
    EXPECT_EQ(columna("SELECT [Articulo] FROM [Lineas Facturas de Compra] WHERE [Numero] = 41"),
              QStringList{"ALBARA40"});
    EXPECT_EQ(stock("A"), 13);
    EXPECT_EQ(valor("SELECT [Obra] FROM [Pagos a Proveedores] WHERE [Factura] = 41").toInt(), 4);
    // An invoice copied from the order takes the stock in; its rectifying invoice takes its lines
    // in as typing them would (a return is typed below 0), and the invoice's long mark fits.
    ASSERT_TRUE(convierte_documento("Pedidos a Proveedores", 3, "Facturas de Compra", 42, false).ok());
    EXPECT_EQ(stock("A"), 16);
    ASSERT_TRUE(convierte_documento("Facturas de Compra", 42, "Facturas Rectificativas de Compra",
                                    2400008, false)
                    .ok());
    // The direct invoice took stock from 13 to 16, and the rectifying one adds its 3 units on top.
    EXPECT_EQ(stock("A"), 19);
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Facturas de Compra] WHERE [Numero] = 42")
                  .toString(),
              "En Facturas Rectificativas de Compra nº 2400008");
}

// Forces an error while the receipts are being written and checks that invoice, lines, stock and
// the order's mark are all as before. It runs once without messages, where the error reaches the
// caller as an exception, and once interactively, where it becomes a Fallido result with a single
// message.
TEST_F(Conversiones, AFailureInTheDuesLeavesNothingWritten) {
    // The trigger rejects any insertion into the receipts table, so the failure comes from the
    // database itself and not from a check made beforehand.
    bd().Execute("CREATE TRIGGER falla BEFORE INSERT ON [Recibos de Clientes] "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    documento("Pedidos de Clientes", 1, V{{"Cliente", 7}, {"Forma de Pago", 1}},
              {{"A", 2, 10, 0, 21, 0}, {"B", 1, 5, 0, 21, 0}});
    // Taken after the order is stored, since the order counts in the snapshot.
    const QString antes = foto();
    // Both rounds ask for invoice 9. A header left behind by the first would change the snapshot
    // and occupy the number for the second.
    for (bool interactivo : {false, true}) {
        msg.limpia();
        if (interactivo) {
            const Conversion r =
                convierte_documento("Pedidos de Clientes", 1, "Facturas de Venta", 9, true);
            EXPECT_EQ(r.resultado, ResultadoConversion::Fallido);
            ASSERT_EQ(msg.textos_mostrados().size(), 1);
            EXPECT_TRUE(msg.textos_mostrados().front().startsWith("Se ha producido el error nº "));
        } else {
            EXPECT_ANY_THROW(
                convierte_documento("Pedidos de Clientes", 1, "Facturas de Venta", 9, false));
            EXPECT_TRUE(msg.textos_mostrados().isEmpty());
        }
        EXPECT_EQ(foto(), antes) << interactivo;
        // Level 0 means that the failed conversion has closed its own transaction; one left open
        // would swallow later writes.
        EXPECT_EQ(bd().nivel_transaccion(), 0);
    }
    // Inside a bulk run's transaction only this conversion goes back.
    bd().Execute("DROP TRIGGER falla");
    Transaccion tr(bd());
    documento("Pedidos de Clientes", 2, V{{"Cliente", 7}, {"Forma de Pago", 1}},
              {{"A", 1, 10, 0, 21, 0}});
    ASSERT_TRUE(convierte_documento("Pedidos de Clientes", 2, "Facturas de Venta", 10, false).ok());
    tr.confirma();
    // The conversion ran inside the outer transaction, and its three receipts are there after the
    // commit. Stock at 10 - 1 = 9 also confirms that the two failed attempts took nothing.
    EXPECT_EQ(cuenta("Recibos de Clientes"), 3);
    EXPECT_EQ(stock("A"), 9);
}

// Document 2 has no lines and serves three purposes: it makes 3 the next number, it holds the
// number that is refused as taken, and it is a source with nothing to convert.
TEST_F(Conversiones, NumbersSourcesAndDuplicates) {
    documento("Albaranes de Venta", 1, V{{"Cliente", 7}}, {{"A", 2.346, 10, 0, 21, 0}});
    documento("Albaranes de Venta", 2, V{{"Cliente", 7}}, {});
    // A duplicate under the next number: the source stays as it was and its stock goes again.
    msg.responde(Respuesta::No);
    Conversion r = convierte_documento("Albaranes de Venta", 1, "Albaranes de Venta", 0, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.numero, 3);
    // Stock moves by the quantity rounded to two decimals, 2.35, while the copied line keeps the
    // full 2.346.
    EXPECT_DOUBLE_EQ(stock("A"), 10 - 2.35);
    EXPECT_DOUBLE_EQ(valor("SELECT [Cantidad] FROM [Lineas Albaranes de Venta] WHERE [Numero] = 3")
                         .toDouble(),
                     2.346);
    // Copying a document to its own kind does not use it up, so no mark is written on the source.
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Albaranes de Venta] WHERE [Numero] = 1")
                  .toString(),
              "");
    EXPECT_EQ(msg.ultimo().texto,
              "Proceso terminado con éxito.\nSe ha generado el Albaranes de Venta con número "
              "3.\n¿Desea comprobarlo ahora?");

    // A taken number writes nothing into the document that holds it.
    msg.limpia();
    r = convierte_documento("Albaranes de Venta", 1, "Albaranes de Venta", 2, true);
    EXPECT_EQ(r.resultado, ResultadoConversion::NumeroOcupado);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"Ya existe un Albaran de Venta con ese código."});
    // Document 2 had no lines to begin with, so a count above zero would mean that the refused
    // copy had written into it.
    EXPECT_EQ(cuenta("Lineas Albaranes de Venta", "[Numero] = 2"), 0);
    EXPECT_DOUBLE_EQ(stock("A"), 10 - 2.35);

    // No source, or a source without lines: nothing written, nothing shown.
    msg.limpia();
    EXPECT_EQ(convierte_documento("Albaranes de Venta", 77, "Facturas de Venta", 0, true).resultado,
              ResultadoConversion::SinOrigen);
    EXPECT_EQ(convierte_documento("Albaranes de Venta", 2, "Facturas de Venta", 0, true).resultado,
              ResultadoConversion::SinOrigen);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(cuenta("Cabecera Facturas de Venta"), 0);

    // A kind outside the fourteen never reaches SQL.
    EXPECT_ANY_THROW(convierte_documento("Articulos", 1, "Facturas de Venta", 0, false));
}

// A rectifying invoice made by conversion moves what the invoice writer would move for it: what it
// changes of what the invoice's credits take back. A substitution dated after it states the
// invoice anew whatever came before, so a credit slipped in before it brings nothing back (moving
// its own lines brings the 10 back on top of the substitution's 4). Disabled while the conversion
// still moves its own lines: it cannot reach the sales writer's rule without a seam.
TEST_F(Conversiones, DISABLED_ARectifyingInvoiceBeforeALaterSubstitutionMovesWhatTheWriterMoves) {
    documento("Facturas de Venta", 2400301, V{{"Cliente", 7}, {"Fecha", QDate(2026, 1, 5)}}, {{"A", 10, 10, 0, 21, 0}});
    // Stored as the writer leaves it: the invoice took 10 out, the substitution (a draft dated
    // next month, the invoice down to 6) brought its 4 back.
    documento("Facturas Rectificativas de Venta", 2400302,
              V{{"Cliente", 7}, {"Fecha", QDate(2026, 2, 10)}, {"facOriginal", 2400301}, {"TipoRectificacion", "S"}},
              {{"A", 4, 10, 0, 21, 0}});
    // Stock is set by hand because documento() does not move it: 10 - 10 for the invoice + 4 for
    // the substitution leaves 4.
    bd().Execute("UPDATE [Articulos] SET [Stock] = 4 WHERE [Referencia] = 'A'");
    const Conversion r = convierte_documento("Facturas de Venta", 2400301, "Facturas Rectificativas de Venta", 0, false);
    ASSERT_TRUE(r.ok());
    // Confirms that the new document falls between the invoice of 5 January and the substitution
    // of 10 February, the order of dates this case depends on.
    EXPECT_EQ(valor("SELECT [Fecha] FROM [Cabecera Facturas Rectificativas de Venta] WHERE [Numero] = ?", {r.numero}).toDate(),
              QDate(2026, 1, 10));
    EXPECT_EQ(stock("A"), 4);
    // Deleted again, it gives back just what it moved.
    ASSERT_EQ(FacturasVentas("Facturas Rectificativas de Venta").elimina(r.numero, true), FacturasVentas::Resultado::Hecho);
    EXPECT_EQ(stock("A"), 4);
}

TEST_F(Conversiones, RectifyingAnInvoiceRenumbersItsLinesAndGivesTheStockBack) {
    documento("Facturas de Venta", 2400001, V{{"Cliente", 7}}, {});
    // The gap between 2 and 5 is deliberate: copied numbers would give 1, 2, 5, whereas the
    // rectifying invoice is expected to have 1, 2, 3.
    for (int linea : {1, 2, 5})
        fila("Lineas Facturas de Venta", {{"Numero", 2400001}, {"Linea", linea}, {"Articulo", "A"},
                                          {"Cantidad", 1}, {"Precio", 10}});
    const Conversion r = convierte_documento("Facturas de Venta", 2400001,
                                             "Facturas Rectificativas de Venta", 0, false);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(columna("SELECT [Linea] FROM [Lineas Facturas Rectificativas de Venta] ORDER BY 1"),
              (QStringList{"1", "2", "3"}));
    // Three lines of one unit come back into stock: 10 + 3 = 13.
    EXPECT_EQ(stock("A"), 13);
    EXPECT_EQ(valor("SELECT [facOriginal] FROM [Cabecera Facturas Rectificativas de Venta]").toInt(),
              2400001);
    EXPECT_TRUE(valor("SELECT [Facturado] FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?",
                      {2400001})
                    .toBool());

    // A budget into a customer order keeps its line numbers; into a supplier order the lines
    // take the last purchase price.
    bd().Execute("UPDATE [Articulos] SET [Ultimo Precio Compra] = 4 WHERE [Referencia] = 'A'");
    // The 10 and the 15 % discount are sales terms that should not reach the supplier. ZZ is not
    // among the articles, so there is no purchase price to find for it.
    documento("Presupuestos de Venta", 8, V{{"Cliente", 7}},
              {{"A", 2, 10, 15, 21, 0}, {"ZZ", 1, 3, 0, 21, 0}});
    ASSERT_TRUE(convierte_documento("Presupuestos de Venta", 8, "Pedidos a Proveedores", 0, false).ok());
    auto l = bd().OpenRecordset("SELECT * FROM [Lineas Pedidos a Proveedores] ORDER BY [Linea]");
    EXPECT_DOUBLE_EQ(l->valor("Precio").toDouble(), 4);
    EXPECT_DOUBLE_EQ(l->valor("Descuento").toDouble(), 0);
    l->MoveNext();
    EXPECT_DOUBLE_EQ(l->valor("Precio").toDouble(), 0);  // no such article: the column default
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Presupuestos de Venta]").toString(),
              "En Pedidos a Proveedores nº 1");
    // The budget is marked with its destination but not as invoiced, since it became an order.
    EXPECT_FALSE(valor("SELECT [Facturado] FROM [Cabecera Presupuestos de Venta]").toBool());
}

TEST_F(Conversiones, NextLineNumberCountsTheStoredLines) {
    EXPECT_EQ(siguiente_linea_documento("Pedidos de Clientes", 4), 1);
    for (int linea : {1, 2, 7})
        fila("Lineas Pedidos de Clientes", {{"Numero", 4}, {"Linea", linea}});
    EXPECT_EQ(siguiente_linea_documento("Pedidos de Clientes", 4), 4);
    EXPECT_EQ(siguiente_linea_documento("No es un tipo", 4), 1);
}

TEST_F(Conversiones, OpeningTheNewDocumentOnlyOnYesAndOnlyForKindsWithAWindow) {
    // The first argument is the user's answer to the closing question. Neither a No nor a Yes for
    // periodic templates, a kind without a window, shows anything.
    abrir_documento(Respuesta::No, "Facturas de Venta", 1);
    abrir_documento(Respuesta::Si, "Facturas de Venta Periodicas", 1);
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    // No window registered here: the standard error message, nothing else.
    abrir_documento(Respuesta::Si, "Albaranes de Venta", 1);
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().front().startsWith("Se ha producido el error nº "));
}

// QStringList equality includes the order, so these checks also fix the sequence in which the
// choices are offered.
TEST_F(Conversiones, ConvertListsOfferTheNotesOnlyInSeriesB) {
    EXPECT_EQ(destinos_conversion("Albaranes de Venta", true),
              (QStringList{"Facturas de Venta", "Presupuestos de Venta", "Notas de Venta"}));
    EXPECT_EQ(destinos_conversion("Albaranes de Compra", false),
              (QStringList{"Facturas de Compra", "Albaranes de Venta", "Facturas de Venta"}));
    // The list is empty for invoices even though convierte_documento accepts them as a source for
    // copies and rectifying invoices; it limits what is offered, not what can be converted.
    EXPECT_TRUE(destinos_conversion("Facturas de Venta", true).isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas
