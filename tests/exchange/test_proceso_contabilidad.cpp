// The second accounting link's run: its own templates, entries that balance on their last row,
// no VAT sub-account rows, every receipt and payment of the range each time, and the same all or
// nothing as the first link.

#include "PruebaEnlace.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "exchange/dbase_link/frmEnlaceContaplus.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <memory>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Runs the second link's export over invoices, receipts and payments put straight into a test
// company, then reads back the work files and the records' marks. SetUp builds on the PruebaEnlace
// fixture with the second link's templates, three tax types, one client and one supplier, so a
// test adds just its own documents. Most tests go through exporta_c, which fixes the variant; the
// first drives the window's button instead. Runs replace the link files, so rows must be read
// before the next export. Amounts are checked in euros and in pesetas at 166.386.
class ProcesoContabilidad : public PruebaEnlace {
protected:
    void SetUp() override {
        PruebaEnlace::SetUp();
        plantillas(QStringLiteral("CONTABILIDAD"));
        // Types 1 and 3 share the 21 % rate and differ in the surcharge. A line at 21 % without
        // surcharge is booked to 4770021, by its rate, while one with 5.2 % is booked to 4770001,
        // by its type code.
        tipos_impuestos({{1, 21, 5.2}, {2, 10, 0}, {3, 21, 0}});
        fila("Clientes", {{"Codigo", 25}, {"Razon Social", QStringLiteral("Cliente 25")}});
        fila("Proveedores", {{"Codigo", 12}, {"Razon Social", QStringLiteral("Proveedor 12")}});
    }
    int exporta_c(const PeticionEnlace& p) { return exporta(p, variante_contabilidad()); }
};

// Goes through the real window to cover the required field, the confirmation and the closing
// message as well as the export. Fields 10 and 11 are the two ends of the number range.
TEST_F(ProcesoContabilidad, WindowRoadExportsThreeInvoicesNumberedFromOneEachRun) {
    for (int n : {1, 2, 3}) factura(Ventas, n, {{"Cliente", 25}}, {{1, 100, 0, 21, 0}});
    frmEnlaceContabilidad v;
    v.show();
    QApplication::processEvents();
    v.btnProcesar_Click();
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"Desde Número:. Campo a rellenar obligatorio."});
    msg.limpia();
    v.campo(10)->setText("1");
    v.campo(11)->setText("3");
    // The second pass finds the three invoices already marked and must still take them, with
    // entries starting again at 1. Three rows per invoice (client, sales, VAT) give nine rows, so
    // rows 0, 3 and 8 belong to entries 1, 2 and 3.
    for (int vez = 0; vez < 2; ++vez) {
        msg.limpia();
        msg.responde(Respuesta::Si);
        v.btnProcesar_Click();
        EXPECT_EQ(msg.textos_mostrados(), QStringList({"¿Confirma el inicio del proceso?",
                                                       "Proceso teminado con éxito.\n3  Facturas de Venta traspasados."}));
        const TablaLeida d = diario();
        ASSERT_EQ(d.filas.size(), 9);
        EXPECT_EQ(num(d.fila(0), "ASIEN"), 1);
        EXPECT_EQ(num(d.fila(3), "ASIEN"), 2);
        EXPECT_EQ(num(d.fila(8), "ASIEN"), 3);
    }
    for (int n : {1, 2, 3}) {
        const QVariantMap c = registro("Cabecera Facturas de Venta", n);
        EXPECT_TRUE(c.value("Facturado").toBool());
        EXPECT_EQ(c.value("Documento").toString(), "En ContaPlus con fecha 15-03-2024");
        EXPECT_EQ(SelloHashDocumento(Ventas, n, false), "Emitida");
    }
    // The work files are the second link's own; the results keep the accountant's names.
    EXPECT_TRUE(QFile::exists(carpeta_enlace() + "/XDIARIO.DBF"));
    EXPECT_EQ(GetSetting("ContaPlus", "Clientes"), "430");

    msg.limpia();
    msg.responde(Respuesta::Si);
    // A range whose start lies after its end is no error: it selects nothing, reports 0 and still
    // replaces both files, which must no longer hold the nine rows of the previous run.
    v.campo(10)->setText("9");
    v.campo(11)->setText("4");
    v.btnProcesar_Click();
    EXPECT_EQ(msg.ultimo().texto, "Proceso teminado con éxito.\n0  Facturas de Venta traspasados.");
    EXPECT_TRUE(diario().filas.isEmpty());
    EXPECT_TRUE(subcuentas().filas.isEmpty());
}

