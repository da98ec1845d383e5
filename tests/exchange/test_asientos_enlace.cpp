// The entries of the accounting link as plain rows, without files: sub-account codes, pesetas,
// slots booked once, and the two ways an entry that does not balance is handled.

#include "PruebaTarnex.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "exchange/dbase_link/AsientosEnlace.h"

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Feeds hand-made totals, tax types and accounts to the functions that build accounting entries,
// then checks the journal rows and sub-account rows that come back, with no database rows or files
// in between. The fixture fixes the peseta rate before each test and supplies the account set and
// a minimal document, so a test states just the figures it is about. The entry builders take the
// variant of the link as an argument, which is how one set of totals can be checked against both
// ways of closing a peseta difference.
class AsientosEnlace : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        // The peseta figures in these tests depend on this rate and on zero decimals: 100 euros
        // give 16638.6, expected as 16639.
        estado().RelacionMonedas = 166.386;
        estado().DecPesetas = 0;
    }
    CuentasEnlace cuentas{"430", "400", "477", "472", "475", "7", "7000001", "6000001", "5700001"};
    DocumentoEnlace documento(qint32 n, const QVariant& tercero) {
        DocumentoEnlace d;
        d.Numero = n;
        d.Fecha = QDate(2024, 3, 15);
        d.Tercero = tercero;
        return d;
    }
};

