/*
 * Checks what the footer and header of a document format print: the value of each field, its place
 * on the page and the header as HTML. Single values are asked for with pie() and cabecera(), whose
 * flag set to true gives sample text such as 999,99 in place of the record's data. Positions are
 * read from a recording canvas after imprime() has drawn a whole format, which must have been
 * saved with guarda() because it is found by its code. Records, settings and the main currency are
 * shared state that the values depend on, so each test sets them before asking.
 */
#include "ImpresionPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/valores/RutinasImpresion.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

class PieCabecera : public PruebaImpresion {};

TEST_F(PieCabecera, FooterRowsStandAboveThePageBottomAndFixedTextsPrintAsTyped) {
    factura(2400001);
    auto f = formato_de(1, "Facturas de Venta");
    // Footer positions count from the top of the footer, which stands this height above the bottom
    // of the page: 29,7 - 5 = 24,7.
    f.fila["Alto Pie"] = 5.0;
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1.5, 10, {{"Texto", "www.empresa.es"}}));
    // A fixed text of a lone 0 leaves nothing on the canvas, which is why the list expected below
    // has two texts and not three.
    pon(f, Banda::Pie, item("Texto Fijo", 2, 2, 10, {{"Texto", "0"}}));
    // The tab at the end is dropped from what is printed.
    pon(f, Banda::Pie, item("Texto Fijo", 2, 3, 10, {{"Texto", "943.12.34\t"}}));
    // The end values are positions and not sizes: the box runs from 24,7 + 0,5 = 25,2 down to 24,7
    // + 3 = 27,7.
    pon(f, Banda::Pie, item("Cuadro Sombreado", 1, 0.5, 10, {{"FinHorizontal", 19.0},
                                                             {"FinVertical", 3.0},
                                                             {"Color", "Gris"}}));
    pon(f, Banda::Pie, item("línea", 2, 4));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    EXPECT_EQ(l.textos(), (QStringList{"www.empresa.es", "943.12.34"}));
    const Trazo* web = l.busca("www.empresa.es");
    EXPECT_NEAR(web->x, 2, Tol);
    // 24,7 of the footer's top plus the row's 1,5.
    EXPECT_NEAR(web->y, 26.2, Tol);
    // The box has no text to look it up by, so it is found by its kind of stroke.
    const auto caja = std::find_if(l.trazos.begin(), l.trazos.end(), [](const Trazo& t) {
        return t.tipo == Trazo::Tipo::CuadroRelleno;
    });
    ASSERT_NE(caja, l.trazos.end());
    EXPECT_NEAR(caja->y, 25.2, Tol);
    EXPECT_NEAR(caja->y2, 27.7, Tol);
    EXPECT_EQ(caja->color, 0x808080);
}

