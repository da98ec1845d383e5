// The purchase core on rectifying invoices: a save brings stock, lots and prices in and writes the
// invoice's own payments; a re-save moves only the difference; delete undoes it all; a failure
// half-way leaves every table as it was; an invoice's payments are never read nor touched.

#include "core/text/FormatoImporte.h"
#include "PruebaCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/compras/PagosCompras.h"
#include "documents/compras/DocumentosCompras.h"

#include <QFile>
#include <stdexcept>

namespace tarnex::pruebas {
namespace {

// Runs the purchase logic for rectifying invoices against the test database and compares tables
// before and after. SetUp plants an ordinary invoice with the same number, 2400003, and payment
// 40, so a mix-up between the two kinds shows at once. Tests build a document with rectificativa,
// hand it to guarda or elimina on logica, and read the result back through the small helpers. In
// guarda the first flag marks a new document and the second limits a change to the header; in
// elimina the flag decides whether the payments go too.
class Rectificativas : public PruebaCompras {
protected:
    void SetUp() override {
        PruebaCompras::SetUp();
        reloj(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        // The 50 % margin makes the sale price follow the purchase price; starting from 1, the
        // later 9 can only come from a recalculation.
        bd().Execute("UPDATE [Articulos] SET [Beneficio PVP 1] = 50, [PVP 1] = 1 WHERE [Referencia] = 'A1'");
        articulo("A2", 0, 0);
        fila("Formas de Pago", {{"Codigo", 1}, {"Nombre", "Contado"}, {"Numero Pagos", 1}, {"Dias Pago 1", 0},
                                {"Porcentaje Pago 1", 100.0}});
        // A purchase invoice of the same number with its own payment.
        documento("Facturas de Compra", 2400003, {{"Proveedor", 7}, {"Fecha", QDate(2024, 3, 1)}}, {});
        fila("Pagos a Proveedores", {{"Numero", 40}, {"Factura", 2400003}, {"Importe", 99.0},
                                     {"Rectificativa", false}, {"Descripcion", "Pago su Factura nº F-1"}});
    }

    // Rectifying invoice 24/00003 of supplier 7, "R-77", paid at once.
    Documento rectificativa(std::vector<LineaCompra> lineas, const QString& total) {
        Documento p = compra(24, 3, std::move(lineas), documentos::RectificativasCompra);
        p.fecha = QDate(2024, 3, 15);
        p.su_numero = "R-77";
        p.forma_pago = 1;
        // The plan is built from the total text given here, not from the lines, so a test has to
        // pass a figure that suits it: 4 at 6 plus 21 % is "29,04". The text must be a readable
        // amount, because the result of lee_importe is dereferenced unchecked.
        p.vencimientos = plan_pagos_compra(1, p.fecha, 7, *lee_importe(total), "Pagos a Proveedores");
        return p;
    }
    static LineaCompra con_lote(LineaCompra l, const QString& lote) {
        l.lote = lote;
        return l;
    }
    double dato(const QString& articulo, const QString& campo) { return articulo_campo(articulo, campo); }
    double lote(const QString& articulo, const QString& l) {
        // COALESCE makes a lot without rows read as 0, so this sum alone can't tell an emptied lot
        // from a removed one; the tests count rows for that.
        return valor("SELECT COALESCE(SUM([Cantidad]), 0) FROM [Articulos por Lotes] WHERE [Articulo] = ? AND [Lote] = ?",
                     {articulo, l}).toDouble();
    }
    int cuenta(const QString& sql) { return valor(sql).toInt(); }

    DocumentosCompras logica{documentos::RectificativasCompra};
};

TEST_F(Rectificativas, SaveBringsStockPricesAndOwnPaymentsAndDeleteUndoesThem) {
    ASSERT_EQ(logica.guarda(rectificativa({con_lote(linea("A1", 4, 6), "L1")}, "29,04"), true, false),
              DocumentosCompras::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(dato("A1", "Stock"), 14);
    EXPECT_DOUBLE_EQ(lote("A1", "L1"), 4);
    EXPECT_DOUBLE_EQ(dato("A1", "Ultimo Precio Compra"), 6);
    EXPECT_DOUBLE_EQ(dato("A1", "Precio Compra Proveedor 2"), 6);
    // A1 starts with 10 units at 5, and 4 come in at 6: (50 + 24) / 14.
    EXPECT_NEAR(dato("A1", "Precio Medio Compra"), 74.0 / 14, 1e-4);
    // The new purchase price 6 plus the 50 % margin set in SetUp.
    EXPECT_DOUBLE_EQ(dato("A1", "PVP 1"), 9);
    EXPECT_EQ(bd().valor_consulta("SELECT [Moneda] FROM [Cabecera Facturas Rectificativas de Compra]").toInt(), 2);
    EXPECT_TRUE(ultima_linea_log().endsWith(";CREACION Factura Rectificativa de Compra N. 2400003"))
        << ultima_linea_log().toStdString();
    auto p = bd().OpenRecordset("SELECT * FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0");
    ASSERT_FALSE(p->Eof());
    // Payment numbers run on through the whole table, so this one follows the ordinary invoice's
    // payment 40.
    EXPECT_EQ(p->valor("Numero").toInt(), 41);
    EXPECT_EQ(p->valor("Factura").toInt(), 2400003);
    EXPECT_EQ(formatea(p->valor("Importe"), 2), "29,04");
    EXPECT_EQ(p->valor("Descripcion").toString(), "Pago su Facturas Rectificativas de Compra nº R-77");
    // Lets go of the open recordset before the same table is read again and then deleted from.
    p.reset();
    // Each kind reads only its own.
    ASSERT_EQ(pagos_compra_guardados(bd(), "Pagos a Proveedores", 2400003, true).size(), 1u);
    EXPECT_DOUBLE_EQ(pagos_compra_guardados(bd(), "Pagos a Proveedores", 2400003, true)[0].importe, 29.04);

    ASSERT_EQ(logica.elimina(2400003, true), DocumentosCompras::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(dato("A1", "Stock"), 10);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Articulos por Lotes] WHERE [Articulo] = 'A1'"), 0);
    // Taking the purchase out reverses the average: (74 - 24) / 10 is 5 again.
    EXPECT_NEAR(dato("A1", "Precio Medio Compra"), 5, 1e-4);
    // No purchase left to take a last price from.
    EXPECT_DOUBLE_EQ(dato("A1", "Ultimo Precio Compra"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas Rectificativas de Compra]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Cabecera Facturas Rectificativas de Compra]"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0"), 0);
    // Payment 40 carries the same invoice number, so only the Rectificativa mark keeps it out of
    // the delete.
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Numero] = 40 AND [Factura] = 2400003"), 1);
    EXPECT_TRUE(ultima_linea_log().endsWith(";ELIMINACION Factura Rectificativa de Compra N. 2400003"));
}

TEST_F(Rectificativas, ResaveMovesTheDifferenceKeepsPaymentsAndKeptPaymentsLoseTheirInvoice) {
    ASSERT_EQ(logica.guarda(rectificativa({linea("A1", 2, 5)}, "12,10"), true, false),
              DocumentosCompras::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(dato("A1", "Stock"), 12);
    // Stored in another currency earlier: the change keeps it.
    bd().Execute("UPDATE [Cabecera Facturas Rectificativas de Compra] SET [Moneda] = 1");
    Documento p = rectificativa({linea("A1", 5, 5), linea("A2", 1, 3)}, "30,25");
    p.su_numero = "R-78";
    ASSERT_EQ(logica.guarda(p, false, false), DocumentosCompras::Resultado::Hecho);
    // The stored 2 go out and the new 5 come in: 12 - 2 + 5. Adding the new lines without taking
    // the old ones back would give 17.
    EXPECT_DOUBLE_EQ(dato("A1", "Stock"), 15);
    EXPECT_DOUBLE_EQ(dato("A2", "Stock"), 1);
    // 10 at 5, the 2 at 5 taken back, 5 at 5 in: still 5.
    EXPECT_NEAR(dato("A1", "Precio Medio Compra"), 5, 1e-4);
    EXPECT_EQ(bd().valor_consulta("SELECT [Moneda] FROM [Cabecera Facturas Rectificativas de Compra]").toInt(), 1);
    EXPECT_EQ(bd().valor_consulta("SELECT [Su Factura] FROM [Cabecera Facturas Rectificativas de Compra]").toString(), "R-78");
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas Rectificativas de Compra]"), 2);
    // The payments of the first save stay as they were.
    EXPECT_EQ(formatea(bd().valor_consulta("SELECT [Importe] FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0"), 2),
              "12,10");
    EXPECT_TRUE(ultima_linea_log().endsWith(";MODIFICACION Factura Rectificativa de Compra N. 2400003"));

    // Header only: lines, stock and prices stay.
    p.lineas = {linea("A1", 50, 1)};
    ASSERT_EQ(logica.guarda(p, false, true), DocumentosCompras::Resultado::Hecho);
    EXPECT_DOUBLE_EQ(dato("A1", "Stock"), 15);
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Lineas Facturas Rectificativas de Compra]"), 2);

