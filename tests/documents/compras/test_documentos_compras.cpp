// The purchase invoices' and notes' logic: words, the whole save with stock, prices, payments and
// log, re-saves and deletes that undo exactly what a save did, copies, and failures that leave
// every table as it was.

#include "core/text/FormatoImporte.h"
#include "PruebaCompras.h"

#include "BaseDatosPrueba.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/compras/EscritorCompras.h"

#include <cmath>

namespace tarnex::pruebas {
namespace {

using R = DocumentosCompras::Resultado;

// Adds nothing to PruebaCompras but a name for the tests below. Googletest builds a new fixture
// and runs the inherited SetUp for each of them, so no test may count on documents another one
// saved.
class Compras : public PruebaCompras {};

// The words, tables and columns in which an invoice and a note differ all come from the kind. The
// texts are compared whole, line breaks and spaces included, so a change of wording has to be made
// here too.
TEST_F(Compras, WordsOfTheTwoKinds) {
    const TipoCompras f(documentos::FacturasCompra);
    EXPECT_EQ(f.mensaje_modificado(), "La Factura de Compra actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    EXPECT_EQ(f.mensaje_no_activa(),
              "No existe ninguna Factura de Compra activa.\nDebe de guardar la Factura de Compra que se está creando.");
    EXPECT_EQ(f.mensaje_existe(), "Ya existe un Factura de Compra con ese código.");
    EXPECT_EQ(f.tabla_pagos(), "Pagos a Proveedores");
    // The column that stores the supplier's number and the label shown on screen are separate
    // strings: [Su Factura] in the table is "Su Nº Factura:" in the window.
    EXPECT_EQ(f.columna_su_numero(), "Su Factura");
    EXPECT_EQ(f.rotulo_su_numero(), "Su Nº Factura:");
    const TipoCompras n(documentos::NotasCompra);
    EXPECT_EQ(n.tabla_pagos(), "Pagos de Notas de Compra");
    EXPECT_EQ(n.columna_su_numero(), "Su Nota");
    EXPECT_EQ(n.rotulo_numero(), "Nº Nota:");
    // Series, counter and date come in as text and are only put in their places: "24" and "00012"
    // give 24/00012, so the zeros are the caller's.
    EXPECT_EQ(DocumentosCompras(documentos::FacturasCompra).pregunta_eliminar("24", "00012", "03-02-2024"),
              "Confirma la eliminación  del Factura de Compra\n nº 24/00012 de fecha 03-02-2024");
    EXPECT_EQ(DocumentosCompras(documentos::FacturasCompra).pregunta_pagos(),
              "¿Desea eliminar también los pagos de la factura?");
    EXPECT_EQ(DocumentosCompras(documentos::NotasCompra).pregunta_pagos(), "¿Desea eliminar también los pagos de la nota?");
    EXPECT_TRUE(tipos_compras().contains(documentos::AlbaranesCompra));
    EXPECT_FALSE(tipos_compras().contains(documentos::FacturasVenta));
    // Table names are built from the kind: nothing else reaches SQL.
    EXPECT_THROW(DocumentosCompras(documentos::FacturasVenta), ErrorTarnex);
    // This name starts like a valid kind and then closes the bracket. The constructor throws for
    // it too, which shows that the whole name is compared and not just its beginning.
    EXPECT_THROW(DocumentosCompras("Facturas de Compra]; DROP"), ErrorTarnex);
}

// Follows one invoice from its number to its reading back. Its line, 4 units at 10 less 10 %, is
// worth 36,00, and 21 % of VAT makes the 43,56 that is split into payments. The stock and price
// figures further down come from that same line.
TEST_F(Compras, WholeFlowOfANewInvoice) {
    const DocumentosCompras d(documentos::FacturasCompra);
    // Series 25 has no invoice yet, so the counter starts at 1, padded to five digits.
    EXPECT_EQ(d.siguiente_contador("25"), "00001");

    // The payments plan: the supplier's two instalments.
    const std::vector<Vencimiento> plan = plan_pagos_compra(3, QDate(2025, 1, 10), 7, *lee_importe(u"43,56"), "Pagos a Proveedores");
    ASSERT_EQ(plan.size(), 2u);
    // Plain day counts from 10-01-2025: 30 days end on 9 February and 60 on 11 March, February
    // having 28 days that year.
    EXPECT_EQ(plan[0].fecha, QDate(2025, 2, 9));
    EXPECT_EQ(plan[1].fecha, QDate(2025, 3, 11));
    EXPECT_DOUBLE_EQ(plan[0].importe, 21.78);
    EXPECT_DOUBLE_EQ(plan[1].importe, 21.78);
    // The caller gives only the supplier's number; the bank and its IBAN are looked up by the plan
    // and travel with each instalment.
    EXPECT_EQ(plan[0].banco, "Banco Siete");
    EXPECT_EQ(plan[0].iban, "ES12");

    // Series 25 and counter 1 make the stored number 2500001: the counter takes the last five
    // digits. The plan has to be put in by hand, as `compra` brings no payments.
    Documento p = compra(25, 1, {linea("A1", 4, 10, 10)});
    p.vencimientos = plan;
    ASSERT_EQ(d.guarda(p, true, false), R::Hecho);

    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 14);
    // The price kept is the net one without VAT: 10 less 10 % is 9.
    EXPECT_NEAR(articulo_campo("A1", "Ultimo Precio Compra"), 9, 1e-6);
    EXPECT_NEAR(articulo_campo("A1", "Precio Compra Proveedor 2"), 9, 1e-6);
    // The average is weighted by units: 10 in stock at 5 are 50, 4 more at 9 are 36, and 86 is
    // shared among 14 units.
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), 86.0 / 14, 1e-6);
    // The sale price moves with the new cost: 9 plus a quarter of it is 11,25.
    EXPECT_NEAR(articulo_campo("A1", "PVP 1"), 11.25, 1e-6);

    // Ordered by instalment so that the loop can compare each row with the date in the same place
    // of `vence`.
    auto rs = bd().OpenRecordset("SELECT * FROM [Pagos a Proveedores] WHERE [Factura] = 2500001 ORDER BY [Orden]",
                                 TipoRecordset::Dinamico);
    const QDate vence[] = {QDate(2025, 2, 9), QDate(2025, 3, 11)};
    for (int orden = 1; orden <= 2; ++orden) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->valor("Orden").toInt(), orden);
        // [Orden] counts within the invoice and [Numero] through the whole payments table. They
        // agree here only because the table was empty before this save.
        EXPECT_EQ(rs->valor("Numero").toInt(), orden);
        EXPECT_NEAR(rs->valor("Importe").toDouble(), 21.78, 1e-6);
        EXPECT_EQ(rs->valor("Vencimiento").toDate(), vence[orden - 1]);
        EXPECT_EQ(rs->valor("Descripcion").toString(), "Pago su Factura nº F-118");
        EXPECT_EQ(rs->valor("Proveedor").toInt(), 7);
        EXPECT_EQ(rs->valor("Caja").toInt(), 2);
        // Rectifying invoices keep their payments in this table as well and may share a number
        // with an invoice, so the mark has to be stored as false here.
        EXPECT_FALSE(rs->valor("Rectificativa").toBool());
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->Eof());
    rs.reset();
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura de Compra N. 2500001")) << ultima_linea_log().toStdString();

    // Read back: the header, the line and the payments.
    const auto leido = d.lee(bd(), 2500001);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->documento.su_numero, "F-118");
    EXPECT_EQ(leido->documento.moneda, 2);
    EXPECT_TRUE(leido->documento.portes_debidos);
    ASSERT_EQ(leido->documento.lineas.size(), 1u);
    EXPECT_EQ(leido->documento.lineas[0], p.lineas[0]);
    ASSERT_EQ(leido->documento.vencimientos.size(), 2u);
    EXPECT_EQ(leido->documento.vencimientos[1].fecha, QDate(2025, 3, 11));

    // A taken number is refused by the service with nothing written.
    const QString antes = foto();
    // The flag `true` asks for a new document. A number already stored must then end in
    // NumeroExiste instead of writing over the invoice that has it.
    EXPECT_EQ(ServicioDocumentos::guarda(bd(), p, true).estado, ResultadoDocumento::Estado::NumeroExiste);
    EXPECT_EQ(foto(), antes);
}

