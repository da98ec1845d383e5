// The supplier window's figures with the real totals engine behind core's hook.

#include "AcumuladosPrueba.h"
#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "documents/RegistroDocumentos.h"
#include "masters/suppliers/LogicaProveedores.h"

#include <QDate>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Fixture for the figures of supplier 1. All tests start from the same documents written in SetUp,
// so a change to an amount or a date there alters the expected values of each of them.
class FigurasProveedor : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        registra_documentos();
        // Invoice of 100 + 21% VAT, an order of 500, a paid payment of 40 and a pending one of
        // 30, and a paid payment of 16.639 pesetas (100 euros).
        documento("Facturas de Compra", 1, V{{"Fecha", QDate(2026, 4, 10)}, {"Proveedor", 1}, {"Moneda", 2}},
                  {{"A1", 1, 100, 0, 21, 0}});
        documento("Pedidos a Proveedores", 1, V{{"Fecha", QDate(2026, 4, 11)}, {"Proveedor", 1}, {"Moneda", 2}},
                  {{"A1", 5, 100, 0, 0, 0}});
        pago(1, QDate(2026, 5, 1), 40, 2, "Pagado");
        pago(2, QDate(2026, 5, 2), 30, 2, "Pendiente");
        // Currency 1 is the peseta, so the figures must convert it: 16639 / 166.386 is 100.00
        // euros once rounded. Added as it stands it would swamp the other amounts.
        pago(3, QDate(2026, 6, 1), 16639, 1, "Pagado");
    }
    void TearDown() override {
        servicio_total_documento.instala({});
        servicio_importe_en_moneda.instala({});
        PruebaDocumentos::TearDown();
    }
    // The due date is the only date a payment gets here, and the currency is left to the caller so
    // that one payment can differ.
    void pago(qint32 n, const QDate& vence, double importe, int moneda, const char* estado) {
        fila("Pagos a Proveedores", {{"Numero", n}, {"Proveedor", 1}, {"Vencimiento", vence},
                                     {"Importe", importe}, {"Moneda", moneda}, {"Estado", estado}});
    }
};

// The order of 500 enters no figure checked here, and of the three payments only the two marked
// Pagado count: 40 + 100 = 140.
TEST_F(FigurasProveedor, StatisticsTakeTotalsAndPaidAmountsInTheMainCurrency) {
    const auto filas = estadisticas_proveedor(1, {}, {QString()}, false);
    ASSERT_EQ(filas.size(), 9u);
    EXPECT_EQ(filas[0].second, "-19,00");   // 121 - 40 - 100
    EXPECT_EQ(filas[1].second, "1");
    EXPECT_EQ(filas[2].second, "121,00");
    EXPECT_EQ(filas[3].second, "2");
    EXPECT_EQ(filas[4].second, "140,00");
    EXPECT_EQ(filas[5].second, "10-04-2026");
    EXPECT_EQ(filas[6].second, "121,00");
}

// Here the pending payment does subtract, so the result is 121 - 170 = -49 and not the -19 of the
// statistics. The order is listed, but its sign is 0.
TEST_F(FigurasProveedor, DocumentsBalanceLeavesOrdersOutAndListsPendingPayments) {
    const auto filas = documentos_proveedor(1, "[Todos]", {}, {QString()}, false);
    ASSERT_EQ(filas.size(), 5u);
    // Rows are grouped by kind and not by date alone: the order of 11 April comes first, before
    // the invoice of 10 April and the payments of May and June.
    EXPECT_EQ(filas[0].tipo, "Pedidos a Proveedores");
    EXPECT_DOUBLE_EQ(filas[0].importe, 500);
    double saldo = 0;
    for (const FilaDocumento& f : filas) saldo += signo_documento(f.tipo, true) * f.importe;
    EXPECT_NEAR(saldo, 121 - 40 - 30 - 100, 1e-9);
}

TEST_F(FigurasProveedor, AccumulatedFiguresAddTheOtherCompanies) {
    // The new file is opened, filled and released within the block below, before the scope of
    // companies is worked out.
    crea_otra_empresa("02.MDB", 2, "Otra");
    {
        auto otra = BaseDatos::abre(ruta("02.MDB"));
        documento(*otra, "Facturas de Compra", 9, V{{"Fecha", QDate(2026, 6, 3)}, {"Proveedor", 1}, {"Moneda", 2}},
                  {{"A1", 2, 50, 0, 0, 0}});
    }
    const AmbitoAnalisis ambito = ambito_analisis(true);
    ASSERT_EQ(ambito.ficheros.size(), 2);
    const auto filas = textos_acumulados(acumulados_proveedor(1, ambito.ficheros, false, QDate(2026, 6, 15)),
                                         formatos_acumulados(false));
    ASSERT_EQ(filas.size(), 5u);   // April, May, June, Suma, Media Mensual
    // June joins the other company's invoice of 100 with the open company's payment in pesetas,
    // which counts in the month it falls due.
    EXPECT_EQ(filas[2], QStringList({"junio 2026", "1", "100,00", "1", "100,00"}));
    // Invoices are 121 + 100 = 221 and paid payments 40 + 100 = 140. The payment pending in May is
    // in neither sum.
    EXPECT_EQ(filas[3], QStringList({"Suma", "2", "221,00", "2", "140,00"}));
}

}  // namespace
}  // namespace tarnex::pruebas
