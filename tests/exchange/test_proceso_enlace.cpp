// The first accounting link's run over a real company: the journal and sub-account files as the
// accountant's program reads them, the marks, and a run that fails leaving everything as it was.

#include "PruebaEnlace.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/emision/SellosRecibos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <tuple>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Exports documents of a test company through the first link and compares the journal, the
// sub-accounts and the records' marks with worked figures. SetUp adds the tax types, a client and
// a supplier with which the tests build invoices, receipts and payments. A run takes a request for
// one kind of document and a number range, returns how many it exported and replaces both link
// files, so a journal must be read before the next run. One test also runs the second link over
// the same invoices. The failing runs must leave files and marks untouched.
class ProcesoEnlace : public PruebaEnlace {
protected:
    void SetUp() override {
        PruebaEnlace::SetUp();
        // Here the surcharge belongs to type 3, so a surcharged line is booked to accounts ending
        // in 0003, while plain 21 % goes to 4770021. Changing these codes moves the accounts
        // expected below.
        tipos_impuestos({{1, 21, 0}, {2, 10, 0}, {3, 21, 5.2}});
        fila("Clientes", {{"Codigo", 12}, {"Razon Social", QStringLiteral("García SL")}, {"NIF", QStringLiteral("B12345678")},
                          {"Domicilio", QStringLiteral("Calle Mayor 1")}, {"Poblacion", QStringLiteral("Logroño")},
                          {"Provincia", QStringLiteral("La Rioja")}, {"Codigo Postal", 6001}});
        fila("Proveedores", {{"Codigo", 15}, {"Razon Social", QStringLiteral("Suministros Norte")}});
    }
    // Invoice N of client 12: 2 × 50,00 −10 % at 21 % and 1 × 20,00 at 10 %.
    void factura_dos_tipos(qint32 n, qint32 cliente = 12) {
        // The bases are 90.00 and 20.00, the VAT 18.90 and 2.00, and the total 130.90. The
        // expected rows below rest on these figures.
        factura(Ventas, n, {{"Cliente", cliente}}, {{2, 50, 10, 21, 0}, {1, 20, 0, 10, 0}});
    }
};