// The last credit row is what remains of the client's debit in pesetas, not its own conversion.
// For invoice 1 the total 1.63 gives 271 and the base 1.35 gives 225, so VAT gets 271 - 225 = 46,
// although 0.28 converted directly would round to 47.
TEST_F(ProcesoContabilidad, SalesEntriesBalanceOnTheirLastCreditRow) {
    factura(Ventas, 1, {{"Cliente", 25}}, {{1, 1.35, 0, 21, 0}});                       // 1,63 = 1,35 + 0,28
    factura(Ventas, 2, {{"Cliente", 25}}, {{2, 50, 10, 21, 0}, {1, 20, 0, 10, 0}});     // two rates
    factura(Ventas, 3, {{"Cliente", 25}}, {{1, 100, 0, 21, 5.2}});                      // surcharge, type 1
    ASSERT_EQ(exporta_c(peticion(Ventas, 1, 3)), 3);
    const TablaLeida d = diario();
    ASSERT_EQ(d.filas.size(), 3 + 4 + 4);
    EXPECT_EQ(num(d.fila(0), "PTADEBE"), 271);
    EXPECT_EQ(num(d.fila(1), "PTAHABER"), 225);
    EXPECT_EQ(txt(d.fila(1), "CONCEPTO"), "Mi Factura n. 1");
    EXPECT_EQ(txt(d.fila(2), "SUBCTA"), "4770021");
    EXPECT_EQ(num(d.fila(2), "PTAHABER"), 46);
    // The euro figure follows from the corrected pesetas: 46 / 166.386 is about 0.276, and the
    // tolerance of half a cent admits the rounded 0.28.
    EXPECT_NEAR(num(d.fila(2), "EUROHABER"), 46 / 166.386, 0.005);
    EXPECT_EQ(num(d.fila(2), "BASEIMPO"), 225);
    EXPECT_DOUBLE_EQ(num(d.fila(2), "BASEEURO"), 1.35);
    // Rows 3 to 6 are invoice 2. Its 21 % base is 2 × 50 less 10 %, that is 90.00 or 14975
    // pesetas, and its 10 % base is 20.00 or 3328 pesetas.
    EXPECT_EQ(num(d.fila(5), "BASEIMPO"), 14975);
    EXPECT_DOUBLE_EQ(num(d.fila(5), "BASEEURO"), 90.00);
    EXPECT_EQ(num(d.fila(6), "BASEIMPO"), 3328);
    EXPECT_DOUBLE_EQ(num(d.fila(6), "BASEEURO"), 20.00);
    EXPECT_EQ(txt(d.fila(9), "SUBCTA"), "4770001");
    EXPECT_EQ(txt(d.fila(10), "SUBCTA"), "4750001");
    // Only the client and the sales sub-account, every invoice.
    const TablaLeida s = subcuentas();
    // Two rows for each of three invoices: the same client and sales accounts are written again
    // instead of being merged.
    ASSERT_EQ(s.filas.size(), 6);
    EXPECT_EQ(txt(s.fila(0), "COD"), "4300025");
    EXPECT_EQ(txt(s.fila(1), "TITULO"), "VENTAS");
    EXPECT_EQ(pitidos, 0);

    // Without tax types the sales row takes the whole total.
    tipos_impuestos({});
    // Invoice 1 was marked by the run above and is exported again. With no VAT row left, the sales
    // row is the last credit and so takes all 271 pesetas.
    ASSERT_EQ(exporta_c(peticion(Ventas, 1, 1)), 1);
    ASSERT_EQ(diario().filas.size(), 2);
    EXPECT_EQ(num(diario().fila(1), "PTAHABER"), 271);
    EXPECT_NEAR(num(diario().fila(1), "EUROHABER"), 271 / 166.386, 0.005);
}

