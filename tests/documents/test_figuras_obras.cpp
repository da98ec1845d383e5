// The works window's figures with the real totals engine behind core's hooks.

#include "AcumuladosPrueba.h"
#include "EmpresaDocumentos.h"

#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "documents/RegistroDocumentos.h"
#include "masters/works/LogicaObras.h"

#include <QDate>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Fixture for the figures of one work. Work 5 is created before each test, and the helpers write
// documents that belong to it, so a test only has to add rows of another work where it wants them
// left out.
class FigurasObra : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        registra_documentos();
        fila("Obras", {{"Codigo", 5}, {"Nombre", "Nave"}, {"Cliente", 1}});
    }
    void TearDown() override {
        // The hooks are core's and outlive the fixture, so they are emptied before the base class
        // takes the company down.
        for (auto* s : {&servicio_importe_en_moneda, &servicio_comision_documento, &servicio_importe_trabajo_en_moneda})
            s->instala({});
        servicio_total_documento.instala({});
        PruebaDocumentos::TearDown();
    }
    // An invoice of base 1.000 at 21 % for work 5.
    void factura(const QDate& fecha) {
        // Every call writes invoice number 1, and the tests here call it once each. With VAT the
        // invoice amounts to 1210.
        documento("Facturas de Venta", 1, V{{"Fecha", fecha}, {"Cliente", 1}, {"Obra", 5}, {"Moneda", 2}},
                  {{"A1", 1, 1000, 0, 21, 0}});
    }
    // Hours come before price here, the reverse of the helper of the same name in the
    // classification tests. Swapped arguments would leave the amount as it is and spoil only the
    // total of hours.
    void parte(qint32 n, const QDate& fecha, double horas, double precio) {
        fila("Partes de Trabajo", {{"Numero Parte", n}, {"Fecha", fecha}, {"Obra", 5}, {"Horas", horas},
                                   {"Precio", precio}, {"Moneda", 2}, {"Empleado", 1}});
    }
    // Receipts and supplier payments share this shape, but the name of the key column is passed
    // in, and the column of the other party is Cliente unless the caller names Proveedor.
    void vencimiento(const char* tabla, const char* clave, qint32 n, const QDate& vence, double importe,
                     const char* estado, const char* parte = "Cliente") {
        fila(tabla, {{clave, n}, {parte, 1}, {"Obra", 5}, {"Vencimiento", vence}, {"Importe", importe},
                     {"Moneda", 2}, {"Estado", estado}});
    }
    // Income and expenses have a plain date and no state, so they count without having to be
    // marked as paid. The other party is free text in Causante.
    void movimiento(const char* tabla, const char* clave, qint32 n, const QDate& fecha, double importe,
                    const char* causante = "") {
        fila(tabla, {{clave, n}, {"Obra", 5}, {"Fecha", fecha}, {"Importe", importe}, {"Moneda", 2},
                     {"Causante", causante}});
    }
};