TEST_F(ProcesoEnlace, SalesInvoiceBecomesItsWorkedEntryAndIsMarkedKeepingItsSeal) {
    factura_dos_tipos(2400015);
    ASSERT_EQ(exporta(peticion(Ventas, 2400015, 2400015)), 1);

    const TablaLeida d = diario();
    // One row for the client, one for sales and one for each of the two VAT rates, all under the
    // same entry number.
    ASSERT_EQ(d.filas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject f = d.fila(i);
        EXPECT_EQ(num(f, "ASIEN"), 1);
        EXPECT_EQ(txt(f, "FECHA"), "2024-03-15");
        EXPECT_EQ(txt(f, "DOCUMENTO"), "F.2400015");
        EXPECT_EQ(txt(f, "MONEDAUSO"), "2");
    }
    struct Esperada {
        const char *subcta, *contra, *concepto;
        double ptadebe, eurodebe, ptahaber, eurohaber, factura, baseimpo, baseeuro, iva;
    };
    // Each euro amount is converted on its own and rounded: 130.90 gives 21780, 110.00 gives
    // 18302, 18.90 gives 3145 and 2.00 gives 333. The three credits add up to 21780, so this
    // invoice needs no peseta correction. The invoice number, base and rate appear just on the VAT
    // rows.
    const Esperada e[] = {
        {"4300012", "7000001", "Mi Factura n. 2400015", 21780, 130.90, 0, 0, 0, 0, 0, 0},
        {"7000001", "4300012", "Factura n. 2400015", 0, 0, 18302, 110.00, 0, 0, 0, 0},
        {"4770021", "4300012", "Mi Factura n. 2400015", 0, 0, 3145, 18.90, 2400015, 14975, 90.00, 21},
        {"4770010", "4300012", "Mi Factura n. 2400015", 0, 0, 333, 2.00, 2400015, 3328, 20.00, 10},
    };
    for (int i = 0; i < 4; ++i) {
        const QJsonObject f = d.fila(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(txt(f, "SUBCTA"), e[i].subcta);
        EXPECT_EQ(txt(f, "CONTRA"), e[i].contra);
        EXPECT_EQ(txt(f, "CONCEPTO"), e[i].concepto);
        EXPECT_EQ(num(f, "PTADEBE"), e[i].ptadebe);
        EXPECT_DOUBLE_EQ(num(f, "EURODEBE"), e[i].eurodebe);
        EXPECT_EQ(num(f, "PTAHABER"), e[i].ptahaber);
        EXPECT_DOUBLE_EQ(num(f, "EUROHABER"), e[i].eurohaber);
        EXPECT_EQ(num(f, "FACTURA"), e[i].factura);
        EXPECT_EQ(num(f, "BASEIMPO"), e[i].baseimpo);
        EXPECT_DOUBLE_EQ(num(f, "BASEEURO"), e[i].baseeuro);
        EXPECT_EQ(num(f, "IVA"), e[i].iva);
        EXPECT_EQ(num(f, "RECEQUIV"), 0);
    }

    const TablaLeida s = subcuentas();
    // Unlike the second link, this one also describes the VAT accounts, so two rates make four
    // rows.
    ASSERT_EQ(s.filas.size(), 4);
    EXPECT_EQ(txt(s.fila(0), "COD"), "4300012");
    EXPECT_EQ(txt(s.fila(0), "TITULO"), "García SL");
    EXPECT_EQ(txt(s.fila(0), "NIF"), "B12345678");
    EXPECT_EQ(txt(s.fila(0), "POBLACION"), "Logroño");
    // The postal code is stored as the number 6001 and must come out with its leading zero, as
    // five digits.
    EXPECT_EQ(txt(s.fila(0), "CODPOSTAL"), "06001");
    EXPECT_EQ(txt(s.fila(1), "TITULO"), "VENTAS");
    EXPECT_EQ(txt(s.fila(2), "COD"), "4770021");
    EXPECT_EQ(txt(s.fila(2), "TITULO"), "IVA REPERCUTIDO AL 21 %");
    EXPECT_EQ(txt(s.fila(3), "TITULO"), "IVA REPERCUTIDO AL 10 %");
    // The tax number belongs to the client's row and must not carry over into the VAT accounts
    // written after it.
    EXPECT_EQ(txt(s.fila(3), "NIF"), "");

    EXPECT_EQ(pitidos, 0);
    const QVariantMap c = registro("Cabecera Facturas de Venta", 2400015);
    EXPECT_TRUE(c.value("Facturado").toBool());
    EXPECT_EQ(c.value("Documento").toString(), "En ContaPlus con fecha 15-03-2024");
    // The run changes the invoice header to mark it, and the seal must still read as issued
    // afterwards.
    EXPECT_EQ(SelloHashDocumento(Ventas, 2400015, false), "Emitida");
}

// In a company that issues into series a draft is no sale to post: the run posts the issued
// invoice alone and leaves the draft unmarked, to be posted once issued.
TEST_F(ProcesoEnlace, ADraftIsNotPostedOnceTheCompanyIssues) {
    factura_dos_tipos(2400015);
    // The series and number on this second invoice are what make the company one that issues. The
    // first invoice has neither and therefore counts as a draft, so a range of two exports one.
    factura(Ventas, 2400016, {{"Cliente", 12}, {"SerieE", "F24"}, {"NumeroE", 1}}, {{1, 20, 0, 10, 0}});
    ASSERT_EQ(exporta(peticion(Ventas, 2400015, 2400016)), 1);
    for (int i = 0; i < diario().filas.size(); ++i) EXPECT_EQ(txt(diario().fila(i), "DOCUMENTO"), "F.2400016");
    EXPECT_FALSE(registro("Cabecera Facturas de Venta", 2400015).value("Facturado").toBool());
    EXPECT_TRUE(registro("Cabecera Facturas de Venta", 2400016).value("Facturado").toBool());
}

// Two invoices at 21 % show how the tax type is chosen: with the 5.2 % surcharge the accounts end
// in type code 3, without it the VAT account ends in the rate. Either extra, surcharge or
// withholding, adds a fourth row to its entry.
TEST_F(ProcesoEnlace, SurchargeSlotBooksItsTypeCodeAndAWithholdingHasItsOwnRow) {
    factura(Ventas, 1, {{"Cliente", 12}}, {{1, 100, 0, 21, 5.2}});
    factura(Ventas, 2, {{"Cliente", 12}, {"Retencion", 15}}, {{1, 100, 0, 21, 0}});
    ASSERT_EQ(exporta(peticion(Ventas, 1, 2)), 2);
    const TablaLeida d = diario();
    ASSERT_EQ(d.filas.size(), 4 + 4);
    EXPECT_EQ(txt(d.fila(2), "SUBCTA"), "4770003");
    // The surcharge rate is noted on the VAT row, while its amount, 5.20 on a base of 100.00, has
    // a row of its own with an IVA rate of 0.
    EXPECT_DOUBLE_EQ(num(d.fila(2), "RECEQUIV"), 5.2);
    EXPECT_DOUBLE_EQ(num(d.fila(2), "EUROHABER"), 21.00);
    EXPECT_EQ(txt(d.fila(3), "SUBCTA"), "4750003");
    EXPECT_DOUBLE_EQ(num(d.fila(3), "EUROHABER"), 5.20);
    EXPECT_EQ(num(d.fila(3), "IVA"), 0);
    EXPECT_DOUBLE_EQ(num(d.fila(3), "BASEEURO"), 100.00);
    EXPECT_EQ(num(d.fila(4), "ASIEN"), 2);
    // The withholding is debited beside the client: 100 × 15 %.
    EXPECT_EQ(txt(d.fila(5), "SUBCTA"), "4730001");
    EXPECT_EQ(txt(d.fila(5), "CONTRA"), "4300012");
    EXPECT_DOUBLE_EQ(num(d.fila(5), "EURODEBE"), 15.00);
    // 15.00 × 166.386 is 2495.79, rounded to 2496.
    EXPECT_EQ(num(d.fila(5), "PTADEBE"), 2496);
    // The client owes 100 + 21 - 15 = 106.00; together with the 15.00 withheld, the debits reach
    // the 121.00 of base and VAT.
    EXPECT_DOUBLE_EQ(num(d.fila(4), "EURODEBE"), 106.00);
    // The second invoice's 21 % slot without surcharge goes to type 1, once.
    EXPECT_EQ(txt(d.fila(7), "SUBCTA"), "4770021");
    EXPECT_EQ(subcuentas().filas.size(), 4 + 4);
    EXPECT_EQ(txt(subcuentas().fila(3), "TITULO"), "IVA REPERCUTIDO AL 21 %");
    EXPECT_EQ(txt(subcuentas().fila(5), "TITULO"), "RETENCIONES");
    EXPECT_EQ(pitidos, 0);
}

// Every entry balances, in euros to the cent, in both links and both kinds of invoice: a
// withholding, a surcharge, a credit invoice that gives back a withheld sale, carriage and
// expenses (which carry no VAT), a credit invoice that gives back carriage, and all at once.
TEST_F(ProcesoEnlace, EveryInvoiceEntryBalancesWithWithholdingSurchargeAndCredit) {
    // The fixture's other tests need just the first link's templates; this one runs both links, so
    // the second set has to be present too.
    plantillas(QStringLiteral("CONTABILIDAD"));
    for (const QString& tipo : {Ventas, Compras}) {
        const bool venta = tipo == Ventas;
        const auto tercero = std::pair<QString, QVariant>(venta ? "Cliente" : "Proveedor", venta ? 12 : 15);
        // 228,69 + 21 % − 15 %: 242,41 against 276,71 without the withholding row.
        factura(tipo, 1, {tercero, {"Retencion", 15}}, {{1, 228.69, 0, 21, 0}});
        // 66.66 at 21 % and 5.2 % gives 14.00 and 3.47 after rounding, so an entry built from
        // unrounded parts could miss the total by a cent.
        factura(tipo, 2, {tercero}, {{2, 33.33, 0, 21, 5.2}});
        // The mirror of invoice 1: a negative quantity turns base, VAT and withholding round, and
        // the entry must still balance.
        factura(tipo, 3, {tercero, {"Retencion", 15}}, {{-1, 228.69, 0, 21, 0}});
        // Mixes a line discount, a prompt payment discount, two rates and a returned line that
        // reduces the surcharged 21 % slot, so rounding happens at several steps within one entry.
        factura(tipo, 4, {tercero, {"Retencion", 7}, {"Descuento PP", 3}},
                {{3, 12.347, 5, 21, 5.2}, {1, 19.99, 0, 10, 0}, {-2, 4.5, 0, 21, 5.2}});
        factura(tipo, 5, {tercero, {"Portes", 12.5}, {"Gastos", 3.4}, {"Retencion", 15}, {"Descuento PP", 2}},
                {{2, 33.33, 0, 21, 5.2}, {1, 10, 0, 10, 0}});
        factura(tipo, 6, {tercero, {"Portes", -12.5}}, {{-1, 33.33, 0, 21, 0}});
        const QString cuenta = venta ? QStringLiteral("7000001") : QStringLiteral("6000001");
        for (const VarianteEnlace* v : {&variante_contaplus(), &variante_contabilidad()}) {
            SCOPED_TRACE((tipo + " " + v->trabajo_diario).toStdString());
            pitidos = 0;
            // The second link runs after the first over invoices already exported once, and must
            // still take all six.
            ASSERT_EQ(exporta(peticion(tipo, 1, 6), *v), 6);
            std::map<int, std::pair<double, double>> asientos;
            std::map<int, double> a_cuenta;   // the sales (purchases) sub-account, by entry
            int retenciones = 0;
            for (const QJsonValue& x : diario().filas) {
                const QJsonObject f = x.toObject();
                const int n = static_cast<int>(num(f, "ASIEN"));
                auto& a = asientos[n];
                // Both sides are added up per entry rather than over the whole file, since
                // differences in two entries could otherwise cancel out.
                a.first += num(f, "EURODEBE");
                a.second += num(f, "EUROHABER");
                // The withholding account depends on the side: 4730001 in sales and 4751001 in
                // purchases.
                if (txt(f, "SUBCTA") == (venta ? "4730001" : "4751001")) ++retenciones;
                // Takes the net of both columns, positive for a normal invoice and negative for a
                // credit one, so the check does not depend on the column in which a credit is
                // written.
                if (txt(f, "SUBCTA") == cuenta)
                    a_cuenta[n] += venta ? num(f, "EUROHABER") - num(f, "EURODEBE") : num(f, "EURODEBE") - num(f, "EUROHABER");
            }
            ASSERT_EQ(asientos.size(), 6u);
            for (const auto& [n, a] : asientos)
                EXPECT_NEAR(a.first, a.second, 0.005) << "asiento " << n << ": debe " << a.first << ", haber " << a.second;
            // Invoices 1, 3, 4 and 5 carry a withholding; 2 and 6 must not produce a row for it.
            EXPECT_EQ(retenciones, 4);
            EXPECT_EQ(pitidos, 0);
            // The base (76,66 less 2 %: 75,13) with carriage and expenses; the credit gives back both.
            EXPECT_NEAR(a_cuenta[5], 75.13 + 12.5 + 3.4, 0.005);
            // The credit takes back 33.33 of base and 12.50 of carriage, leaving -45.83 on the
            // account.
            EXPECT_NEAR(a_cuenta[6], -33.33 - 12.5, 0.005);
        }
        // The first invoice's withholding, on the party's side.
        const QJsonObject r = diario().fila(1);
        EXPECT_DOUBLE_EQ(num(r, venta ? "EURODEBE" : "EUROHABER"), 34.30);
        EXPECT_EQ(num(r, venta ? "PTADEBE" : "PTAHABER"), 5707);
    }
}

TEST_F(ProcesoEnlace, PurchaseInvoiceCorrectsItsLastDebitInPesetas) {
    tipos_impuestos({{1, 21, 0}});
    // 1 × 1,35 at 21 %: VAT 0,28, total 1,63.
    factura(Compras, 2400007, {{"Proveedor", 15}, {"Su Factura", QStringLiteral("F118/24")}}, {{1, 1.35, 0, 21, 0}});
    ASSERT_EQ(exporta(peticion(Compras, 2400007, 2400007)), 1);
    const TablaLeida d = diario();
    ASSERT_EQ(d.filas.size(), 3);
    EXPECT_EQ(txt(d.fila(0), "SUBCTA"), "4000015");
    EXPECT_EQ(txt(d.fila(0), "CONTRA"), "6000001");
    EXPECT_EQ(num(d.fila(0), "PTAHABER"), 271);
    EXPECT_DOUBLE_EQ(num(d.fila(0), "EUROHABER"), 1.63);
    // This link uses the supplier's own reference for both concept and document, where the second
    // link uses the internal number.
    EXPECT_EQ(txt(d.fila(0), "CONCEPTO"), "Su Factura N. F118/24");
    EXPECT_EQ(txt(d.fila(0), "DOCUMENTO"), "F118/24");
    EXPECT_EQ(num(d.fila(1), "PTADEBE"), 225);
    EXPECT_DOUBLE_EQ(num(d.fila(1), "EURODEBE"), 1.35);
    EXPECT_EQ(txt(d.fila(2), "SUBCTA"), "4720021");
    EXPECT_EQ(num(d.fila(2), "BASEIMPO"), 225);
    EXPECT_DOUBLE_EQ(num(d.fila(2), "BASEEURO"), 1.35);
    EXPECT_EQ(num(d.fila(2), "PTADEBE"), 46);
    EXPECT_DOUBLE_EQ(num(d.fila(2), "EURODEBE"), 0.28);   // 46 / 166,386 in a two-decimal column
    const TablaLeida s = subcuentas();
    ASSERT_EQ(s.filas.size(), 3);
    EXPECT_EQ(txt(s.fila(0), "TITULO"), "Suministros Norte");
    EXPECT_EQ(txt(s.fila(1), "TITULO"), "COMPRAS");
    EXPECT_EQ(txt(s.fila(2), "TITULO"), "IVA SOPORTADO AL 21 %");
    const QVariantMap c = registro("Cabecera Facturas de Compra", 2400007);
    EXPECT_TRUE(c.value("Facturado").toBool());
    EXPECT_EQ(c.value("Documento").toString(), "En ContaPlus con fecha 15-03-2024");
}

// Payments and receipts follow the mark: what one run has posted, the next leaves out. A payment
// debits the supplier and credits treasury; a receipt credits the client and debits treasury.
TEST_F(ProcesoEnlace, PaymentsAndReceiptsMoveTheAmountOnceAndAreNotTakenAgain) {
    fila("Pagos a Proveedores", {{"Numero", 7}, {"Proveedor", 15}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 50}});
    fila("Pagos a Proveedores", {{"Numero", 8}, {"Proveedor", 99}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 250}});
    // The range 1 to 10 is far wider than the two payments it holds; missing numbers are passed
    // over and take no entry number.
    ASSERT_EQ(exporta(peticion(Pagos, 1, 10)), 2);
    TablaLeida d = diario();
    ASSERT_EQ(d.filas.size(), 4);
    EXPECT_EQ(txt(d.fila(0), "SUBCTA"), "4000015");
    EXPECT_EQ(txt(d.fila(0), "CONTRA"), "5700001");
    // 50 × 166.386 is 8319.3, rounded to 8319.
    EXPECT_EQ(num(d.fila(0), "PTADEBE"), 8319);
    EXPECT_DOUBLE_EQ(num(d.fila(0), "EURODEBE"), 50);
    EXPECT_EQ(txt(d.fila(1), "SUBCTA"), "5700001");
    EXPECT_EQ(num(d.fila(1), "PTAHABER"), 8319);
    EXPECT_DOUBLE_EQ(num(d.fila(1), "EUROHABER"), 50);
    EXPECT_EQ(txt(d.fila(1), "CONCEPTO"), "Mi Pago n. 7");
    EXPECT_EQ(txt(d.fila(1), "DOCUMENTO"), "P.7");
    EXPECT_EQ(num(d.fila(2), "ASIEN"), 2);
    EXPECT_EQ(num(d.fila(2), "PTADEBE"), 41597);
    TablaLeida s = subcuentas();
    ASSERT_EQ(s.filas.size(), 4);
    EXPECT_EQ(txt(s.fila(0), "TITULO"), "Suministros Norte");
    EXPECT_EQ(txt(s.fila(1), "TITULO"), "TESORERIA");
    // A deleted supplier: its code alone.
    EXPECT_EQ(txt(s.fila(2), "COD"), "4000099");
    EXPECT_EQ(txt(s.fila(2), "TITULO"), "");
    EXPECT_TRUE(registro(Pagos, 7).value("contabilidado").toBool());
    // The same range again finds both payments marked, so it exports nothing and the journal is
    // emptied.
    EXPECT_EQ(exporta(peticion(Pagos, 1, 10)), 0);
    EXPECT_TRUE(diario().filas.isEmpty());

    // Receipts: their own treasury account in the clauses, and the method filter.
    fila("Recibos de Clientes", {{"Numero", 1}, {"Cliente", 12}, {"Vencimiento", QDate(2024, 5, 2)}, {"Importe", 100.5},
                                 {"Clausulas", QStringLiteral("  5720001")}, {"Forma de Pago", 5}});
    // Clauses holding just a blank count as no treasury account, so this receipt falls back on
    // 5700001 when it is exported at the end of the test.
    fila("Recibos de Clientes", {{"Numero", 2}, {"Cliente", 12}, {"Vencimiento", QDate(2024, 5, 2)}, {"Importe", 10},
                                 {"Clausulas", QStringLiteral(" ")}, {"Forma de Pago", 3}});
    PeticionEnlace p = peticion(Recibos, 1, 2);
    // The payment method filter is text holding a number. It keeps receipt 1, of method 5, and
    // leaves receipt 2, of method 3, unmarked.
    p.forma_pago = QStringLiteral("5");
    ASSERT_EQ(exporta(p), 1);
    d = diario();
    ASSERT_EQ(d.filas.size(), 2);
    EXPECT_EQ(txt(d.fila(0), "SUBCTA"), "4300012");
    EXPECT_EQ(txt(d.fila(0), "CONTRA"), "5720001");
    EXPECT_EQ(num(d.fila(0), "PTAHABER"), 16722);
    EXPECT_DOUBLE_EQ(num(d.fila(0), "EUROHABER"), 100.5);
    EXPECT_EQ(txt(d.fila(1), "SUBCTA"), "5720001");
    EXPECT_EQ(num(d.fila(1), "PTADEBE"), 16722);
    EXPECT_EQ(txt(d.fila(1), "CONCEPTO"), "Mi Recibo n. 1");
    EXPECT_EQ(txt(d.fila(1), "DOCUMENTO"), "R.1");
    s = subcuentas();
    ASSERT_EQ(s.filas.size(), 1);
    EXPECT_EQ(txt(s.fila(0), "COD"), "4300012");
    EXPECT_TRUE(registro(Recibos, 1).value("contabilidado").toBool());
    EXPECT_FALSE(registro(Recibos, 2).value("contabilidado").toBool());
    // The other method's receipt is left for a later run, on the field's own treasury account.
    ASSERT_EQ(exporta(peticion(Recibos, 1, 2)), 1);
    EXPECT_EQ(txt(diario().fila(0), "CONTRA"), "5700001");
}