// The supplier's own reference F118/24 is stored but must not reach the journal: concept and
// document are built from the internal number 7. The last debit is again the remainder, 271 - 225
// = 46.
TEST_F(ProcesoContabilidad, PurchaseEntriesAreEntriesOfTheirOwnNumber) {
    tipos_impuestos({{1, 21, 0}});
    factura(Compras, 7, {{"Proveedor", 12}, {"Su Factura", QStringLiteral("F118/24")}}, {{1, 1.35, 0, 21, 0}});
    ASSERT_EQ(exporta_c(peticion(Compras, 7, 7)), 1);
    const TablaLeida d = diario();
    ASSERT_EQ(d.filas.size(), 3);
    EXPECT_EQ(txt(d.fila(0), "SUBCTA"), "4000012");
    EXPECT_EQ(txt(d.fila(1), "SUBCTA"), "6000001");
    EXPECT_EQ(num(d.fila(2), "PTADEBE"), 46);
    EXPECT_NEAR(num(d.fila(2), "EURODEBE"), 46 / 166.386, 0.005);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(txt(d.fila(i), "CONCEPTO"), "Entrada n. 7");
        EXPECT_EQ(txt(d.fila(i), "DOCUMENTO"), "E.7");
    }
    ASSERT_EQ(subcuentas().filas.size(), 2);
    EXPECT_EQ(txt(subcuentas().fila(1), "TITULO"), "COMPRAS");
    EXPECT_TRUE(registro("Cabecera Facturas de Compra", 7).value("Facturado").toBool());
}

TEST_F(ProcesoContabilidad, ReceiptsAndPaymentsAreTakenEveryRunAndNeverMarked) {
    fila("Recibos de Clientes", {{"Numero", 1}, {"Cliente", 25}, {"Vencimiento", QDate(2024, 5, 2)}, {"Importe", 100.5},
                                 {"Forma de Pago", 5}});
    // This receipt is already flagged as posted and must be taken all the same. Its clauses name a
    // treasury account after two leading spaces, which replaces the default 5700001.
    fila("Recibos de Clientes", {{"Numero", 2}, {"Cliente", 25}, {"Vencimiento", QDate(2024, 5, 2)}, {"Importe", 1},
                                 {"Clausulas", QStringLiteral("  5720001")}, {"contabilidado", true}});
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_EQ(exporta_c(peticion(Recibos, 1, 2)), 2);
        const TablaLeida d = diario();
        ASSERT_EQ(d.filas.size(), 4);
        EXPECT_EQ(txt(d.fila(0), "SUBCTA"), "4300025");
        EXPECT_EQ(txt(d.fila(0), "CONTRA"), "5700001");
        EXPECT_EQ(num(d.fila(0), "PTAHABER"), 16722);
        EXPECT_DOUBLE_EQ(num(d.fila(0), "EUROHABER"), 100.5);
        EXPECT_EQ(txt(d.fila(1), "SUBCTA"), "5700001");
        EXPECT_EQ(num(d.fila(1), "PTADEBE"), 16722);
        EXPECT_EQ(txt(d.fila(1), "CONCEPTO"), "Mi Recibo n. 1");
        EXPECT_EQ(txt(d.fila(1), "DOCUMENTO"), "R.1");
        EXPECT_EQ(txt(d.fila(2), "CONTRA"), "5720001");
        // A receipt writes one sub-account row, the client's, even when it names its own treasury
        // account; a payment, further down, writes two.
        EXPECT_EQ(subcuentas().filas.size(), 2);
    }
    EXPECT_FALSE(registro(Recibos, 1).value("contabilidado").toBool());

    fila("Pagos a Proveedores", {{"Numero", 1}, {"Proveedor", 12}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 250}});
    fila("Pagos a Proveedores", {{"Numero", 2}, {"Proveedor", 12}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 10}});
    // Supplier 77 has no record: its account is still formed from the code, and its title stays
    // empty.
    fila("Pagos a Proveedores", {{"Numero", 3}, {"Proveedor", 77}, {"Vencimiento", QDate(2024, 4, 30)}, {"Importe", 1000000}});
    ASSERT_EQ(exporta_c(peticion(Pagos, 1, 3)), 3);
    const TablaLeida d = diario();
    ASSERT_EQ(d.filas.size(), 6);
    const double asientos[] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(num(d.fila(i), "ASIEN"), asientos[i]);
    // 250 × 166.386 is exactly 41596.5, so this pins the half being rounded up to 41597; rounding
    // halves to even would give 41596.
    EXPECT_EQ(num(d.fila(0), "PTADEBE"), 41597);
    EXPECT_DOUBLE_EQ(num(d.fila(0), "EURODEBE"), 250);
    EXPECT_EQ(num(d.fila(2), "PTADEBE"), 1664);
    EXPECT_EQ(num(d.fila(4), "PTADEBE"), 166386000);
    const TablaLeida s = subcuentas();
    ASSERT_EQ(s.filas.size(), 6);
    const char* titulos[] = {"Proveedor 12", "TESORERIA", "Proveedor 12", "TESORERIA", "", "TESORERIA"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(txt(s.fila(i), "TITULO"), titulos[i]) << i;
    EXPECT_EQ(txt(s.fila(4), "COD"), "4000077");
    EXPECT_FALSE(registro(Pagos, 1).value("contabilidado").toBool());
}

