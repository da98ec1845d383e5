// The agents window's figures with the real totals engine behind core's hooks.

#include "AcumuladosPrueba.h"
#include "EmpresaDocumentos.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "documents/RegistroDocumentos.h"
#include "documents/servicio/CobrosDocumento.h"
#include "documents/servicio/EscritorVencimientos.h"
#include "masters/agents/LogicaRepresentantes.h"
#include "masters/tesoreria/FigurasCaja.h"

#include <QDate>
#include <algorithm>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

// Fixture for the figures of agent 7. Commissions come from the documents that name the agent and
// are settled by the rows of Pagos a Representantes; the helpers write both sides. No clock is
// set, so the accumulations receive their closing date as an argument.
class FigurasRepresentante : public PruebaDocumentos {
protected:
    void SetUp() override {
        PruebaDocumentos::SetUp();
        registra_documentos();
    }
    void TearDown() override {
        for (auto* s : {&servicio_importe_en_moneda, &servicio_comision_documento, &servicio_importe_trabajo_en_moneda})
            s->instala({});
        servicio_total_documento.instala({});
        PruebaDocumentos::TearDown();
    }
    // An invoice of `base` + 21 % VAT carrying agent 7 at `comision` percent.
    void factura(qint32 n, const QDate& fecha, double base, double comision, const char* aplicar = "Total",
                 const char* tipo = "Facturas de Venta") {
        // The base of the commission is stored in each document, so two equal invoices can give
        // different commissions. The last argument lets the same helper write notes.
        documento(tipo, n,
                  V{{"Fecha", fecha}, {"Cliente", 1}, {"Representante", 7}, {"Comision", comision},
                    {"Aplicar Comision", aplicar}, {"Moneda", 2}},
                  {{"A1", 1, base, 0, 21, 0}});
    }
    // Invoice 0 leaves the payment tied to no document. All payments go to box 4, so that they can
    // also be looked up from the box's side.
    void pago(qint32 n, const QDate& vence, double importe, const char* estado, qint32 factura = 0) {
        fila("Pagos a Representantes", {{"Numero Pago", n}, {"Representante", 7}, {"Vencimiento", vence},
                                        {"Importe", importe}, {"Moneda", 2}, {"Estado", estado},
                                        {"Factura", factura}, {"Caja", 4}});
    }
};

// Both invoices have a base of 1000 at 5 %. Applied to the total with VAT it is 1210 x 0.05 =
// 60.50, applied to the base 50.
TEST_F(FigurasRepresentante, CommissionFollowsTheBaseItIsAppliedTo) {
    factura(1, QDate(2024, 1, 10), 1000, 5, "Total");
    factura(2, QDate(2024, 1, 11), 1000, 5, "Base Imponible");
    EXPECT_EQ(comision_documento(1, "Facturas de Venta", QString()), "60,50");
    EXPECT_EQ(comision_documento(2, "Facturas de Venta", QString()), "50,00");
}