// The footer's figures are the invoice's own breakdown: 10 x 123,45 at 21 % with 15 % withheld.
TEST_F(PieCabecera, FooterTotalsAndTaxes) {
    // The invoice is created without lines and its one line is added apart, to set its tax rate.
    // The base is 1.234,50 and the total 1.234,50 + 259,25 - 185,18 = 1.308,57.
    factura(2400001, {}, {{"Retencion", 15.0}});
    linea("Facturas de Venta", 2400001, 1, {{"Articulo", "A1"}, {"Cantidad", 10}, {"Precio", 123.45}, {"IVA", 21}});
    EXPECT_EQ(pie("IVA 1"), "21");
    // One rate in the invoice fills the first slot; the second prints blank, not zero.
    EXPECT_EQ(pie("IVA 2"), "");
    EXPECT_EQ(pie("Base Imponible 1"), "1.234,50");
    EXPECT_EQ(pie("Importe IVA 1"), "259,25");   // 259,245
    EXPECT_EQ(pie("RE 1"), "");                  // no surcharge on its lines
    EXPECT_EQ(pie("Importe IVA 2"), "");
    EXPECT_EQ(pie("Suma Bruto"), "1.234,50");
    // This field carries five decimals, unlike the other amounts.
    EXPECT_EQ(pie("Bruto menos Dto.Lin."), "1.234,50000");
    EXPECT_EQ(pie("Importe Retencion"), "185,18");  // 185,175
    EXPECT_EQ(pie("Importe IRPF"), "185,18");
    EXPECT_EQ(pie("Total"), "1.308,57");
    EXPECT_EQ(pie("Total Euros"), "217.728");       // 1.308,57 x 166,386 pesetas
    // Field names count their capitals here: the same word in lower case is no field and gives
    // blank.
    EXPECT_EQ(pie("total"), "");
    EXPECT_EQ(pie("Total IVA", 2400001, true), "999,99");
    // With this setting on, the withholding prints blank, even in sample mode. It is put back to
    // No afterwards because settings are kept outside the invoice.
    SaveSetting("Opciones", "Sigaus", "Si");
    EXPECT_EQ(pie("Importe IRPF"), "");
    EXPECT_EQ(pie("Importe Retencion", 2400001, true), "");
    SaveSetting("Opciones", "Sigaus", "No");

    // A reduced rate with decimals; with pesetas as main currency the other is euros.
    factura(2400002, {}, {{"Moneda", 1}});
    // 15.058 plus 10,5 % is 16.639,09 pesetas, which divided by 166,386 is 100,00 euros.
    linea("Facturas de Venta", 2400002, 1, {{"Articulo", "A1"}, {"Cantidad", 1}, {"Precio", 15058}, {"IVA", 10.5}});
    // Currency 1 is the peseta and 2 the euro. Changing the main one turns the direction of the
    // conversion, so it is set before the values are asked for.
    estado().MonedaPrincipal = 1;
    EXPECT_EQ(pie("IVA 1", 2400002), "10,5");
    EXPECT_EQ(pie("Total", 2400002), "16.639,09");
    EXPECT_EQ(pie("Total Euros", 2400002), "100,00");
}

// The total in the other currency at the exact rate: at 166,386 in single precision 600.000,02 €
// printed 99.831.604 pts, and 48.461.313 pts 291.258,35 €.
TEST_F(PieCabecera, TotalInTheOtherCurrencyIsExact) {
    // Both amounts lie where a small error in the rate changes the last figure: 600.000,02 x
    // 166,386 is 99.831.603,3, and 48.461.313 / 166,386 is 291.258,357.
    struct Caso {
        int moneda;
        double precio;
        const char* total;
        const char* otra;
    } casos[] = {{2, 600000.02, "600.000,02", "99.831.603"}, {1, 48461313, "48.461.313,00", "291.258,36"}};
    // Each case gets an invoice number of its own, so the second does not meet the first one's
    // rows.
    qint32 numero = 2400011;
    for (const Caso& c : casos) {
        factura(numero, {}, {{"Moneda", c.moneda}});
        // With no tax the total equals the price, leaving the conversion as the one calculation
        // under test.
        linea("Facturas de Venta", numero, 1, {{"Articulo", "A1"}, {"Cantidad", 1}, {"Precio", c.precio}, {"IVA", 0}});
        // Despite its name, Total Euros gives the currency that is not the main one: pesetas in
        // the first case, euros in the second.
        estado().MonedaPrincipal = c.moneda;
        EXPECT_EQ(pie("Total", numero), c.total);
        EXPECT_EQ(pie("Total Euros", numero), c.otra);
        ++numero;
    }
}