// Supplier 8 pays only on the 5th and the 20th, and the three percentages add up to 99,99. The
// plan has to move the dates to those days and still reach the exact total.
TEST_F(Compras, PaymentPlanFromTheSuppliersPayDays) {
    fila("Proveedores", {{"Codigo", 8}, {"Razon Social", "Ocho"}, {"Dia Pago 1", 5}, {"Dia Pago 2", 20}});
    fila("Formas de Pago", {{"Codigo", 4}, {"Numero Pagos", 3}, {"Dias Pago 1", 30}, {"Porcentaje Pago 1", 33.33},
                            {"Dias Pago 2", 60}, {"Porcentaje Pago 2", 33.33}, {"Dias Pago 3", 90},
                            {"Porcentaje Pago 3", 33.33}});
    std::vector<Vencimiento> plan = plan_pagos_compra(4, QDate(2024, 1, 10), 8, *lee_importe(u"100,00"), "Pagos a Proveedores");
    ASSERT_EQ(plan.size(), 3u);
    // Thirty days from 10-01-2024 is 9 February. The 5th has gone by, so the payment waits for the
    // supplier's next pay day, the 20th.
    EXPECT_EQ(plan[0].fecha, QDate(2024, 2, 20));
    EXPECT_DOUBLE_EQ(plan[0].importe, 33.33);
    // The last instalment takes what is left instead of its own percentage: 100,00 less twice
    // 33,33 is 33,34.
    EXPECT_DOUBLE_EQ(plan[2].importe, 33.34);
    // The pair is the sum of the payments and what they still lack to reach the total, both as
    // formatted text.
    EXPECT_EQ(suma_recibos(filas_pagos(plan, formato::Euros), *lee_importe(u"100,00")), std::make_pair(QString("100,00"), QString("0,00")));
    // A supplier that is not there: plain days, no bank, no state.
    plan = plan_pagos_compra(4, QDate(2024, 1, 10), 99, *lee_importe(u"100,00"), "Pagos a Proveedores");
    EXPECT_EQ(plan[0].fecha, QDate(2024, 2, 9));
    EXPECT_EQ(plan[0].estado, "");
    // Numbers follow the table's highest; a method of more than twelve instalments gives twelve.
    fila("Pagos a Proveedores", {{"Numero", 57}, {"Factura", 1}});
    bd().Execute("UPDATE [Formas de Pago] SET [Numero Pagos] = 13 WHERE [Codigo] = 4");
    // Gives each of the twelve pairs of columns a value: 30, 60 and so on up to 360 days, at 8,33
    // % each. The method asks for thirteen instalments, one more than is filled in.
    for (int i = 1; i <= 12; ++i)
        bd().Execute(QStringLiteral("UPDATE [Formas de Pago] SET [Dias Pago %1] = ?, [Porcentaje Pago %1] = 8.33 WHERE "
                                    "[Codigo] = 4")
                         .arg(i),
                     {30 * i});
    plan = plan_pagos_compra(4, QDate(2024, 1, 10), 8, *lee_importe(u"100,00"), "Pagos a Proveedores");
    ASSERT_EQ(plan.size(), 12u);
    // The highest number stored is 57, whatever invoice it belongs to, so the plan starts at 58.
    EXPECT_EQ(plan[0].numero, 58);
    // An instalment of 0,00 owes nothing: none is planned, and the others are numbered on.
    bd().Execute("UPDATE [Formas de Pago] SET [Porcentaje Pago 2] = 0 WHERE [Codigo] = 4");
    plan = plan_pagos_compra(4, QDate(2024, 1, 10), 8, *lee_importe(u"100,00"), "Pagos a Proveedores");
    ASSERT_EQ(plan.size(), 11u);
    // The second payment planned is the method's third instalment. The one skipped uses up no
    // number, so 59 follows 58 without a gap.
    EXPECT_EQ(plan[1].numero, 59);
    EXPECT_DOUBLE_EQ(plan[1].importe, 8.33);
    // Payment method 0 gives an empty plan, not a single payment of the whole amount.
    EXPECT_TRUE(plan_pagos_compra(0, QDate(2024, 1, 10), 8, *lee_importe(u"100,00"), "Pagos a Proveedores").empty());
}