    // Payments kept on delete no longer point at the number; the invoice's are untouched.
    ASSERT_EQ(logica.elimina(2400003, false), DocumentosCompras::Resultado::Hecho);
    // Reads the Factura value itself, not a count: the kept payment now holds 0 there.
    EXPECT_EQ(cuenta("SELECT [Factura] FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0"), 0);
    // Only payment 40 may match; a kept payment still pointing at the number would make it 2.
    EXPECT_EQ(cuenta("SELECT count(*) FROM [Pagos a Proveedores] WHERE [Factura] = 2400003"), 1);
    EXPECT_DOUBLE_EQ(dato("A1", "Stock"), 10);
    EXPECT_DOUBLE_EQ(dato("A2", "Stock"), 0);
    // Nothing left in stock: no average.
    EXPECT_DOUBLE_EQ(dato("A2", "Precio Medio Compra"), 0);
}

TEST_F(Rectificativas, FailureHalfWayChangesNothingAndRefusalsWriteNothing) {
    ASSERT_EQ(logica.guarda(rectificativa({con_lote(linea("A1", 4, 6), "L1")}, "29,04"), true, false),
              DocumentosCompras::Resultado::Hecho);
    // The picture is taken after a good save, so the failures below have stock, lots, prices and
    // payments to spoil.
    const QString antes = foto();
    const QString log = ultima_linea_log();
    // The hook stays armed until it is replaced, so it stops both the re-save and the delete
    // below.
    logica.fija_fallo_prueba([] { throw std::runtime_error("disco lleno"); });
    // Quantity, price and lot all differ from what is stored, so a partly kept change would alter
    // the picture.
    Documento p = rectificativa({con_lote(linea("A1", 9, 8), "L2")}, "0");
    EXPECT_ANY_THROW(logica.guarda(p, false, false));
    EXPECT_EQ(foto(), antes);
    EXPECT_ANY_THROW(logica.elimina(2400003, true));
    EXPECT_EQ(foto(), antes);
    // A MODIFICACION or ELIMINACION line would differ from the stored CREACION line, so an equal
    // last line shows that the failed operations logged nothing.
    EXPECT_EQ(ultima_linea_log(), log);

    // An empty function disarms the hook. From here on the refusals come back as results instead
    // of exceptions.
    logica.fija_fallo_prueba({});
    EXPECT_EQ(logica.guarda(p, true, false), DocumentosCompras::Resultado::NumeroExiste);
    p.numero = Documento::compone(24, 9);
    EXPECT_EQ(logica.guarda(p, false, false), DocumentosCompras::Resultado::NoEncontrado);
    EXPECT_EQ(logica.elimina(2400009, true), DocumentosCompras::Resultado::NoEncontrado);
    EXPECT_EQ(foto(), antes);
    EXPECT_EQ(ultima_linea_log(), log);
}

TEST_F(Rectificativas, TheLongestSupplierNumberFitsItsPaymentsDescription) {
    Documento p = rectificativa({linea("A1", 1, 6)}, "7,26");
    // The fixed words take 45 characters, so with these 25 the description reaches 70 and has to
    // be stored uncut.
    p.su_numero = QString(25, QLatin1Char('9'));
    ASSERT_EQ(logica.guarda(p, true, false), DocumentosCompras::Resultado::Hecho);
    EXPECT_EQ(valor("SELECT [Descripcion] FROM [Pagos a Proveedores] WHERE [Rectificativa] <> 0").toString(),
              "Pago su Facturas Rectificativas de Compra nº " + QString(25, QLatin1Char('9')));
}

}  // namespace
}  // namespace tarnex::pruebas