// Each kind of document appears at least once with a different amount, so a kind left out or added
// with the wrong sign shows in one of the two balances. The purchase belongs to the work through
// its line and not through its heading.
TEST_F(FigurasObra, StatisticsAddEveryKindAndFormBothBalances) {
    const QDate d(2024, 2, 10);
    factura(d);
    // 2 x 100 less 10 %, 21 % VAT, no surcharge, less 5 % prompt payment.
    documento("Facturas de Compra", 1, V{{"Fecha", d}, {"Proveedor", 1}, {"Descuento PP", 5}, {"Moneda", 2}},
              {{"A1", 2, 100, 10, 21, 0, {{"Obra", 5}}}});
    parte(1, d, 2.5, 40);
    vencimiento("Recibos de Clientes", "Numero", 1, d, 500, "Pagado");
    vencimiento("Recibos de Clientes", "Numero", 2, d, 100, "Pendiente");
    movimiento("Ingresos", "Numero Ingreso", 1, d, 20);
    vencimiento("Pagos a Proveedores", "Numero", 1, d, 30, "Pagado", "Proveedor");
    movimiento("Gastos", "Numero Gasto", 1, d, 5);

    const QStringList filas = filas_estadisticas_obra(false);
    const QStringList v = estadisticas_obra(5, {}, {QString()}, false);
    ASSERT_EQ(v.size(), 24);
    ASSERT_EQ(filas.size(), 24);
    // Values are looked up by caption, so the test does not depend on their order. A caption that
    // does not exist gives index -1, for which value() returns an empty text and the comparison
    // fails without a crash.
    auto valor = [&](const char* fila) { return v.value(filas.indexOf(QString::fromUtf8(fila))); };
    EXPECT_EQ(valor("Fecha Ultima Factura"), "10-02-2024");
    EXPECT_EQ(valor("Importe Ultima Factura"), "1.210,00");
    EXPECT_EQ(valor("Importe Total Facturas Venta"), "1.210,00");
    // 2 x 100 less 10 % is 180, less 5 % is 171, and with 21 % VAT 206.91.
    EXPECT_EQ(valor("Importe Total Compras"), "206,91");
    EXPECT_EQ(valor("Nº Total Partes Trabajo"), "1");
    EXPECT_EQ(valor("Total Horas Partes Trabajo"), "2,5");
    EXPECT_EQ(valor("Importe Total Partes Trabajo"), "100,00");
    EXPECT_EQ(valor("Nº Total Recibos"), "1");
    EXPECT_EQ(valor("Importe Total Recibos"), "500,00");
    // Sales less purchases less work reports: 1210 - 206.91 - 100 = 903.09. Receipts and payments
    // play no part.
    EXPECT_EQ(valor("Saldo Actual"), "903,09");
    // Money that has moved: 500 received + 20 of income - 30 paid - 5 of expenses = 485. The
    // pending receipt of 100 does not count.
    EXPECT_EQ(valor("Saldo Tesoreria"), "485,00");
    EXPECT_EQ(estadisticas_obra(5, {}, {QString()}, true).size(), 31);

    // An open end of the range does not limit; a range before everything finds nothing.
    EXPECT_EQ(estadisticas_obra(5, {true, QDate(2024, 2, 10), QDate()}, {QString()}, false), v);
    // The null start leaves the range open backwards. Everything is dated 10 February, so amounts
    // come out as zero and dates as empty text.
    const QStringList antes = estadisticas_obra(5, {true, QDate(), QDate(2024, 1, 31)}, {QString()}, false);
    EXPECT_EQ(antes.value(filas.indexOf("Saldo Actual")), "0,00");
    EXPECT_EQ(antes.value(filas.indexOf("Fecha Ultima Factura")), "");
}