// A sealed receipt of 100,50 made 999,50 outside the program is neither exported nor marked:
// the run is refused naming it, and the link folder stays as it was.
TEST_F(ProcesoEnlace, AReceiptChangedOutsideTheProgramRefusesTheRun) {
    for (qint32 n : {1, 2}) {
        fila("Recibos de Clientes", {{"Numero", n}, {"Cliente", 12}, {"Vencimiento", QDate(2024, 5, 2)}, {"Importe", 100.5}});
        // With true the call seals the receipt as it stands; with false, as used below, it reports
        // the state of the seal.
        SelloHashDocumento(Recibos, n, true);
    }
    // Exporting receipt 2 first gives the link folder a journal whose fingerprint can be compared
    // after the refused run.
    ASSERT_EQ(exporta(peticion(Recibos, 2, 2)), 1);
    const QByteArray antes = huella(carpeta_enlace() + "/XDIARIO.DBF");
    // Writing the amount directly in SQL leaves the old seal in place, which is how the change
    // comes to light.
    base_datos_empresa().Execute("UPDATE [Recibos de Clientes] SET [Importe] = 999.5 WHERE [Numero] = 1");
    ASSERT_EQ(SelloHashDocumento(Recibos, 1, false), "Modificada");
    try {
        exporta(peticion(Recibos, 1, 2));
        ADD_FAILURE() << "the run was not refused";
    } catch (const RecibosAlterados& r) {
        EXPECT_TRUE(r.texto().contains("- Recibo 1 (999,50)")) << r.texto().toStdString();
    }
    EXPECT_FALSE(registro(Recibos, 1).value("contabilidado").toBool());
    EXPECT_EQ(huella(carpeta_enlace() + "/XDIARIO.DBF"), antes);
}