TEST_F(FigurasRepresentante, StatisticsBalanceIsCommissionsLessPaidPayments) {
    // Commissions of 100 in all (10 % of two invoices of 500 without VAT applied to the base).
    factura(1, QDate(2024, 2, 1), 500, 10, "Base Imponible");
    factura(2, QDate(2024, 3, 5), 500, 10, "Base Imponible");
    pago(1, QDate(2024, 3, 1), 40, "Pagado");
    pago(2, QDate(2024, 3, 2), 30, "Pendiente");
    const QStringList v = estadisticas_representante(7, {}, {QString()}, false);
    ASSERT_EQ(v.size(), 9);
    // The balance is 100 - 40 = 60, as the pending payment is left out. Then come 2 invoices for 2
    // x 605 = 1210, their commissions, 1 paid payment of 40, and the date, total and commission of
    // the latest invoice.
    EXPECT_EQ(v, QStringList({"60,00", "2", "1.210,00", "100,00", "1", "40,00", "05-03-2024", "605,00", "50,00"}));
    EXPECT_EQ(estadisticas_representante(7, {}, {QString()}, true).size(), 12);

    // A reversed range selects nothing.
    const QStringList vacio =
        estadisticas_representante(7, {true, QDate(2024, 12, 31), QDate(2024, 1, 1)}, {QString()}, false);
    // Sums and counts come out as zeros, while the three texts about the latest invoice are empty
    // because there is none.
    EXPECT_EQ(vacio, QStringList({"0,00", "0", "0,00", "0,00", "0", "0,00", "", "", ""}));

    // Documents of every kind: commissions add, every payment subtracts, the rest is listed only.
    documento("Albaranes de Venta", 1, V{{"Fecha", QDate(2024, 3, 1)}, {"Cliente", 1}, {"Representante", 7},
                                         {"Comision", 10}, {"Moneda", 2}},
              {{"A1", 1, 900, 0, 0, 0}});
    const auto filas = documentos_representante(7, "[Todos]", {}, {QString()}, false);
    // Two invoices, the delivery note and both payments, whatever their state.
    ASSERT_EQ(filas.size(), 5u);
    double saldo = 0;
    // For an invoice importe is the commission, not the total of the document. The delivery note
    // has a commission percentage too, but its sign is 0.
    for (const FilaDocumentoRep& f : filas) saldo += signo_documento_representante(f.tipo, true) * f.importe;
    // The result is 30 and not the 60 of the statistics, because the pending payment also
    // subtracts here.
    EXPECT_NEAR(saldo, 100 - 40 - 30, 1e-9);
    EXPECT_EQ(filas.back().tipo, "Pagos a Representantes");
    // A payment carries no commission, so both columns show the same amount.
    EXPECT_DOUBLE_EQ(filas.back().total, filas.back().importe);
}

// The commission still owed of a cancelled invoice, as an earlier version left it (the invoice
// cancelled, its agent's pending payment still stored), is owed by nobody: no reader lists it as
// pending and the payment cannot be marked paid; of a live invoice it is listed and payable.
TEST_F(FigurasRepresentante, APendingCommissionOfACancelledInvoiceIsNeitherListedNorPayable) {
    factura(1, QDate(2024, 2, 1), 500, 10, "Base Imponible");
    factura(2, QDate(2024, 2, 2), 500, 10, "Base Imponible");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = 1 WHERE [Numero] = 2");
    // The last argument ties the payment to its invoice. That link alone separates payments 1 and
    // 2, which are otherwise equal in date, amount and state.
    pago(1, QDate(2024, 3, 1), 30, "Pendiente", 1);
    pago(2, QDate(2024, 3, 1), 30, "Pendiente", 2);
    // What was paid of the cancelled one stays paid, and listed.
    pago(3, QDate(2024, 3, 2), 20, "Pagado", 2);
    // The parameter is auto so that one lambda serves both listings, the agent's and the box's.
    // Sorting keeps the order of the rows out of the comparison.
    const auto numeros = [](const auto& filas) {
        std::vector<qint32> r;
        for (const auto& f : filas) r.push_back(f.numero);
        std::sort(r.begin(), r.end());
        return r;
    };
    // Payment 1 belongs to the live invoice and payment 3 was already paid. Only payment 2,
    // pending on the cancelled invoice, is missing.
    const std::vector<qint32> vivos{1, 3};
    EXPECT_EQ(numeros(documentos_representante(7, "Pagos a Representantes", {}, {QString()}, false)), vivos)
        << "the agent's documents";
    EXPECT_EQ(numeros(documentos_caja(4, "Pagos a Representantes", {}, {QString()}, false)), vivos) << "the box's";

    const auto paga = [&](qint32 n) {
        // Only the key and the new state are passed, so the writer has to find the invoice from
        // the payment already stored.
        guarda_vencimiento(bd(), "Pagos a Representantes", V{{"Numero Pago", n}, {"Estado", "Pagado"}}, false);
    };
    EXPECT_THROW(paga(2), CobrosSobreTotal);
    // The exception alone would not prove that nothing was written, so the state is read back from
    // the table.
    EXPECT_EQ(bd().valor_consulta("SELECT [Estado] FROM [Pagos a Representantes] WHERE [Numero Pago] = 2").toString().toStdString(),
              "Pendiente");
    EXPECT_NO_THROW(paga(1));
    EXPECT_EQ(bd().valor_consulta("SELECT [Estado] FROM [Pagos a Representantes] WHERE [Numero Pago] = 1").toString().toStdString(),
              "Pagado");
}

