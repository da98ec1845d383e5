// The pre-check of an invoice and the rectifying invoice made from one.

#include "PruebaTbai.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {
// The fixture adds nothing to its base. The tests write invoices with factura, alter company,
// client or header rows by plain SQL, call the service directly and read the outcome from its
// return value, the captured messages and the tables.
class ServiciosTbai : public PruebaEmpresaTbai {};
}  // namespace

// The changes pile up and none is undone, so the order of the cases shows which reason wins. When
// the company name is emptied its NIF is still wrong, yet the name is what is reported.
TEST_F(ServiciosTbai, PreCheckTellsItsFourReasonsAndLeavesForeignClientsAlone) {
    factura(2600001, {{{1, 10, 21, 0}}}, 1);
    factura(2600002, {{{1, 10, 21, 0}}}, 2);
    EXPECT_EQ(ComprobarNifCliente(2600001, "Facturas de Venta"), "");
    // Neither value is a valid Spanish NIF: 12345678 calls for the letter Z, not A, and XX has no
    // digits. The third argument of factura is the client, so invoice 2600001 meets the first and
    // 2600002 the second.
    bd->Execute("UPDATE Clientes SET NIF = '12345678A' WHERE Codigo = 1");
    bd->Execute("UPDATE Clientes SET NIF = 'XX' WHERE Codigo = 2");
    EXPECT_EQ(ComprobarNifCliente(2600001, "Facturas de Venta"), "DNI/NIF del cliente no es correcto");
    EXPECT_EQ(ComprobarNifCliente(2600002, "Facturas de Venta"), "");
    bd->Execute("UPDATE [Datos Empresa] SET NIF = '12345678A'");
    EXPECT_EQ(ComprobarNifCliente(2600002, "Facturas de Venta"), "DNI/NIF de la Empresa no es correcto");
    bd->Execute("UPDATE [Datos Empresa] SET [Razon Social] = ''");
    EXPECT_EQ(ComprobarNifCliente(2600002, "Facturas de Venta"),
              "El Nombre Fiscal No esta relleno correctamente en Datos de Empresa");
    // For a natural person the name is read from NombreF: Razon Social is still empty here, and
    // the message changes to the one about name and surnames.
    GuardarConfiguracion("face", "Persona", "Fisica");
    bd->Execute("UPDATE [Datos Empresa] SET NombreF = ''");
    EXPECT_EQ(ComprobarNifCliente(2600002, "Facturas de Venta"),
              "El nombre y Apellidos no esta relleno correctamente en Datos de Empresa");
}

TEST_F(ServiciosTbai, RectifyingInvoiceCopiesNoFiscalColumn) {
    factura(2600001, {{{2, 10, 21, 0}}, {{1, 5, 10, 0}}});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET QrLabel = 'TBAI-X', SignatureValue = 'abc', "
                "tbai = 'TBAI-X', Anulada = '0' WHERE Numero = 2600001");
    const qint32 n = CrearRectificativaDesdeFactura(2600001);
    // Numbers are the series times 100000 plus a counter: the empty series 13 starts at 1300001,
    // which the refusal further down prints as 13/00001.
    EXPECT_EQ(n, 1300001);
    EXPECT_EQ(msg.ultimo().texto, "Factura Rectificativa Creada correctamente");
    const QString cab = "[Cabecera Facturas Rectificativas de Venta]";
    EXPECT_EQ(valor("SELECT facOriginal FROM " + cab + " WHERE Numero = ?", {n}).toInt(), 2600001);
    EXPECT_EQ(valor("SELECT Cliente FROM " + cab + " WHERE Numero = ?", {n}).toInt(), 1);
    // COALESCE turns NULL into an empty text and remove('0') drops zeros, so NULL, an empty text
    // and a numeric 0 count alike as not copied.
    for (const char* c : {"SerieE", "NumeroE", "QrLabel", "SignatureValue", "tbai"})
        EXPECT_TRUE(valor(QString("SELECT COALESCE(%1, '') FROM ").arg(c) + cab + " WHERE Numero = ?", {n})
                        .toString().remove('0').isEmpty()) << c;
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas Rectificativas de Venta] WHERE Numero = ?", {n}).toInt(), 2);
    // A second whole rectification of the invoice would credit it twice: refused, named, in any series.
    GuardarConfiguracion("Opciones", "SerieRectificativa", "14");
    // The log still holds the success message of the first call; it is emptied because the
    // comparison below is with the whole list of texts shown.
    msg.limpia();
    EXPECT_EQ(CrearRectificativaDesdeFactura(2600001), 0);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"La factura nº F26 - 1 ya está rectificada por la factura rectificativa nº 13/00001: otra "
                          "rectificativa completa la abonaría dos veces.\nNo se ha generado ningún documento."});
    EXPECT_FALSE(msg.ultimo().con_fichero_retenido);
    // A missing invoice: told, nothing written.
    EXPECT_EQ(CrearRectificativaDesdeFactura(2699999), 0);
    // One row covers both refusals: neither the repeated rectification nor the missing invoice
    // left a header behind.
    EXPECT_EQ(valor("SELECT count(*) FROM " + cab).toInt(), 1);
}