// One unit at 10 plus 21 % is 12,10. A note goes through the same save as an invoice, but its kind
// picks another header column, another payments table and other words; the last check makes sure
// that nothing lands among the invoices' payments.
TEST_F(Compras, ANoteStoresItsOwnNumberAndPaymentsInItsTables) {
    const DocumentosCompras d(documentos::NotasCompra);
    Documento p = compra(25, 3, {linea("A1", 1, 10)}, documentos::NotasCompra);
    p.vencimientos = plan_pagos_compra(3, QDate(2025, 1, 10), 7, *lee_importe(u"12,10"), "Pagos de Notas de Compra");
    ASSERT_EQ(d.guarda(p, true, false), R::Hecho);
    EXPECT_EQ(valor("SELECT [Su Nota] FROM [Cabecera Notas de Compra] WHERE [Numero] = 2500003").toString(), "F-118");
    EXPECT_EQ(valor("SELECT count(*) FROM [Pagos de Notas de Compra] WHERE [Factura] = 2500003").toInt(), 2);
    EXPECT_EQ(valor("SELECT [Descripcion] FROM [Pagos de Notas de Compra] WHERE [Orden] = 1").toString(),
              "Pago su Nota nº F-118");
    EXPECT_EQ(valor("SELECT count(*) FROM [Pagos a Proveedores]").toInt(), 0);
}

// A re-save first reverses the lines that are stored and then applies the ones it is given.
// Without the reversal the same purchase would count twice and A1 would end at 30 units instead of
// 20.
TEST_F(Compras, ReSaveTakesBackTheStoredLinesFirst) {
    const DocumentosCompras d(documentos::FacturasCompra);
    Documento p = compra(25, 1, {linea("A1", 10, 8)});
    p.vencimientos = plan_pagos_compra(3, QDate(2025, 1, 10), 7, *lee_importe(u"96,80"), "Pagos a Proveedores");
    ASSERT_EQ(d.guarda(p, true, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 20);
    // Ten units at 5 and ten at 8 are 130 over 20 units.
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), 6.5, 1e-9);

    // Unchanged: the same stock and average, the payments of the first save only.
    ASSERT_EQ(d.guarda(p, false, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 20);
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), 6.5, 1e-9);
    EXPECT_EQ(valor("SELECT count(*) FROM [Pagos a Proveedores]").toInt(), 2);
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Factura de Compra N. 2500001"));

    // The line changed: only the new one counts.
    p.lineas = {linea("A1", 5, 14)};
    // What is taken back is the stored line, 10 at 8, and not the new one. From 10 units at 5,
    // another 5 at 14 make 120 over 15 units, an average of 8.
    ASSERT_EQ(d.guarda(p, false, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 15);
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), (10 * 5 + 5 * 14) / 15.0, 1e-9);

    // Header only: lines, stock and prices stay.
    p.observaciones = "Observado";
    // The lines are emptied on purpose: with the header-only flag the save must not take this as a
    // document that has lost its lines.
    p.lineas = {};
    ASSERT_EQ(d.guarda(p, false, true), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 15);
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Compra]").toInt(), 1);
    EXPECT_EQ(valor("SELECT [Observaciones] FROM [Cabecera Facturas de Compra]").toString(), "Observado");

    // A document deleted meanwhile is not made again by a re-save.
    ASSERT_EQ(d.elimina(2500001, true), R::Hecho);
    EXPECT_EQ(d.guarda(p, false, false), R::NoEncontrado);
}