TEST_F(FigurasRepresentante, AccumulationsRunFromTheOldestDatedInvoice) {
    const auto acumulados = [](bool modo_b) {
        return textos_acumulados(acumulados_representante(7, {QString()}, modo_b, QDate(2024, 3, 15)),
                                 formatos_acumulados_representante(modo_b));
    };
    factura(1, QDate(2023, 11, 20), 100, 10);
    // i % 3 spreads the seven invoices over January, February and March as 3, 2 and 2, always on
    // day 3. Numbers start at 10 to keep clear of invoice 1.
    for (int i = 0; i < 7; ++i) factura(10 + i, QDate(2024, 1 + i % 3, 3), 100, 10);
    // An invoice without a date neither counts nor hides the older months.
    documento("Facturas de Venta", 99, V{{"Cliente", 1}, {"Representante", 7}, {"Moneda", 2}}, {{"A1", 1, 5, 0, 0, 0}});
    pago(1, QDate(2024, 2, 1), 40, "Pagado");
    const auto filas = acumulados(false);
    ASSERT_EQ(filas.size(), 7u);   // November to March, Suma, Media Mensual
    // The commission applies to the total by default: 10 % of 121 is 12.10.
    EXPECT_EQ(filas[0], QStringList({"noviembre 2023", "1", "121,00", "12,10", "0", "0,00"}));
    // Index 3 is February, after November, December and January; the payment is counted there by
    // its due date.
    EXPECT_EQ(filas[3][4], "1");
    // Eight invoices and not nine, since the undated one is left out: 8 x 121 = 968 and 8 x 12.10
    // = 96.80.
    EXPECT_EQ(filas[5], QStringList({"Suma", "8", "968,00", "96,80", "1", "40,00"}));
    EXPECT_EQ(filas[6][0], "Media Mensual");

    // Series-B mode adds three columns to the six of the normal one.
    const auto trimestre = acumulados(true);
    EXPECT_EQ(trimestre.front().size(), 9);
    // Without the invoice of November the months have to start at the next oldest, in January.
    base_datos_empresa().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 1");
    const auto tres = acumulados(false);
    ASSERT_EQ(tres.size(), 5u);
    EXPECT_EQ(tres[0][0], "enero 2024");
    // 7 invoices in 3 months. A mean of counts is written with all its digits, not with the two
    // decimals of an amount.
    EXPECT_EQ(tres[4][1], "2,33333333333333");
}

// Invoice 1 and note 1 share their number but not their kind, so both can be stored. The notes
// must fill the last three columns without touching the invoice ones.
TEST_F(FigurasRepresentante, InSeriesBNotesHaveTheirOwnCountAmountAndCommissionBesideTheInvoices) {
    factura(1, QDate(2024, 2, 5), 100, 10);
    factura(1, QDate(2024, 3, 6), 200, 5, "Total", "Notas de Venta");
    factura(2, QDate(2024, 3, 7), 100, 5, "Total", "Notas de Venta");
    pago(1, QDate(2024, 3, 1), 40, "Pagado");
    const auto filas = textos_acumulados(acumulados_representante(7, {QString()}, true, QDate(2024, 3, 15)),
                                         formatos_acumulados_representante(true));
    ASSERT_EQ(filas.size(), 4u);   // February, March, Suma, Media Mensual
    EXPECT_EQ(filas[0], QStringList({"febrero 2024", "1", "121,00", "12,10", "0", "0,00", "0", "0,00", "0,00"}));
    // The notes add up to 242 + 121 = 363, and 5 % of that is 18.15. March has no invoice, so its
    // first three figures are zero.
    EXPECT_EQ(filas[1], QStringList({"marzo 2024", "0", "0,00", "0,00", "1", "40,00", "2", "363,00", "18,15"}));
    EXPECT_EQ(filas[2], QStringList({"Suma", "1", "121,00", "12,10", "1", "40,00", "2", "363,00", "18,15"}));
    // Everything is halved over the two months. 18.15 / 2 = 9.075 is written as 9,08, and a mean
    // count that comes out whole appears without decimals.
    EXPECT_EQ(filas[3], QStringList({"Media Mensual", "0,5", "60,50", "6,05", "0,5", "20,00", "1", "181,50", "9,08"}));
}

}  // namespace
}  // namespace tarnex::pruebas