TEST_F(PieCabecera, ReceiptsComeInDueDateOrder) {
    factura(2400001);
    factura(2400002);
    // Due before all the others but of another invoice, so it would take the first slot if
    // receipts were not limited to their own.
    inserta("Recibos de Clientes", {{"Numero", 40}, {"Factura", 2400002}, {"Importe", 5.0},
                                    {"Vencimiento", QDate(2023, 1, 1)}, {"Moneda", 2}});
    int n = 0;
    // The braces are evaluated left to right, so the number and the amount use the same n: 29 for
    // 100,00 due in March, 28 for 200,00 in January and 27 for 300,00 in February. By due date
    // that is 28, 27, 29, which neither the numbers nor the order of entry would give.
    for (const QDate& d : {QDate(2024, 3, 10), QDate(2024, 1, 10), QDate(2024, 2, 10)})
        inserta("Recibos de Clientes", {{"Numero", 30 - ++n}, {"Factura", 2400001},
                                        {"Vencimiento", d}, {"Importe", 100.0 * n}, {"Moneda", 2}});
    // The receipt's own number, of the receipt due first; another invoice's receipts stay out.
    EXPECT_EQ(pie("Numero 1º Recibo"), "28");
    EXPECT_EQ(pie("Numero 3º Recibo"), "29");
    EXPECT_EQ(pie("Vencimiento 1º Recibo"), "10-01-2024");
    EXPECT_EQ(pie("Importe 1º Recibo"), "200,00");
    EXPECT_EQ(pie("Importe Letra 3º Recibo"), "CIEN EUROS");
    // The invoice has three receipts, and the slots beyond them are blank.
    for (int k = 4; k <= 6; ++k) EXPECT_EQ(pie(QString("Vencimiento %1º Recibo").arg(k)), "");
    // The sample fills slot 5 even though this invoice has no fifth receipt.
    EXPECT_EQ(pie("Vencimiento 5º Recibo", 2400001, true), "99-99-9999");
}

// A rectifying invoice may share its number with an invoice, and both keep their receipts in one
// table: each prints its own.
TEST_F(PieCabecera, AnInvoiceAndARectifyingInvoiceOfOneNumberPrintTheirOwnReceipts) {
    factura(2400001);
    inserta("Cabecera Facturas Rectificativas de Venta",
            {{"Numero", 2400001}, {"Fecha", QDate(2024, 5, 2)}, {"Cliente", 1}, {"Moneda", 2}});
    inserta("Recibos de Clientes", {{"Numero", 30}, {"Factura", 2400001}, {"Vencimiento", QDate(2024, 3, 10)},
                                    {"Importe", 100.0}, {"Moneda", 2}});
    // Due before the invoice's, and paid.
    inserta("Recibos de Clientes", {{"Numero", 31}, {"Factura", 2400001}, {"Vencimiento", QDate(2024, 1, 5)},
                                    {"Importe", -40.0}, {"Moneda", 2}, {"Rectificativa", true},
                                    {"Estado", "Pagado"}});
    // If the two kinds were mixed, receipt 31, due in January, would stand first; it must appear
    // in neither slot.
    EXPECT_EQ(pie("Numero 1º Recibo"), "30");
    EXPECT_EQ(pie("Importe 1º Recibo"), "100,00");
    EXPECT_EQ(pie("Numero 2º Recibo"), "");

    // The rectifying invoice is checked by printing a whole format of its kind. Its empty second
    // slot draws nothing, so two texts are left, and being paid does not keep receipt 31 out.
    auto f = formato_de(902, "Facturas Rectificativas de Venta");
    pon(f, Banda::Pie, item("Numero 1º Recibo", 2, 1));
    pon(f, Banda::Pie, item("Importe 1º Recibo", 6, 1));
    pon(f, Banda::Pie, item("Numero 2º Recibo", 10, 1));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 902, 2400001).impreso());
    EXPECT_EQ(l.textos(), (QStringList{"31", "-40,00"}));
}