// The invoice is stored in currency 1 and the document saved over it does not ask for that
// currency. The stored one has to win, or amounts kept in one currency would be read as another.
TEST_F(Compras, AStoredDocumentKeepsItsCurrency) {
    documento("Facturas de Compra", 2500002, {{"Proveedor", 7}, {"Moneda", 1}, {"Fecha", QDate(2025, 1, 2)}}, {});
    ASSERT_EQ(DocumentosCompras(documentos::FacturasCompra).guarda(compra(25, 2, {}), false, false), R::Hecho);
    EXPECT_EQ(valor("SELECT [Moneda] FROM [Cabecera Facturas de Compra] WHERE [Numero] = 2500002").toInt(), 1);
}

// A new document kept in the other currency (one made from an order kept in it) plans and stores
// its payments in that currency, marked so, as its receipts would be: 1.000 pts and 21 % make
// 1.210 pts, paid 605 and 605, never its 7,27 € marked as euros; the same way round in a peseta
// company.
TEST_F(Compras, ANewDocumentInTheOtherCurrencyPlansAndStoresItsPaymentsInIt) {
    struct Caso {
        qint16 principal, moneda;
        double precio;
        QString pagos;
    };
    // In the second case 10,01 plus 21 % is 12,1121, which rounds to 12,11. Half of that is 6,055,
    // so the first payment is 6,06 and the second takes the remaining 6,05.
    for (const Caso& c : {Caso{2, 1, 1000, "605|605"}, Caso{1, 2, 10.01, "6.06|6.05"}}) {
        SCOPED_TRACE(c.pagos.toStdString());
        // Both cases save number 2500001 as new, so the first one's document and payments have to
        // go before the second starts.
        bd().Execute("DELETE FROM [Pagos a Proveedores]");
        bd().Execute("DELETE FROM [Lineas Facturas de Compra]");
        bd().Execute("DELETE FROM [Cabecera Facturas de Compra]");
        EstadoPrograma& e = estado();
        e.MonedaPrincipal = c.principal;
        e.DecPesetas = 0;
        e.DecEuros = 2;
        Documento p = compra(25, 1, {linea("A1", 1, c.precio, 0)});
        p.moneda = c.moneda;
        // `vencimientos` stays empty: this flag has the save itself plan the payments, once it
        // knows the document's currency and total.
        p.planificar_vencimientos = true;
        ASSERT_EQ(DocumentosCompras(documentos::FacturasCompra).guarda(p, true, false), R::Hecho);
        // The format %g drops trailing zeros, so 605 reads as "605", and the inner ORDER BY fixes
        // the order in which the payments are joined.
        EXPECT_EQ(valor("SELECT group_concat(printf('%g', [Importe]), '|') FROM (SELECT [Importe] FROM "
                        "[Pagos a Proveedores] WHERE [Factura] = 2500001 ORDER BY [Orden])")
                      .toString(),
                  c.pagos);
        // Two different currencies would be joined as "1,2", which toInt turns into 0, so this
        // also proves that both payments carry the same mark.
        EXPECT_EQ(valor("SELECT group_concat(DISTINCT [Moneda]) FROM [Pagos a Proveedores]").toInt(), c.moneda);
    }
}