TEST_F(AsientosEnlace, PartySubAccountCountsThePrefixAsThreeCharacters) {
    struct Caso {
        const char *prefijo, *nivel;
        int codigo;
        const char* esperado;   // nullptr: the code does not fit
    };
    // With level 7 and the prefix counted as three, four digits remain: 15 becomes 0015 and 12345
    // does not fit. The prefix 43 also leaves four digits, so 431234 comes out one character short
    // of the level. An empty level is refused as well.
    const Caso casos[] = {{"430", "7", 15, "4300015"},      {"430", "7", 1234, "4301234"},
                          {"430", "7", 12345, nullptr},     {"430", "10", 15, "4300000015"},
                          {"43", "7", 1234, "431234"},      {"400", "4", 15, nullptr},
                          {"430", "", 1, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (c.esperado) {
            EXPECT_EQ(subcuenta_tercero(c.prefijo, c.codigo, c.nivel), c.esperado);
        } else {
            EXPECT_THROW(subcuenta_tercero(c.prefijo, c.codigo, c.nivel), ErrorTarnex);
        }
    }
}

TEST_F(AsientosEnlace, PesetasAreTheRateRoundedHalfAwayFromZero) {
    // The 250 case is the exact tie: 250 × 166.386 = 41596.5 must go up to 41597, where rounding
    // half to even would give 41596. The value -1.63 gives -271.2 and stays at -271.
    const std::pair<double, double> casos[] = {
        {100, 16639}, {10, 1664}, {100.50, 16722}, {250, 41597}, {1000000, 166386000}, {0.28, 47}, {-1.63, -271}};
    for (const auto& [euros, pts] : casos) EXPECT_EQ(pesetas(euros), pts) << euros;
}

TEST_F(AsientosEnlace, ASlotIsBookedOnceByTheFirstTypeOfItsRates) {
    // Types 1 and 2 share 21 %; type 3 is 21 % with surcharge.
    const std::vector<TipoImpuesto> tipos = {{1, 21, 0}, {2, 21, 0}, {3, 21, 5.2}};
    // A slot lists rate, base, tax, surcharge rate, surcharge base and surcharge. Two types match
    // this one, yet three rows are expected, so its tax is not booked twice.
    TotalesEnlace t{121, 100, {{21, 100, 21, 0, 0, 0}}};
    Asiento a = asiento_venta(documento(1, 12), t, tipos, cuentas, 1, std::nullopt, variante_contaplus());
    ASSERT_EQ(a.diario.size(), 3u);
    EXPECT_EQ(a.diario[2]["SUBCTA"].toString(), "4770021");
    EXPECT_FALSE(a.pitido);

    t = {126.2, 100, {{21, 100, 21, 5.2, 100, 5.2}}};
    a = asiento_venta(documento(1, 12), t, tipos, cuentas, 1, std::nullopt, variante_contaplus());
    ASSERT_EQ(a.diario.size(), 4u);
    EXPECT_EQ(a.diario[2]["SUBCTA"].toString(), "4770003");
    EXPECT_EQ(a.diario[2]["RECEQUIV"].toDouble(), 5.2);
    EXPECT_EQ(a.diario[3]["SUBCTA"].toString(), "4750003");
    EXPECT_EQ(a.diario[3]["RECEQUIV"].toDouble(), 5.2);
    EXPECT_EQ(a.subcuentas.size(), 4u);
    EXPECT_FALSE(a.pitido);
}

TEST_F(AsientosEnlace, SalesBeepOnlyForARemainderOfACent) {
    const std::vector<TipoImpuesto> tipos = {{1, 21, 0}, {2, 10, 0}};
    // 130,90 − 110 − 18,90 − 2 leaves a trace of binary rounding, no cent.
    Asiento a = asiento_venta(documento(1, 12), {130.90, 110, {{21, 90, 18.90}, {10, 20, 2}}}, tipos, cuentas, 1,
                              std::nullopt, variante_contaplus());
    EXPECT_FALSE(a.pitido);
    // A rate that no tax type holds leaves its tax out.
    a = asiento_venta(documento(1, 12), {104, 100, {{4, 100, 4}}}, tipos, cuentas, 1, std::nullopt,
                      variante_contaplus());
    // The 4 % slot matches neither type, so just the party and base rows remain. The 4 left over
    // from 104 - 100 is what raises the beep.
    EXPECT_EQ(a.diario.size(), 2u);
    EXPECT_TRUE(a.pitido);
}

TEST_F(AsientosEnlace, SecondLinkLetsTheLastRowAbsorbThePesetaDifference) {
    const std::vector<TipoImpuesto> tipos = {{1, 21, 0}};
    // In pesetas these become 271, 225 and 47, and 225 + 47 is 272. The last row therefore takes
    // 271 - 225 = 46, and its euro amount is worked back from 46 instead of staying at 0.28.
    const TotalesEnlace t{1.63, 1.35, {{21, 1.35, 0.28}}};
    Asiento a = asiento_venta(documento(9, 12), t, tipos, cuentas, 1, std::nullopt, variante_contabilidad());
    ASSERT_EQ(a.diario.size(), 3u);
    EXPECT_EQ(a.diario[0]["PTADEBE"].toDouble(), 271);
    EXPECT_EQ(a.diario[1]["PTAHABER"].toDouble(), 225);
    EXPECT_EQ(a.diario[1]["CONCEPTO"].toString(), "Mi Factura n. 9");
    EXPECT_EQ(a.diario[2]["PTAHABER"].toDouble(), 46);
    EXPECT_DOUBLE_EQ(a.diario[2]["EUROHABER"].toDouble(), 46 / 166.386);
    EXPECT_EQ(a.subcuentas.size(), 2u);
    EXPECT_FALSE(a.pitido);

    // Purchases: the last debit, in both links.
    a = asiento_compra(documento(9, 12), t, tipos, cuentas, 1, std::nullopt, variante_contabilidad());
    EXPECT_EQ(a.diario[2]["PTADEBE"].toDouble(), 46);
    EXPECT_DOUBLE_EQ(a.diario[2]["EURODEBE"].toDouble(), 46 / 166.386);
    EXPECT_EQ(a.diario[0]["CONCEPTO"].toString(), "Entrada n. 9");
    EXPECT_EQ(a.diario[2]["DOCUMENTO"].toString(), "E.9");
}

TEST_F(AsientosEnlace, ReceiptWithoutAnAmountIsARunError) {
    // The helper sets number, date and party but no amount, and that gap must raise an error, not
    // book a zero receipt.
    DocumentoEnlace d = documento(3, 12);
    EXPECT_THROW(asiento_cobro_pago(true, d, cuentas, 1, std::nullopt), ErrorTarnex);
}

}  // namespace