TEST_F(PieCabecera, FooterPartyAndDocumentFields) {
    // The postal code is held as a number and regains its leading zero in five digits. Zone 7 has
    // no row of its own, so it prints as 07 with a notice. The bank parts are joined and regrouped
    // in fours, the 45 and the account's first two digits making 4502.
    inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Ferreteria Sol"}, {"Codigo Postal", 8001},
                         {"Zona", 7}, {"IBAN", "ES91"}, {"Entidad", "2100"}, {"Sucursal", "0418"},
                         {"DC", "45"}, {"Cuenta", "0200051332"}});
    // The two invoices differ only in the case of this letter, and it decides the text: P is paid,
    // p is due.
    factura(2300012, {}, {{"Cliente", 1}, {"Tipo Portes", "P"}});
    factura(2300013, {}, {{"Cliente", 1}, {"Tipo Portes", "p"}});
    EXPECT_EQ(pie("Numero", 2300012), "23/00012");
    EXPECT_EQ(pie("Tipo Portes", 2300012), "PAGADOS");
    EXPECT_EQ(pie("Tipo Portes", 2300013), "DEBIDOS");
    EXPECT_EQ(pie("Codigo Postal Cliente", 2300012), "08001");
    EXPECT_EQ(pie("Zona Cliente", 2300012), "07 -  ¡¡ NO EXISTE !! ");
    EXPECT_EQ(pie("CC Para Imprimir Cliente", 2300012), "ES91 2100 0418 4502 0005 1332");
    EXPECT_EQ(pie("Razon Social Cliente", 2300012), "Ferreteria Sol");
    // A field that does not exist gives blank and does not stop the print.
    EXPECT_EQ(pie("Campo Que No Existe", 2300012), "");
    // Sample values need no record: number 0 belongs to no invoice here.
    EXPECT_EQ(pie("Numero", 0, true), "99/99999");
    // A text's sample is as many X as the column is wide, taken from the table's definition so
    // that the test follows the schema.
    EXPECT_EQ(pie("Razon Social Cliente", 0, true),
              QString(bd->definicion_tabla("Clientes").campo("Razon Social")->Tamano, 'X'));
}

TEST_F(PieCabecera, FooterMemoColumnWrapsDownFromItsRow) {
    // The wrapping checked here is that of a memo column; were the column of another type, the
    // rest would test something else.
    ASSERT_EQ(bd->definicion_tabla("Cabecera Facturas de Venta").campo("Observaciones")->Tipo,
              TipoCampo::Memo);
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "10");
    factura(2400001, {}, {{"Observaciones", "uno dos tres cuatro"}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Pie, item("Observaciones", 2, 1));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    // At ten characters a line, "uno dos tres" is too long and so is "tres cuatro" with eleven, so
    // the text breaks at both places. The blank at the break stays with the line above.
    EXPECT_EQ(l.textos(), (QStringList{"uno dos ", "tres ", "cuatro"}));
    const double h = impresion::alto_fila(10);
    // The format keeps its footer height of 8, so the first line is at 29,7 - 8 + 1 = 22,7 and the
    // third two rows of 10-point text lower.
    EXPECT_NEAR(l.busca("cuatro")->y, 29.7 - 8 + 1 + 2 * h, Tol);
}

TEST_F(PieCabecera, HeaderDocumentFields) {
    // The commission is taken on the base named in the invoice: 5 % of 200 is 10,00, while on the
    // total of 242 it would be 12,10.
    totales({{"Base Imponible", 200}, {"Total", 242}});
    factura(2400015, {}, {{"SerieE", "F24"}, {"NumeroE", 15}, {"Comision", 5.0},
                          {"Aplicar Comision", "Base Imponible"}});
    // With neither series nor issued number, this invoice prints as a draft. The delivery note
    // below has none either, yet prints its own number split in two.
    factura(2400016);
    inserta("Cabecera Albaranes de Venta", {{"Numero", 1500023}, {"Moneda", 2}});
    inserta("Recibos de Clientes", {{"Numero", 9}, {"Importe", 100.0}, {"Moneda", 2}});
    EXPECT_EQ(cabecera("Numero", 2400015), "F24 - 15");
    EXPECT_EQ(cabecera("Numero", 2400016), "Borrador");
    EXPECT_EQ(cabecera("Numero", 1500023, false, "Albaranes de Venta"), "15/00023");
    EXPECT_EQ(cabecera("Importe Comision", 2400015), "10,00");
    // For a receipt in euros this field gives pesetas: 100 x 166,386 = 16.638,6, printed whole.
    EXPECT_EQ(cabecera("Importe en Euros", 9, false, "Recibos de Clientes"), "16.639");
    // In the header the amount in words is closed between # signs, which the footer's field does
    // not add.
    EXPECT_EQ(cabecera("Importe en Letra", 9, false, "Recibos de Clientes"), "#CIEN EUROS#");
    EXPECT_EQ(cabecera("Importe", 9, true, "Recibos de Clientes"), "999,99");
    // A peseta due keeps the cents its document's TOTAL gave the last instalment.
    inserta("Recibos de Clientes", {{"Numero", 10}, {"Importe", 1168369.9}, {"Moneda", 1}});
    EXPECT_EQ(cabecera("Importe", 10, false, "Recibos de Clientes"), "1.168.369,90");
    EXPECT_EQ(cabecera("Numero Pagina", 2400016), "1");
    // A sales invoice has a client and no supplier, so the field is blank.
    EXPECT_EQ(cabecera("Razon Social Proveedor", 2400016), "");
}