// Ten units at 5, ten at 8 and ten at 14 are 270 over 30 units, an average of 9. The delete takes
// out 20 units worth 220 and leaves 50 over 10, the 5 it began with.
TEST_F(Compras, DeleteUndoesTheSave) {
    // The last price of 5 has no stored purchase behind it. That is why the delete ends at 0 and
    // not at 5: the price is looked up among the purchases left, not remembered.
    articulo("B", 10, 5, {{"Ultimo Precio Compra", 5.0}});
    const DocumentosCompras d(documentos::FacturasCompra);
    ASSERT_EQ(d.guarda(compra(25, 1, {linea("B", 10, 8), linea("B", 10, 14)}), true, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Stock"), 30);
    EXPECT_NEAR(articulo_campo("B", "Precio Medio Compra"), 9, 1e-9);
    // Both lines are of the same invoice, and the later one gives the last price.
    EXPECT_NEAR(articulo_campo("B", "Ultimo Precio Compra"), 14, 1e-9);

    ASSERT_EQ(d.elimina(2500001, true), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Stock"), 10);
    EXPECT_NEAR(articulo_campo("B", "Precio Medio Compra"), 5, 1e-9);
    // No purchase of it is left.
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Ultimo Precio Compra"), 0);
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas de Compra]").toInt(), 0);
    EXPECT_TRUE(valor("SELECT 1 FROM [Cabecera Facturas de Compra]").isNull());
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura de Compra N. 2500001"));
    EXPECT_EQ(d.elimina(2500001, true), R::NoEncontrado);
}

// The three older documents are written straight into the tables and leave B's stock at 0. Only
// the invoice saved with `guarda` moves it, 3 units in and the same 3 out again.
TEST_F(Compras, DeleteFindsTheLastPriceAmongThePurchasesLeftAndZeroesTheAverageOfNoStock) {
    articulo("B", 0, 0);
    documento("Facturas de Compra", 2400001, {{"Proveedor", 7}, {"Fecha", QDate(2024, 5, 1)}}, {{"B", 1, 7}});
    documento("Albaranes de Compra", 2400002, {{"Proveedor", 7}, {"Fecha", QDate(2024, 5, 1)}}, {{"B", 1, 6}});
    documento("Albaranes de Compra", 2400003, {{"Proveedor", 7}, {"Fecha", QDate(2024, 4, 1)}}, {{"B", 1, 5}});
    const DocumentosCompras d(documentos::FacturasCompra);
    ASSERT_EQ(d.guarda(compra(25, 1, {linea("B", 3, 9)}), true, false), R::Hecho);
    ASSERT_EQ(d.elimina(2500001, false), R::Hecho);
    // The invoice of the latest date; a delivery note of that same date does not replace it.
    EXPECT_NEAR(articulo_campo("B", "Ultimo Precio Compra"), 7, 1e-9);
    // A delivery note strictly later does.
    documento("Albaranes de Compra", 2400004, {{"Proveedor", 7}, {"Fecha", QDate(2024, 5, 2)}}, {{"B", 1, 6.5}});
    // No save or delete has run since the later note was added, so the recalculation is called by
    // itself for the articles listed.
    recalcula_ultimo_precio_compra(bd(), {"B"});
    EXPECT_NEAR(articulo_campo("B", "Ultimo Precio Compra"), 6.5, 1e-9);
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Stock"), 0);
    // With no units left there is nothing to divide by: the average becomes 0 instead of staying
    // at 9.
    EXPECT_DOUBLE_EQ(articulo_campo("B", "Precio Medio Compra"), 0);
}

// An invoice and a rectifying invoice share the number 2400012 here and keep their payments in the
// same table. A delete that went by the number alone would touch both.
TEST_F(Compras, DeleteReleasesNotesAndKeepsOtherDocumentsPayments) {
    documento("Albaranes de Compra", 2400045, {{"Proveedor", 7}, {"Facturado", true}, {"Documento", "En Facturas de Compra nº 2400012"}},
              {{"A1", 2, 3}});
    documento("Facturas de Compra", 2400012, {{"Proveedor", 7}, {"Fecha", QDate(2024, 2, 3)}},
              {{"ALBARAN2400045", 0, 0}, {"A1", 1, 4}});
    documento("Facturas Rectificativas de Compra", 2400012, {{"Proveedor", 7}, {"Fecha", QDate(2024, 2, 3)}}, {});
    fila("Pagos a Proveedores", {{"Numero", 1}, {"Factura", 2400012}, {"Importe", 10.0}, {"Rectificativa", false}});
    // Inserted without a value for [Rectificativa]: it has to count as the invoice's own, just
    // like the payment marked false.
    fila("Pagos a Proveedores", {{"Numero", 2}, {"Factura", 2400012}, {"Importe", 20.0}, {"Estado", "Pagado"}});
    fila("Pagos a Proveedores", {{"Numero", 3}, {"Factura", 2400012}, {"Importe", 5.0}, {"Rectificativa", true}});
    const DocumentosCompras d(documentos::FacturasCompra);

    // Kept: they point at no document afterwards; the rectifying invoice's stays.
    ASSERT_EQ(d.elimina(2400012, false), R::Hecho);
    // Kept payments end with [Factura] at 0, so a later invoice that reuses the number does not
    // inherit them. Payment 3 still points at the rectifying invoice.
    EXPECT_EQ(valor("SELECT group_concat([Numero] || ':' || [Factura]) FROM (SELECT * FROM [Pagos a Proveedores] ORDER BY 1)").toString(),
              "1:0,2:0,3:2400012");
    // The note has to be free to be invoiced again, so its mark and the text naming the invoice
    // are both cleared.
    EXPECT_FALSE(valor("SELECT [Facturado] FROM [Cabecera Albaranes de Compra] WHERE [Numero] = 2400045").toBool());
    EXPECT_EQ(valor("SELECT [Documento] FROM [Cabecera Albaranes de Compra] WHERE [Numero] = 2400045").toString(), "");
    // Only the invoice's own line gave stock back; the note's stock is the note's.
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 9);

    // Deleted: paid ones too, and again only this kind's.
    documento("Facturas de Compra", 2400013, {{"Proveedor", 7}}, {});
    fila("Pagos a Proveedores", {{"Numero", 4}, {"Factura", 2400013}, {"Estado", "Pagado"}});
    fila("Pagos a Proveedores", {{"Numero", 5}, {"Factura", 2400013}, {"Rectificativa", true}});
    ASSERT_EQ(d.elimina(2400013, true), R::Hecho);
    EXPECT_EQ(valor("SELECT group_concat([Numero]) FROM (SELECT * FROM [Pagos a Proveedores] ORDER BY 1)").toString(),
              "1,2,3,5");
}

// With the setting on, a quantity is multiplied by the article's weight: 4 units of P at 2,5 come
// in as 10. X and the reference to a delivery note show the lines that move no stock.
TEST_F(Compras, StockInByWeightAndWhatMovesNothing) {
    opcion("ConversionPeso", "Si");
    articulo("P", 0, 0, {{"Peso", 2.5}});
    articulo("X", 0, 0, {{"No Actualizar Stock", true}});
    // This note has one P of its own. The stock of 10 found below, and not 12,5, shows that its
    // reference line brings nothing in.
    documento("Albaranes de Compra", 2400045, {{"Proveedor", 7}}, {{"P", 1, 1}});
    LineaCompra conlote = linea("P", 4, 10);
    conlote.lote = "L1";
    const DocumentosCompras d(documentos::FacturasCompra);
    Documento p = compra(25, 1,
                         {conlote, linea("X", 3, 2), linea("ALBARAN2400045", 0, 0)});
    ASSERT_EQ(d.guarda(p, true, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("P", "Stock"), 10);
    EXPECT_DOUBLE_EQ(valor("SELECT [Cantidad] FROM [Articulos por Lotes] WHERE [Articulo] = 'P' AND [Lote] = 'L1'").toDouble(), 10);
    EXPECT_DOUBLE_EQ(articulo_campo("X", "Stock"), 0);
    // An article whose stock does not move still takes the price, but no average.
    EXPECT_NEAR(articulo_campo("X", "Ultimo Precio Compra"), 2, 1e-9);
    EXPECT_DOUBLE_EQ(articulo_campo("X", "Precio Medio Compra"), 0);

    // The take-back has to use the weight too: removing 4 and adding 10 would leave 16.
    ASSERT_EQ(d.guarda(p, false, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("P", "Stock"), 10);
    EXPECT_DOUBLE_EQ(valor("SELECT [Cantidad] FROM [Articulos por Lotes] WHERE [Lote] = 'L1'").toDouble(), 10);

    // The weight gives back what it brought in.
    ASSERT_EQ(d.elimina(2500001, true), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("P", "Stock"), 0);
    EXPECT_TRUE(valor("SELECT [Cantidad] FROM [Articulos por Lotes] WHERE [Lote] = 'L1'").isNull());

    // Without the setting the weight is not a factor.
    opcion("ConversionPeso", "No");
    ASSERT_EQ(d.guarda(compra(25, 2, {linea("P", 4, 10)}), true, false), R::Hecho);
    EXPECT_DOUBLE_EQ(articulo_campo("P", "Stock"), 4);
}

// With the same class on both sides `convierte` makes a duplicate; with the rectifying class as
// target it makes a rectifying invoice. Either way the new number is checked in the target's own
// table.
TEST_F(Compras, DuplicateAndRectifyingCopyThroughTheService) {
    const DocumentosCompras d(documentos::FacturasCompra);
    const ClaseDocumento& fc = ServicioDocumentos::clase(documentos::FacturasCompra);
    const ClaseDocumento& rc = ServicioDocumentos::clase(documentos::RectificativasCompra);
    ASSERT_EQ(d.guarda(compra(25, 1, {linea("A1", 10, 8)}), true, false), R::Hecho);
    const double medio = articulo_campo("A1", "Precio Medio Compra");

    ResultadoDocumento r = ServicioDocumentos::convierte(bd(), fc, 2500001, fc, 2500002);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.numero, 2500002);
    // The copy takes its stock and price in as a save does, gets the payments of its method, and
    // deleting it gives them back.
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 30);
    // The source was saved without payments, so these two were planned for the copy and not copied
    // from it.
    EXPECT_EQ(valor("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2500002").toInt(), 2);
    // The copy had raised the average to 7, as 20 units at 6,50 and 10 at 8 are 210 over 30.
    // Taking 80 and 10 units out again gives 130 over 20.
    ASSERT_TRUE(ServicioDocumentos::elimina(bd(), escritor_compras(), fc, 2500002).ok());
    EXPECT_DOUBLE_EQ(articulo_campo("A1", "Stock"), 20);
    EXPECT_NEAR(articulo_campo("A1", "Precio Medio Compra"), medio, 1e-9);

    const QString antes = foto();
    r = ServicioDocumentos::convierte(bd(), fc, 2500001, fc, 2500001);
    EXPECT_EQ(r.estado, ResultadoDocumento::Estado::NumeroExiste);
    // The refusal also proposes the next free number. It is 2500002 again, since the copy that
    // held it has been deleted.
    EXPECT_EQ(r.siguiente, 2500002);
    EXPECT_EQ(ServicioDocumentos::convierte(bd(), fc, 2599999, fc, 2500003).estado, ResultadoDocumento::Estado::NoEncontrado);
    EXPECT_EQ(foto(), antes);

    EXPECT_EQ(DocumentosCompras::serie_rectificativa(), "13");
    ASSERT_TRUE(ServicioDocumentos::convierte(bd(), fc, 2500001, rc, 1300001).ok());
    EXPECT_FALSE(valor("SELECT 1 FROM [Cabecera Facturas Rectificativas de Compra] WHERE [Numero] = 1300001").isNull());
    EXPECT_EQ(ServicioDocumentos::convierte(bd(), fc, 2500001, rc, 1300001).estado, ResultadoDocumento::Estado::NumeroExiste);
}

// A stored document read through the service and saved again keeps what no purchase form shows:
// its currency, where it went and the order it was received from.
TEST_F(Compras, AReSaveKeepsWhatTheFormDoesNotShow) {
    const ClaseDocumento& ac = ServicioDocumentos::clase(documentos::AlbaranesCompra);
    documento("Albaranes de Compra", 2400001,
              {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}, {"Moneda", 1}, {"Su Albaran", "S-9"},
               {"Documento", "En Facturas de Venta nº 2400005"}, {"Pedido Recibido", 2400009}},
              {{"A1", 1, 2}});
    std::optional<Documento> d = ServicioDocumentos::carga(bd(), ac, 2400001);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->su_numero, "S-9");
    EXPECT_EQ(d->moneda, 1);
    EXPECT_EQ(d->pedido_recibido, 2400009);
    d->observaciones = "Revisado";
    ASSERT_TRUE(ServicioDocumentos::guarda(bd(), escritor_compras(), *d, false).ok());
    // In SQLite a chain of || with one NULL in it is NULL as a whole, so losing any of these
    // columns fails the comparison.
    EXPECT_EQ(valor("SELECT [Observaciones] || '|' || [Moneda] || '|' || [Documento] || '|' || [Pedido Recibido] || '|' || "
                    "[Su Albaran] FROM [Cabecera Albaranes de Compra] WHERE [Numero] = 2400001")
                  .toString(),
              "Revisado|1|En Facturas de Venta nº 2400005|2400009|S-9");
    // A document of another kind is refused before anything is written.
    const QString antes = foto();
    EXPECT_THROW(DocumentosCompras(documentos::FacturasCompra).guarda(*d, false, false), ErrorTarnex);
    EXPECT_EQ(foto(), antes);
}