// A run without documents must not leave the previous rows behind, or the accountant's program
// could read the same entries a second time.
TEST_F(ProcesoEnlace, EmptySelectionReplacesTheLinkFilesWithEmptyOnes) {
    factura_dos_tipos(5);
    ASSERT_EQ(exporta(peticion(Ventas, 5, 5)), 1);
    ASSERT_EQ(diario().filas.size(), 4);
    EXPECT_EQ(exporta(peticion(Ventas, 6, 9)), 0);
    EXPECT_TRUE(diario().filas.isEmpty());
    EXPECT_TRUE(subcuentas().filas.isEmpty());
    // Nothing else is left in the link folder.
    EXPECT_EQ(QDir(carpeta_enlace()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Both files carry the day they were written in their header, with rows or without.
TEST_F(ProcesoEnlace, LinkFilesCarryTheDayTheyWereWritten) {
    factura_dos_tipos(5);
    // The second case asks for 5 to 4, an inverted range that selects nothing, so the date is also
    // checked on files without rows.
    for (const auto& [dia, hasta, filas] : {std::tuple{QDate(2031, 2, 3), 5, 4}, std::tuple{QDate(2027, 11, 30), 4, 0}}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        // The clock must be set before the export, because the header takes its date from the run
        // and not from the invoice, which is of 2024.
        reloj(QDateTime(dia, QTime(9, 0)));
        exporta(peticion(Ventas, 5, hasta));
        const TablaLeida d = diario(), s = subcuentas();
        EXPECT_EQ(d.filas.size(), filas);
        EXPECT_EQ(d.fecha.toStdString(), dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(s.fecha.toStdString(), dia.toString(Qt::ISODate).toStdString());
    }
}

// Every failure leaves the link folder as it was and marks nothing.
TEST_F(ProcesoEnlace, AFailedRunMarksNothingAndLeavesTheLinkFolderAsItWas) {
    factura_dos_tipos(1);
    // Fills the link folder so that the failing runs have something to preserve; the update below
    // then removes the mark, so a later mark could only come from a failing run.
    ASSERT_EQ(exporta(peticion(Ventas, 1, 1)), 1);
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0, Documento = NULL");
    // Receipts 1 and 2 are valid and the third has a client code too long for its account, so the
    // first case fails with valid receipts in its range.
    for (int n : {1, 2, 3})
        fila("Recibos de Clientes", {{"Numero", n}, {"Cliente", n == 3 ? 12345 : 12}, {"Vencimiento", QDate(2024, 5, 2)},
                                     {"Importe", 10}});

    const std::vector<CasoFallo> casos = {
        {"client 12345 on the third receipt", [&] { return peticion(Recibos, 1, 3); }, 5, "12345"},
        {"a method that is no number",
         [&] {
             // The range stops at receipt 2 to keep the long client code out; the filter alone can
             // make this run fail.
             PeticionEnlace p = peticion(Recibos, 1, 2);
             p.forma_pago = "x";
             return p;
         },
         13, ""},
        {"a missing template",
         [&] {
             QFile::remove(ruta("XSUBCTA_CONTAPLUS.DBF"));
             return peticion(Ventas, 1, 1);
         },
         53, "XSUBCTA_CONTAPLUS.DBF"},
        {"a read-only link folder",
         [&] {
             // Restores the template deleted by the case before, so that the folder without write
             // permission is what stops the run. These cases must keep their order.
             plantillas();
             QFile::setPermissions(carpeta_enlace(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return peticion(Ventas, 1, 1);
         },
         75, "Enlace"},
    };
    comprueba_fallos(casos, variante_contaplus(), [&] {
        EXPECT_FALSE(registro(Recibos, 1).value("contabilidado").toBool());
        EXPECT_FALSE(registro("Cabecera Facturas de Venta", 1).value("Facturado").toBool());
    });
}

TEST_F(ProcesoEnlace, TextsTakeTheTemplatesCodePageAndTheirColumnsWidth) {
    // The second argument sets the code page that the templates declare, and the export has to
    // follow it: the files are read back as cp850.
    plantillas("CONTAPLUS", 0x02);
    // A client's name takes 250 characters.
    fila("Clientes", {{"Codigo", 16}, {"Razon Social", QStringLiteral("Peña & Cía ✓")}});
    // The journal's sub-account title holds 30 characters, so the 250 are cut without failing the
    // run. Text is shortened where a number too wide is an error.
    fila("Clientes", {{"Codigo", 17}, {"Razon Social", QString(250, QLatin1Char('N'))}});
    fila("Recibos de Clientes", {{"Numero", 1}, {"Cliente", 16}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 1}});
    fila("Recibos de Clientes", {{"Numero", 2}, {"Cliente", 17}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 1}});
    ASSERT_EQ(exporta(peticion(Recibos, 1, 2)), 2);
    const TablaLeida s = subcuentas();
    EXPECT_EQ(s.codificacion, "cp850");
    // The letters ñ and í exist in cp850 and survive; the check mark does not and becomes a
    // question mark.
    EXPECT_EQ(txt(s.fila(0), "TITULO"), "Peña & Cía ?");
    EXPECT_EQ(txt(s.fila(1), "TITULO"), QString(30, QLatin1Char('N')));
}

TEST_F(ProcesoEnlace, ANumberTooWideForItsColumnFailsTheRun) {
    // 1e14 euros is about 1.66e16 pesetas, 17 digits, more than the peseta column can hold.
    // Cutting it like a text would post a false amount, so the run must stop and name the column.
    fila("Pagos a Proveedores", {{"Numero", 1}, {"Proveedor", 15}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 1e14}});
    try {
        exporta(peticion(Pagos, 1, 1));
        ADD_FAILURE() << "the run did not fail";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), 6);
        EXPECT_TRUE(e.descripcion().contains("PTADEBE"));
    }
    EXPECT_FALSE(registro(Pagos, 1).value("contabilidado").toBool());
    // No earlier run filled the folder in this test, so the journal must not exist at all, not
    // even partly written.
    EXPECT_FALSE(QFile::exists(carpeta_enlace() + "/XDIARIO.DBF"));
}

}  // namespace