// The months start in January 2024, at the invoice of the 12th. The purchase delivery note of 2023
// would otherwise put seven more months in front, and its 999 would appear in the sums.
TEST_F(FigurasObra, AccumulationsRunMonthlyFromTheFirstSaleOrReport) {
    factura(QDate(2024, 1, 12));
    // Lines of two works on one purchase invoice: only work 5's count.
    documento("Facturas de Compra", 1,
              V{{"Fecha", QDate(2024, 1, 20)}, {"Proveedor", 1}, {"Descuento PP", 2}, {"Moneda", 2}},
              {{"A1", 2, 100, 10, 21, 5.2, {{"Obra", 5}}},
               {"A1", 1, 50, 0, 21, 0, {{"Obra", 5}}},
               {"A1", 10, 10, 0, 21, 0, {{"Obra", 6}}}});
    parte(1, QDate(2024, 1, 15), 2.5, 40);
    vencimiento("Recibos de Clientes", "Numero", 1, QDate(2024, 1, 31), 1210, "Pagado");
    // Earlier purchases and undated reports do not move the first month.
    documento("Albaranes de Compra", 1, V{{"Fecha", QDate(2023, 6, 1)}, {"Proveedor", 1}, {"Descuento PP", 0}},
              {{"A1", 1, 999, 0, 0, 0, {{"Obra", 5}}}});
    fila("Partes de Trabajo", {{"Numero Parte", 2}, {"Obra", 5}, {"Horas", 1}, {"Precio", 1}, {"Moneda", 2}});

    const auto filas = textos_acumulados(acumulados_obra(5, {QString()}, false, QDate(2024, 3, 15)),
                                         formatos_acumulados_obra(false));
    // January, February and March, then Suma and Media Mensual.
    ASSERT_EQ(filas.size(), 5u);
    // The purchase figure comes from the two lines of work 5, each less 2 %. The first is 176.40 x
    // 1.21 x 1.052 = 224.54, the surcharge being applied on top of the VAT, and the second 49 x
    // 1.21 = 59.29; together 283.83. The receipt falls in January by its due date.
    EXPECT_EQ(filas[0], QStringList({"enero 2024", "1.210,00", "283,83", "100,00", "1.210,00", "0,00", "0,00",
                                     "0,00", "0,00", "0,00"}));
    const QStringList ceros{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"};
    EXPECT_EQ(filas[1].mid(1), ceros);
    EXPECT_EQ(filas[2].mid(1), ceros);
    EXPECT_EQ(filas[3][0], "Suma");
    // The means divide by the three months, empty ones included: 1210 / 3 = 403.33, 283.83 / 3 =
    // 94.61 and 100 / 3 = 33.33.
    EXPECT_EQ(filas[4].mid(0, 5), QStringList({"Media Mensual", "403,33", "94,61", "33,33", "403,33"}));
    EXPECT_EQ(textos_acumulados(acumulados_obra(5, {QString()}, true, QDate(2024, 3, 15)), formatos_acumulados_obra(true))
                  .front()
                  .size(),
              14);

    EXPECT_EQ(columnas_acumulados_obra(false).size(), 10);
    // The chart's list leaves out the month caption that opens the columns, so its indexes run one
    // lower: purchases are at 1 here and at 2 among the columns. The two lists also word the same
    // figure differently.
    const QStringList datos = datos_grafico_obra(false);
    ASSERT_EQ(datos.size(), 9);
    EXPECT_EQ(datos[1], "Facturas de Compra");
    EXPECT_EQ(columnas_acumulados_obra(false)[2], "Compras");
}

// The purchase has two lines of work 5 and one of work 6. It must give a single row with 200 + 100
// = 300, neither one row per line nor the whole invoice of 370.
TEST_F(FigurasObra, DocumentsListEachKindOnceWithTheWorksShareAndParty) {
    const QDate d(2024, 2, 10);
    factura(d);
    documento("Albaranes de Venta", 1, V{{"Fecha", d}, {"Cliente", 1}, {"Obra", 5}, {"Moneda", 2}},
              {{"A1", 1, 50, 0, 0, 0}});
    // 300 of this work's lines; the other work's line is not counted. Supplier 12 is lost.
    documento("Facturas de Compra", 1, V{{"Fecha", d}, {"Proveedor", 12}, {"Descuento PP", 0}, {"Moneda", 2}},
              {{"A1", 2, 100, 0, 0, 0, {{"Obra", 5}}},
               {"A1", 1, 100, 0, 0, 0, {{"Obra", 5}}},
               {"A1", 1, 70, 0, 0, 0, {{"Obra", 6}}}});
    parte(1, d, 5, 40);
    vencimiento("Recibos de Clientes", "Numero", 1, d, 80, "Pagado");
    movimiento("Ingresos", "Numero Ingreso", 1, d, 20, "Vecino");
    movimiento("Gastos", "Numero Gasto", 1, d, 5);

    const auto filas = documentos_obra(5, "[Todos]", {}, {QString()}, false);
    double saldo = 0;
    // The checks inside the loop run only if a purchase row turns up, so the count is needed to
    // prove that there is exactly one.
    int compras = 0;
    for (const FilaDocumentoObra& f : filas) {
        saldo += signo_documento_obra(f.tipo, true) * f.importe;
        if (f.tipo == "Facturas de Compra") {
            ++compras;
            EXPECT_DOUBLE_EQ(f.importe, 300);
            // A supplier without a record does not drop the row: the code is kept and a fixed
            // notice stands in place of the name. Its inner and closing spaces are part of the
            // text compared.
            EXPECT_EQ(f.tercero, "12 -  ¡¡ NO EXISTE !! ");
        }
        if (f.tipo == "Ingresos") EXPECT_EQ(f.tercero, "Vecino");
    }
    EXPECT_EQ(compras, 1);
    // One row for each document written above: sales invoice, delivery note, purchase, work
    // report, receipt, income and expense.
    EXPECT_EQ(filas.size(), 7u);
    // Only the sales invoice adds, while the purchase and the report of 5 x 40 subtract, leaving
    // 710. The other four kinds are listed with sign 0.
    EXPECT_NEAR(saldo, 1210 - 300 - 200, 1e-9);
    EXPECT_EQ(signo_documento_obra("Albaranes de Venta", true), 0);
    // The sign of a kind depends on the second argument: a receipt weighs nothing when it is true
    // and adds when it is false.
    EXPECT_EQ(signo_documento_obra("Recibos de Clientes", true), 0);
    EXPECT_EQ(signo_documento_obra("Recibos de Clientes", false), 1);

    // A single kind lists only its rows; a range before them none.
    EXPECT_EQ(documentos_obra(5, "Recibos de Clientes", {}, {QString()}, false).size(), 1u);
    EXPECT_TRUE(documentos_obra(5, "[Todos]", {true, QDate(), QDate(2024, 1, 1)}, {QString()}, false).empty());
    EXPECT_EQ(tipos_documentos_obra(false).size(), 17);
    EXPECT_EQ(tipos_documentos_obra(true).size(), 21);
}

}  // namespace
}  // namespace tarnex::pruebas