// Five different rates fit in a document, and 0 % takes a place like the others: 21, 10, 4, 0 and
// 5 fill them, and 7,5 would be the sixth.
TEST_F(Compras, ASixthTaxRateIsRefused) {
    const DocumentosCompras d(documentos::FacturasCompra);
    std::vector<LineaCompra> lineas;
    for (double iva : {21.0, 10.0, 4.0, 0.0, 5.0}) lineas.push_back(linea("A1", 1, 1, 0, iva));
    ASSERT_EQ(d.guarda(compra(25, 1, lineas), true, false), R::Hecho);
    lineas.push_back(linea("A1", 1, 1, 0, 7.5));
    const QString antes = foto();
    // Number 2 is free, so the rate alone causes the refusal. It comes back as a result and not as
    // an exception.
    EXPECT_EQ(d.guarda(compra(25, 2, lineas), true, false), R::SextoTipoIva);
    EXPECT_EQ(foto(), antes);
}

// One good invoice is saved first, with a lot, a delivery note and payments, so that each failing
// operation has something in every area to disturb. A single snapshot is then compared after all
// of them.
TEST_F(Compras, AFailureChangesNoTable) {
    auto usuarios = crea_usuarios();
    inserta_usuario(*usuarios, "ANA", {"C82"});
    estado().UsuarioActual = "ANA";
    documento("Albaranes de Compra", 2400045, {{"Proveedor", 7}, {"Facturado", true}}, {{"A1", 2, 3}});
    DocumentosCompras d(documentos::FacturasCompra);
    LineaCompra l = linea("A1", 4, 10, 10);
    l.lote = "L1";
    Documento p = compra(25, 1, {l, linea("ALBARAN2400045", 0, 0)});
    p.vencimientos = plan_pagos_compra(3, QDate(2025, 1, 10), 7, *lee_importe(u"43,56"), "Pagos a Proveedores");
    ASSERT_EQ(d.guarda(p, true, false), R::Hecho);

    // From here on each save or delete of `d` throws. It is set after the first save, which has to
    // succeed.
    d.fija_fallo_prueba([] { throw ErrorTarnex(3000, QStringLiteral("Fallo de prueba")); });
    const QString antes = foto();
    const QString log = ultima_linea_log();
    Documento otra = compra(25, 2, {linea("A1", 1, 20)});
    otra.vencimientos = p.vencimientos;
    EXPECT_THROW(d.guarda(otra, true, false), ErrorTarnex);
    // Another quantity and price, so that a half-done re-save would show in the stock and the
    // average.
    p.lineas = {linea("A1", 7, 30)};
    EXPECT_THROW(d.guarda(p, false, false), ErrorTarnex);
    EXPECT_THROW(d.guarda(p, false, true), ErrorTarnex);
    EXPECT_THROW(d.elimina(2500001, true), ErrorTarnex);
    // A copy that fails half-way leaves nothing either.
    for (const char* t : {"Lineas Facturas de Compra", "Lineas Facturas Rectificativas de Compra"})
        bd().Execute(QStringLiteral("CREATE TRIGGER [falla %1] BEFORE INSERT ON [%1] BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                         .arg(QString::fromLatin1(t)));
    const ClaseDocumento& fc = ServicioDocumentos::clase(documentos::FacturasCompra);
    // RAISE(ABORT) undoes only the failing insert and leaves the transaction open, so what the
    // copy wrote before its lines disappears only if the copy rolls back as a whole.
    EXPECT_ANY_THROW(ServicioDocumentos::convierte(bd(), fc, 2500001, fc, 2500003));
    EXPECT_ANY_THROW(ServicioDocumentos::convierte(bd(), fc, 2500001,
                                                   ServicioDocumentos::clase(documentos::RectificativasCompra), 1300001));
    EXPECT_EQ(foto(), antes);
    // Nothing failed is logged.
    EXPECT_EQ(ultima_linea_log(), log);
}

// A stored invoice holds one reference line per delivery note, and reading it opens each one into
// rows for display. Here 3 stored lines become 7 rows: the invoice's own, a title, the note's
// three lines, its discount, and a row for the note that is missing.
TEST_F(Compras, ShowingOpensOutDeliveryNotes) {
    documento("Albaranes de Compra", 1300045, {{"Proveedor", 7}, {"Fecha", QDate(2013, 2, 1)}, {"Descuento PP", 5.0}},
              {{"A1", 1, 10, 0, 21}, {"A1", 2, 10, 0, 21}, {"A1", 3, 10, 0, 21}});
    documento("Facturas de Compra", 1300001, {{"Proveedor", 7}, {"Fecha", QDate(2013, 3, 1)}},
              {{"A1", 1, 4}, {"ALBARAN1300045", 0, 0}, {"ALBARAN1300099", 0, 0}});
    const auto d = DocumentosCompras(documentos::FacturasCompra).lee(bd(), 1300001);
    ASSERT_TRUE(d);
    using C = FilaCompraMostrada::Clase;
    ASSERT_EQ(d->filas.size(), 7u);
    EXPECT_EQ(d->filas[0].clase, C::Linea);
    // 0 marks a row of the invoice itself; rows opened from a note carry that note's number.
    EXPECT_EQ(d->filas[0].albaran, 0);
    EXPECT_EQ(d->filas[1].clase, C::TituloAlbaran);
    EXPECT_EQ(d->filas[1].texto, "Albarán nº 13/00045 del 01-02-2013");
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(d->filas[i].clase, C::Linea);
        EXPECT_EQ(d->filas[i].albaran, 1300045);
        // The note's quantities are 1, 2 and 3, so row i must show i - 1: this checks the order
        // too.
        EXPECT_DOUBLE_EQ(d->filas[i].linea.cantidad, i - 1);
    }
    EXPECT_EQ(d->filas[5].clase, C::DescuentoPP);
    // The base is the note's own lines, 10 + 20 + 30 = 60, and 5 % of it is 3,00. The quantity of
    // -1 makes the row subtract.
    EXPECT_EQ(d->filas[5].texto.toStdString(), "Dto. PP: 5,00% s/ 60,00000");
    EXPECT_EQ(d->filas[5].precio.toStdString(), "3,00");
    EXPECT_DOUBLE_EQ(d->filas[5].linea.cantidad, -1);
    // A note that is gone leaves an empty row.
    EXPECT_EQ(d->filas[6].clase, C::AlbaranVacio);
    // Saving what is shown stores one reference line per note, where it stood.
    EXPECT_EQ(d->documento.lineas.size(), 3u);
    // Folding the rows back must give exactly the stored lines, the missing note's reference
    // included; otherwise opening and saving an invoice would change it.
    EXPECT_EQ(lineas_a_guardar(d->filas), d->documento.lineas);
    EXPECT_TRUE(DocumentosCompras(documentos::FacturasCompra).con_albaranes(1300001));
}

}  // namespace
}  // namespace tarnex::pruebas
