/*
 * Builds a small company in the database and compares the text campo_calculado returns for a
 * table, a key and a field name with amounts worked out by hand. The fixture writes the same
 * linked rows before each test, so one receipt or invoice feeds the figures of its client, zone,
 * work, agent and cash box at once, and changing a row shifts expectations in several tables. Some
 * tests add rows of their own. The last two also ask the same fields while a MemoriaCalculos is
 * alive, and require the same texts as without it.
 */
#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/MemoriaCalculos.h"

#include <optional>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// A small company: client 1 in zone 5 with works 7, agent 3, employee 4 of job type 6, cash box 2,
// family 8 with articles "A" (material) and "B".
class CamposCalculados : public PruebaDocumentos {
protected:
    void SetUp() override {
        // The base set-up goes first because everything below writes through the helpers and the
        // database the base class provides.
        PruebaDocumentos::SetUp();
        fila("Zonas", {{"Codigo", 5}, {"Nombre", "Norte"}});
        // The zone is reached only through its client: sales documents carry no zone, so the
        // figures of zone 5 are those of client 1.
        fila("Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}, {"Zona", 5}});
        fila("Familias", {{"Codigo", 8}, {"Nombre", "Tornillería"}});
        // Stock 25 at 12 per package makes 2 whole packages, and the weight is counted per
        // package: 2 x 3 = 6, not 25 x 3. The initial stock at sale price is 10 x 4 = 40.
        fila("Articulos", {{"Referencia", "A"}, {"Familia", 8}, {"Tipo Articulo", "Material"},
                           {"Stock", 25}, {"Unidades Bulto", 12}, {"Peso", 3},
                           {"Precio Medio Compra", 2}, {"Stock Inicial", 10}, {"PVP 1", 4},
                           {"Ultimo Precio Compra", 1.5}});
        fila("Articulos", {{"Referencia", "B"}, {"Familia", 8}});
        // Documents and movements from here on share one transaction, which confirma() keeps at
        // the end of the set-up.
        Transaccion tr(bd());
        // Invoices 100 and 50 (no tax) of client 1, agent 3, work 7; a note of 10.
        documento("Facturas de Venta", 1,
                  V{{"Cliente", 1}, {"Representante", 3}, {"Obra", 7}, {"Fecha", QDate(2026, 1, 10)},
                    {"Comision", 10}, {"Aplicar Comision", "Total"}},
                  {{"A", 10, 10, 0, 0, 0, V{{"Coste", 4}}}});
        // The values of a line are article, quantity, price, discount, VAT and surcharge. The
        // second line names delivery note 9 instead of an article: it adds 1 to the total quantity
        // (5 + 1 = 6) and nothing to the 50 of the invoice, but it brings in the cost of the note.
        documento("Facturas de Venta", 2,
                  V{{"Cliente", 1}, {"Representante", 3}, {"Obra", 7}, {"Fecha", QDate(2026, 3, 2)}},
                  {{"B", 5, 10, 0, 0, 0, V{{"Coste", 1}}}, {"ALBARA9", 1, 0, 0, 0, 0}});
        // Sold at price 0 and dated after the invoices, so it supplies the latest sale date of "A"
        // and a last sale price of 0,00. Its 2 units count as sold (10 + 2 = 12) without raising
        // the amount sold. The cost is 2 x 3.333 = 6.666, shown as 6,67.
        documento("Albaranes de Venta", 9, V{{"Fecha", QDate(2026, 3, 3)}},
                  {{"A", 2, 0, 0, 0, 0, V{{"Coste", 3.333}}}});
        // The note adds 10 to the balance of the client and of the zone, yet its unit of "A" is
        // not among the 12 sold.
        documento("Notas de Venta", 1, V{{"Cliente", 1}, {"Fecha", QDate(2026, 2, 1)}},
                  {{"A", 1, 10, 0, 0, 0}});
        // The work is given on the line, not on the header, and the purchase must still reach work
        // 7: 4 x 2.5 plus 21 % is 12.10.
        documento("Facturas de Compra", 1, V{{"Proveedor", 2}, {"Fecha", QDate(2026, 1, 5)}},
                  {{"A", 4, 2.5, 0, 21, 0, V{{"Obra", 7}}}});
        // The only paid receipt of the fixture. Its 30 counts as collected for the invoice, the
        // client, the work and the cash box, so its state, box and work all matter to the expected
        // balances.
        fila("Recibos de Clientes", {{"Numero", 11}, {"Factura", 1}, {"Cliente", 1}, {"Importe", 30},
                                     {"Moneda", 2}, {"Estado", "Pagado"}, {"Caja", 2}, {"Obra", 7},
                                     {"Vencimiento", QDate(2026, 2, 10)}});
        // Pending, so it is left out of collected amounts, receipt counts and the cash balance. It
        // is still listed as the second receipt of invoice 1, since it falls due after number 11.
        fila("Recibos de Clientes", {{"Numero", 12}, {"Factura", 1}, {"Cliente", 1}, {"Importe", 20},
                                     {"Moneda", 1}, {"Estado", "Pendiente"}, {"Caja", 2},
                                     {"Vencimiento", QDate(2026, 3, 10)}});
        fila("Pagos a Representantes", {{"Numero Pago", 1}, {"Representante", 3}, {"Importe", 4},
                                        {"Moneda", 2}, {"Estado", "Pagado"}, {"Caja", 2}});
        fila("Partes de Trabajo", {{"Numero Parte", 1}, {"Empleado", 4}, {"Tipo de Trabajo", 6}, {"Obra", 7},
                                   {"Fecha", QDate(2026, 1, 2)}, {"Horas", 2.5}, {"Precio", 10}, {"Moneda", 2}});
        // The price is rounded to cents before it is multiplied: 12.346 becomes 12.35, and 2 x
        // 12.35 = 24.70. Rounding only the product would give 24.69. With the 25.00 of the first
        // report the total is 49.70.
        fila("Partes de Trabajo", {{"Numero Parte", 2}, {"Empleado", 4}, {"Tipo de Trabajo", 6}, {"Obra", 7},
                                   {"Fecha", QDate(2026, 2, 2)}, {"Horas", 2}, {"Precio", 12.346}, {"Moneda", 2}});
        fila("Pagos a Empleados", {{"Numero Pago", 1}, {"Empleado", 4}, {"Importe", 60}, {"Moneda", 2},
                                   {"Estado", "Pagado"}});
        // Pending payments do not lower the balance of the employee: 49.70 - 60 = -10.30, with
        // this 9 ignored.
        fila("Pagos a Empleados", {{"Numero Pago", 2}, {"Empleado", 4}, {"Importe", 9}, {"Moneda", 2},
                                   {"Estado", "Pendiente"}});
        // One peseta is about 0.006 euros and rounds to 0.01, so three separate entries add up to
        // 0.03. Converting their sum of 3 pesetas in one go would give 0.02.
        for (int i = 1; i <= 3; ++i)
            fila("Ingresos", {{"Numero Ingreso", i}, {"Caja", 2}, {"Importe", 1}, {"Moneda", 1}, {"Obra", 7}});
        fila("Gastos", {{"Numero Gasto", 1}, {"Caja", 2}, {"Importe", 5}, {"Moneda", 2}});
        fila("Fabricaciones", {{"Numero Fabricacion", 1}, {"Articulo", "K"}, {"Cantidad", 3}});
        // Making 3 units of "K" with 2 of "A" in each gives the 6 expected as "Stock Obtenido" of
        // "A".
        fila("Articulos Compuestos", {{"Articulo", "K"}, {"Linea", 1}, {"Referencia", "A"}, {"Cantidad", 2}});
        tr.confirma();
    }
};

// The receipts of a rectifying invoice of the same number (paid, and due first) are not the
// invoice's: neither among its receipts nor in what it has collected.
TEST_F(CamposCalculados, AnInvoiceDoesNotCountTheReceiptsOfARectifyingInvoiceOfItsNumber) {
    // Were this receipt counted, it would come first by due date, push number 12 into third place,
    // and leave 30 - 25 = 5 collected and 95 pending.
    fila("Recibos de Clientes", {{"Numero", 15}, {"Factura", 1}, {"Cliente", 1}, {"Importe", -25},
                                 {"Moneda", 2}, {"Estado", "Pagado"}, {"Rectificativa", true},
                                 {"Vencimiento", QDate(2026, 1, 20)}});
    EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", 1, "Numero 1º Recibo"), "11");
    EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", 1, "Numero 3º Recibo"), "");
    EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", 1, "Total Cobrado"), "30,00");
    EXPECT_EQ(campo_calculado("Cabecera Facturas de Venta", 1, "Pendiente Cobro"), "70,00");
}

// One question and its expected text. The key is a QVariant because cases use whole numbers, text
// and a fraction. The texts are UTF-8 and follow the printed format, with a decimal comma and
// day-month-year dates.
struct Caso {
    const char* tabla;
    QVariant clave;
    const char* campo;
    const char* esperado;
};

// Names must match to the letter: another case, a trailing space or "No" for "Nº" gives an empty
// text, as does a field the table does not offer. That differs from an owner without movements,
// whose counts are "0" and amounts "0,00", while its dates are empty.
TEST_F(CamposCalculados, EveryBlockAnswersByExactName) {
    // The balances combine several fixture rows. Client 1: 100 + 50 + 10 - 30 = 130. Agent 3: 10 %
    // of 100 less the 4 paid = 6. Work 7: 150 - 12.10 - 49.70 = 88.20, and its treasury balance 30
    // + 0.03 = 30.03. Cash box 2: 30 + 0.03 - 4 - 5 = 21.03.
    const Caso casos[] = {
        // Document headers
        {"Cabecera Facturas de Venta", 1, "Coste", "40,00"},
        {"Cabecera Facturas de Venta", 2, "Coste", "11,67"},  // 5 + the note's 6,666 rounded
        {"Cabecera Facturas de Venta", 1, "Beneficio", "60,00"},
        {"Cabecera Facturas de Venta", 1, "Total Cobrado", "30,00"},
        {"Cabecera Facturas de Venta", 1, "Pendiente Cobro", "70,00"},
        {"Cabecera Facturas de Venta", 2, "Total Cantidad", "6,00"},
        {"Cabecera Facturas de Venta", 1, "Numero 1º Recibo", "11"},
        {"Cabecera Facturas de Venta", 1, "Vencimiento 2º Recibo", "10-03-2026"},
        {"Cabecera Facturas de Venta", 1, "Numero 3º Recibo", ""},
        {"Cabecera Facturas de Venta", 1, "Importe 2º Recibo", "20"},
        {"Cabecera Facturas de Venta", 1, "Total cobrado", ""},
        {"Cabecera Albaranes de Venta", 9, "Coste", "6,67"},
        {"Cabecera Facturas de Compra", 1, "Coste", ""},
        {"Cabecera Facturas de Compra", 1, "Pendiente Pago", "12,10"},
        {"Cabecera Facturas Rectificativas de Venta", 1, "Coste", ""},
        {"Cosas", 1, "Coste", ""},
        // Clients, suppliers, agents
        {"Clientes", 1, "Saldo Actual", "130,00"},
        {"Clientes", 1, "Saldo actual", ""},
        {"Clientes", 1, "Nº Total Facturas", "2"},
        {"Clientes", 1, "Nº Total Recibos", "1"},
        {"Clientes", 1, "Fecha Ultima Factura", "02-03-2026"},
        {"Clientes", 1, "Importe Primera Factura", "100,00"},
        {"Clientes", 1, "Nº Total Pagos", ""},
        {"Clientes", 99, "Fecha Ultima Factura", ""},
        {"Clientes", 99, "Importe Total Facturas", "0,00"},
        {"Proveedores", 2, "Saldo Actual", "12,10"},
        {"Proveedores", 2, "Nº Total Recibos", ""},
        {"Representantes", 3, "Importe Comisiones Facturas", "10,00"},
        {"Representantes", 3, "Saldo Actual", "6,00"},
        {"Representantes", 3, "Comision Ultima Factura", "0,00"},
        {"Representantes", 3, "Fecha Primera Factura", ""},
        // Zones, works
        {"Zonas", 5, "Saldo Actual", "130,00"},
        {"Zonas", 5, "Nº Total Notas", "1"},
        {"Zonas", 6, "Nº Total Facturas", "0"},
        {"Zonas", 5, "Importe Total Facturas Venta", ""},
        {"Obras", 7, "Importe Total Facturas Venta", "150,00"},
        {"Obras", 7, "Importe Total Facturas Compra", "12,10"},
        {"Obras", 7, "Total Horas Partes Trabajo", "4,5"},
        {"Obras", 7, "Importe Total Partes Trabajo", "49,70"},
        {"Obras", 7, "Saldo Actual", "88,20"},
        {"Obras", 7, "Saldo Tesoreria", "30,03"},
        {"Obras", 7, "Nº Total Facturas Compra", ""},
        // Families, articles
        {"Familias", 8, "Stock Vendido", "17,00"},
        {"Familias", 8, "Importe Vendido", "150,00"},
        {"Familias", 8, "Fecha Ultima Venta", "03-03-2026"},
        {"Familias", 8, "Saldo Actual", "150,00"},
        {"Familias", 8, "Importe Total Ventas", ""},
        {"Articulos", "A", "Stock Vendido", "12,00"},
        {"Articulos", "A", "Stock Cajas", "2,00"},
        {"Articulos", "A", "Peso Total", "6,00"},
        {"Articulos", "A", "Ultimo Precio Venta", "0,00"},
        {"Articulos", "A", "Fecha Ultima Compra", "05-01-2026"},
        {"Articulos", "A", "Stock Obtenido", "6,00"},
        {"Articulos", "A", "Valor Venta Stock Inicial", "40,00"},
        {"Articulos", "A", "Importe Vendido", ""},
        {"Articulos", "Z", "Fecha Ultima Venta", ""},
        // Employees, job types, cash boxes
        {"Empleados", 4, "Nº Total P. Trabajo", "2"},
        {"Empleados", 4, "Importe Total P. Trabajo", "49,70"},
        {"Empleados", 4, "Saldo Actual", "-10,30"},
        {"Empleados", 4, "Importe Ultimo P. Trabajo", "24,70"},
        {"Empleados", 9, "Importe Ultimo P. Trabajo", ""},
        {"Tipos de Trabajos", 6, "Fecha Primer P. Trabajo", "02-01-2026"},
        {"Tipos de Trabajos", 6, "Saldo Actual", ""},
        {"Cajas", 2, "Importe Total Ingresos", "0,03"},
        {"Cajas", 2, "Nº Total Recibos", "1"},
        {"Cajas", 2, "Saldo Actual", "21,03"},
        {"Cajas", 2, "Nº Total Recibos ", ""},
        {"Cajas", 2, "No Total Recibos", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(campo_calculado(c.tabla, c.clave, c.campo), QString::fromUtf8(c.esperado))
            << c.tabla << " / " << c.campo;
}

TEST_F(CamposCalculados, CountsAreGroupedAndEachMovementRoundedBeforeItIsAdded) {
    Transaccion tr(bd());
    // Numbers start at 100 to stay clear of the receipts of the fixture. These 1233 and the paid
    // receipt number 11 make 1234, enough to need the thousands separator.
    for (int i = 100; i < 100 + 1233; ++i)
        fila("Recibos de Clientes", {{"Numero", i}, {"Caja", 2}, {"Importe", 0}, {"Moneda", 2},
                                     {"Estado", "Pagado"}});
    tr.confirma();
    EXPECT_EQ(campo_calculado("Cajas", 2, "Nº Total Recibos"), "1.234");
    EXPECT_EQ(campo_calculado("Cajas", 3, "Nº Total Recibos"), "0");
    EXPECT_EQ(campo_calculado("Cajas", 3, "Saldo Actual"), "0,00");
}

// A listing keeps each source's rows per owner from one scan: the answers are those of the
// queries, also for keys the scan cannot group (text, a fraction) and owners with nothing.
TEST_F(CamposCalculados, AListingsKeptRowsGiveTheSameAnswers) {
    {
        // A second client in its own zone, so that rows kept for one owner cannot pass unnoticed
        // as those of another. It owes 3 x 7 = 21 less the 5 paid, that is 16; the pending 2 does
        // not count.
        Transaccion tr(bd());
        fila("Zonas", {{"Codigo", 6}, {"Nombre", "Sur"}});
        fila("Clientes", {{"Codigo", 2}, {"Razon Social", "Dos"}, {"Zona", 6}});
        documento("Facturas de Venta", 3, V{{"Cliente", 2}, {"Fecha", QDate(2026, 1, 20)}}, {{"B", 3, 7, 0, 0, 0}});
        fila("Recibos de Clientes", {{"Numero", 13}, {"Factura", 3}, {"Cliente", 2}, {"Importe", 5},
                                     {"Moneda", 2}, {"Estado", "Pagado"}});
        fila("Recibos de Clientes", {{"Numero", 14}, {"Factura", 3}, {"Cliente", 2}, {"Importe", 2},
                                     {"Moneda", 2}, {"Estado", "Pendiente"}});
        tr.confirma();
    }
    const Caso casos[] = {
        {"Clientes", 1, "Saldo Actual", "130,00"},
        {"Clientes", 2, "Saldo Actual", "16,00"},
        {"Clientes", 2, "Nº Total Recibos", "1"},
        {"Clientes", QStringLiteral("2"), "Saldo Actual", "16,00"},
        {"Clientes", 2.5, "Nº Total Facturas", "0"},
        {"Clientes", 99, "Importe Total Facturas", "0,00"},
        {"Proveedores", 2, "Saldo Actual", "12,10"},
        {"Representantes", 3, "Saldo Actual", "6,00"},
        {"Zonas", 5, "Saldo Actual", "130,00"},
        {"Zonas", 5, "Nº Total Facturas", "2"},
        {"Zonas", 6, "Nº Total Facturas", "1"},
        {"Zonas", 6, "Importe Ultima Factura", "21,00"},
        {"Obras", 7, "Saldo Actual", "88,20"},
        {"Empleados", 4, "Saldo Actual", "-10,30"},
        {"Cajas", 2, "Saldo Actual", "21,03"},
        // The first and last invoice of each owner, asked again after the other owner's.
        {"Clientes", 1, "Fecha Ultima Factura", "02-03-2026"},
        {"Clientes", 1, "Importe Ultima Factura", "50,00"},
        {"Clientes", 2, "Fecha Ultima Factura", "20-01-2026"},
        {"Clientes", 2, "Importe Ultima Factura", "21,00"},
        {"Clientes", 1, "Fecha Primera Factura", "10-01-2026"},
        {"Clientes", 1, "Importe Primera Factura", "100,00"},
        {"Clientes", 1, "Importe Ultima Factura", "50,00"},
        {"Clientes", 3, "Fecha Ultima Factura", ""},
        {"Clientes", 1, "Nº Total Facturas", "2"},
        {"Clientes", 1, "Importe Total Facturas", "150,00"},
    };
    // The first pass has no memoria and the second has one for all its cases. campo_calculado is
    // never handed the object: having it alive is what makes the difference, so it is created
    // inside the loop and ends with its pass.
    for (const bool guardadas : {false, true}) {
        std::optional<MemoriaCalculos> memoria;
        if (guardadas) memoria.emplace();
        for (const Caso& c : casos)
            EXPECT_EQ(campo_calculado(c.tabla, c.clave, c.campo), QString::fromUtf8(c.esperado))
                << (guardadas ? "kept: " : "") << c.tabla << " / " << c.clave.toString().toStdString() << " / "
                << c.campo;
    }
}

// A whole listing totals a kind's invoices together once many are asked, and takes each owner's
// first and last from one scan: the texts are those of each field asked alone, with discounts,
// prompt-payment discounts, withholding, expenses, a line naming a delivery note (invoice 2), an
// invoice without lines, dates shared by several invoices and an owner with none.
TEST_F(CamposCalculados, AWholeListingGivesEachFieldAsAskedAlone) {
    {
        Transaccion tr(bd());
        fila("Clientes", {{"Codigo", 2}, {"Razon Social", "Dos"}});
        // Remainders of n vary the data. Invoice 20, for example, goes to client 1 on 7 January
        // with a 5 % prompt-payment discount, 15 % withholding and no expenses; its first line is
        // 1 unit at 22 with 10 % discount, 10 % VAT and 5.2 % surcharge. The dates cover only
        // seven days, so many invoices tie for the first one.
        for (int n = 10; n < 90; ++n)
            documento("Facturas de Venta", n,
                      V{{"Cliente", 1 + n % 2}, {"Fecha", QDate(2026, 1, 1).addDays(n % 7)},
                        {"Descuento PP", n % 3 * 2.5}, {"Retencion", n % 4 == 0 ? 15 : 0}, {"Gastos", n % 5}},
                      {{"A", 1.0 + n % 4, 1.1 * n, n % 3 * 5.0, n % 2 ? 21.0 : 10.0, n % 5 == 0 ? 5.2 : 0.0},
                       {"B", 2, 0.35, 0, 4, 0}});
        // The latest invoice of client 2 is this one without lines, so the last-invoice fields
        // must cope with an empty document.
        documento("Facturas de Venta", 90, V{{"Cliente", 2}, {"Fecha", QDate(2026, 1, 30)}}, {});
        tr.confirma();
    }
    const char* campos[] = {"Nº Total Facturas",      "Importe Total Facturas", "Fecha Ultima Factura",
                            "Importe Ultima Factura", "Fecha Primera Factura",  "Importe Primera Factura",
                            "Saldo Actual"};
    // These answers are taken before the memoria exists; declaring it earlier would leave nothing
    // independent to compare with. Client 3 has no invoices.
    QStringList solos;
    for (int clave : {1, 2, 3})
        for (const char* c : campos) solos << campo_calculado("Clientes", clave, QString::fromUtf8(c));
    // Client 1 has the 40 even numbers from 10 to 88 and the two invoices of the fixture. A fixed
    // figure here keeps two equally wrong or empty sets of answers from passing as equal.
    EXPECT_EQ(solos[0], "42");
    MemoriaCalculos memoria;
    memoria.totales_en_bloque(true);
    // The index follows the order in which solos was filled, so both loops must go through keys
    // and fields in the same sequence.
    int i = 0;
    for (int clave : {1, 2, 3})
        for (const char* c : campos)
            EXPECT_EQ(campo_calculado("Clientes", clave, QString::fromUtf8(c)), solos[i++]) << clave << " / " << c;
}

}  // namespace
}  // namespace tarnex::pruebas