TEST_F(ProcesoContabilidad, AFailedRunMarksNoInvoiceAndLeavesTheLinkFolderAsItWas) {
    // Client 25 becomes account 4300025, with four digits after the prefix. The five digits of
    // 12345 do not fit, so the run has to fail.
    fila("Clientes", {{"Codigo", 12345}, {"Razon Social", QStringLiteral("Largo")}});
    // The unusable client sits on the third invoice, so the failure comes after two valid ones,
    // and neither of these may end up marked.
    for (int n : {1, 2, 3}) factura(Ventas, n, {{"Cliente", n == 3 ? 12345 : 25}}, {{1, 10, 0, 21, 0}});
    factura(Ventas, 4, {{"Cliente", 25}}, {{1, 10, 0, 21, 0}});
    // A good run first puts real files in the link folder, so the failures below have earlier
    // content to preserve. The update after it clears the mark this run left.
    ASSERT_EQ(exporta_c(peticion(Ventas, 4, 4)), 1);
    base_datos_empresa().Execute("UPDATE [Cabecera Facturas de Venta] SET Facturado = 0");

    const std::vector<CasoFallo> casos = {
        {"client 12345 on the third invoice", [&] { return peticion(Ventas, 1, 3); }, 5, "12345"},
        {"a mark that cannot be written",
         [&] {
             // The trigger rejects the mark of invoice 2 alone. Invoice 1 could be marked on its
             // own, so finding it unmarked shows that the marks stand or fall together.
             base_datos_empresa().Execute(
                 "CREATE TRIGGER sin_marca BEFORE UPDATE OF Facturado ON [Cabecera Facturas de Venta] "
                 "WHEN NEW.Numero = 2 BEGIN SELECT RAISE(ABORT, 'marca rechazada'); END");
             return peticion(Ventas, 1, 2);
         },
         -1, "marca rechazada"},
        {"a missing template",
         [&] {
             // The cases depend on their order: the trigger of the previous case must go, or its
             // rejection could still affect the cases that follow.
             base_datos_empresa().Execute("DROP TRIGGER sin_marca");
             QFile::remove(ruta("XSUBCTA_CONTABILIDAD.DBF"));
             return peticion(Ventas, 1, 2);
         },
         53, "XSUBCTA_CONTABILIDAD.DBF"},
        {"a read-only link folder",
         [&] {
             // Puts back the template removed by the previous case; otherwise the run would fail
             // on that file instead of on the folder's permissions.
             plantillas(QStringLiteral("CONTABILIDAD"));
             QFile::setPermissions(carpeta_enlace(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return peticion(Ventas, 1, 2);
         },
         75, "Enlace"},
    };
    comprueba_fallos(casos, variante_contabilidad(), [&] {
        for (int n : {1, 2, 3}) EXPECT_FALSE(registro("Cabecera Facturas de Venta", n).value("Facturado").toBool()) << n;
    });
}

}  // namespace