TEST_F(PieCabecera, RightAlignedHeaderTextEndsAtItsPosition) {
    factura(2400001);
    auto f = formato_de(1, "Facturas de Venta");
    // For right-aligned text 18 is where it ends. The canvas measures these ten letters as 2,2
    // wide, so they start at 15,8.
    pon(f, Banda::Cabecera, item("Texto Fijo", 18, 2, 10, {{"Texto", "ABCDEFGHIJ"},
                                                           {"Alineacion", "Derecha"}}));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    EXPECT_NEAR(l.busca("ABCDEFGHIJ")->x, 15.8, Tol);
}

TEST_F(PieCabecera, HeaderAsHtmlBlocks) {
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(ruta("logo.png")));
    factura(2400001);
    auto f = formato_de(1, "Facturas de Venta");
    // The format holds the file's bare name, while the HTML expected below carries its full path.
    f.fila["Archivo Imagen"] = "logo.png";
    f.fila["Horizontal Imagen"] = 1.5;
    f.fila["Vertical Imagen"] = 2.0;
    pon(f, Banda::Cabecera, item("Texto Fijo", 2.5, 3, 10, {{"Texto", "a<b"}, {"Negrita", true}}));
    pon(f, Banda::Cabecera, item("Línea", 2, 5, 10, {{"FinHorizontal", 12.0}, {"FinVertical", 5.0}}));
    // This line goes 4 across and 6 down, so it is neither horizontal nor vertical, unlike the one
    // before it.
    pon(f, Banda::Cabecera, item("Línea", 2, 2, 10, {{"FinHorizontal", 6.0}, {"FinVertical", 8.0}}));
    guarda(f);
    auto fmt = formatos::lee_formato(*bd, 1);
    impresion::CacheImpresion cache(*bd);
    impresion::ContextoDocumento ctx(cache, *fmt, 2400001, false);
    QStringList l;
    impresion::cabecera_documento_html(l, ctx);
    // Asserted first because the checks below read up to the seventh string.
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0], "<div style='LEFT: 1.5 cm; POSITION: absolute; TOP: 2 cm'><img src='" +
                        ruta("logo.png") + "' alt='" + ruta("logo.png") + "'></div>");
    EXPECT_EQ(l[1], "<font face='Arial'><b><div style='LEFT: 2.5 cm; POSITION: absolute; TOP: 3 "
                    "cm; font-size: 10 pt; color:#000000'>");
    // The typed < is escaped so that it is not taken for a tag, and the tags close in the reverse
    // of the order in which they were opened.
    EXPECT_EQ(l[2], "a&lt;b</div></b></font>");
    // The horizontal line from 2 to 12 is 10 cm, which at 96 dots per inch is 378 pixels, drawn as
    // the top border of a table cell.
    EXPECT_TRUE(l[4].contains("<td width=378 style='border:none;border-top")) << qPrintable(l[4]);
    EXPECT_EQ(l[6], "</div></font>");
}

}  // namespace
}  // namespace tarnex::pruebas