TEST_F(ServiciosTbai, RectifyingInvoiceIsDatedTheDayItIsMadeAndNumberedInItsSeries) {
    factura(2600001, {{{1, 10, 21, 0}}});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Fecha = '2026-06-01' WHERE Numero = 2600001");
    const QString cab = "[Cabecera Facturas Rectificativas de Venta]";
    // This earlier row leaves 1300001 to 1300003 free. The new number is the highest of the series
    // plus one, 1300005, and the gap is not filled.
    bd->Execute("INSERT INTO " + cab + " (Numero, Fecha, Cliente) VALUES (1300004, '2026-06-16', 1)");
    reloj(QDateTime(QDate(2026, 6, 17), QTime(9, 0)));
    const qint32 n = CrearRectificativaDesdeFactura(2600001);
    EXPECT_EQ(n, 1300005);
    EXPECT_EQ(valor("SELECT Fecha FROM " + cab + " WHERE Numero = ?", {n}).toDate().toString(Qt::ISODate).toStdString(),
              "2026-06-17");
    EXPECT_EQ(valor("SELECT facOriginal FROM " + cab + " WHERE Numero = ?", {n}).toInt(), 2600001);
    // A full series is refused; nothing spills into the next one.
    bd->Execute("INSERT INTO " + cab + " (Numero, Fecha, Cliente) VALUES (1399999, '2026-06-16', 1)");
    EXPECT_EQ(CrearRectificativaDesdeFactura(2600001), 0);
    EXPECT_EQ(valor("SELECT count(*) FROM " + cab).toInt(), 3);
}

// The rectifying invoice made with TicketBAI on is stored as the window makes it without: the
// goods come back into stock and it gets its receipts, negative, one per instalment.
TEST_F(ServiciosTbai, RectifyingInvoiceGivesStockBackAndGetsReceiptsAsWithoutTicketBai) {
    bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, Stock) VALUES ('A1', 'Tornillo de acero', 50)");
    bd->Execute("INSERT INTO [Formas de Pago] (Codigo, Nombre, [Numero Pagos], [Dias Pago 1], [Porcentaje Pago 1], "
                "[Dias Pago 2], [Porcentaje Pago 2]) VALUES (4, '30-60', 2, 30, 50, 60, 50)");
    // Two equal invoices, since a second whole rectification of the same one is refused: one goes
    // through the TicketBAI service, the other through the plain conversion, and the results are
    // compared.
    for (qint32 n : {2600001, 2600002}) {
        factura(n, {{{2, 10, 21, 0}}, {{1, 5.01, 10, 0}}});
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET [Forma de Pago] = 4 WHERE Numero = ?", {n});
    }
    auto stock = [&] { return valor("SELECT Stock FROM Articulos WHERE Referencia = 'A1'").toDouble(); };
    struct Recibos {
        int filas = 0, rectificativas = 0;
        double suma = 0;
    };
    auto recibos = [&](qint32 n) {
        Recibos r;
        r.filas = valor("SELECT count(*) FROM [Recibos de Clientes] WHERE Factura = ?", {n}).toInt();
        r.rectificativas =
            valor("SELECT count(*) FROM [Recibos de Clientes] WHERE Factura = ? AND Rectificativa <> 0", {n}).toInt();
        r.suma = valor("SELECT sum(Importe) FROM [Recibos de Clientes] WHERE Factura = ?", {n}).toDouble();
        return r;
    };

    const qint32 con = CrearRectificativaDesdeFactura(2600001);
    ASSERT_EQ(con, 1300001);
    // 50 plus the 2 and 1 units of the two lines. The invoices written by factura did not lower
    // the stock, so the rise is the rectification's own.
    EXPECT_DOUBLE_EQ(stock(), 53);
    // Half of 29.71 is 14.855: two receipts rounded the same way would add up to 29.70 or 29.72,
    // outside the tolerance below, so one of them has to take the odd cent.
    const Recibos a = recibos(con);
    EXPECT_EQ(a.filas, 2);
    EXPECT_EQ(a.rectificativas, 2);
    // 2 × 10 at 21 % and 5,01 at 10 %: 24,20 + 5,51.
    EXPECT_NEAR(a.suma, -29.71, 0.005);

    // The road without TicketBAI: the same conversion under the number the user gives.
    ASSERT_TRUE(convierte_documento("Facturas de Venta", 2600002, "Facturas Rectificativas de Venta", 1300002, false).ok());
    EXPECT_DOUBLE_EQ(stock(), 56);
    const Recibos b = recibos(1300002);
    EXPECT_EQ(b.filas, a.filas);
    EXPECT_EQ(b.rectificativas, a.rectificativas);
    EXPECT_DOUBLE_EQ(b.suma, a.suma);
    const QString cab = "[Cabecera Facturas Rectificativas de Venta]";
    EXPECT_EQ(valor("SELECT count(*) FROM [Lineas Facturas Rectificativas de Venta] WHERE Numero = ?", {con}).toInt(), 2);
    EXPECT_EQ(valor("SELECT [Forma de Pago] FROM " + cab + " WHERE Numero = ?", {con}).toInt(), 4);
}
