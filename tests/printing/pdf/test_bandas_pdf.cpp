/*
 * Checks how the PDF engine lays out the detail and footer bands: page breaks, rows taken by
 * wrapped or tall items, subtotals, delivery notes, components and the figures of the footer. Each
 * test inserts rows in the database, saves a format built from single items, records the document
 * and looks at the texts by content, page and position. Positions in formats are in centimetres
 * and recorded ones in millimetres. The format must be saved before recording, because the engine
 * is given just its code.
 */
#include "PdfPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "printing/valores/RutinasImpresion.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;
using Tipo = OperacionPdf::Tipo;

// The paper's own note, accents and all.
const QString Continua = "Continúa en la siguiente página ....";

// Detail starts 10 cm down the page, and rows of size 10 are about 0,494 cm high; the row and page
// numbers expected below follow from these two.
class BandasPdf : public PruebaPdf {
protected:
    // An invoice of `n` lines of 1 x 10 and a format whose detail is one "Importe" item at
    // `Vertical` 0, size 10, and whose header prints the page number.
    void largo(qint32 numero, int n, double alto_pie = 2) {
        factura(numero, std::vector<std::pair<double, double>>(n, {1, 10}));
        auto f = formato_de(1, "Facturas de Venta");
        f.fila["Alto Pie"] = alto_pie;
        pon(f, Banda::Cabecera, item("Numero Pagina", 18, 2));
        pon(f, Banda::Detalle, item("Importe", 15, 0));
        pon(f, Banda::Pie, item("Texto Fijo", 2, 0.5, 10, {{"Texto", "PIE"}}));
        guarda(f);
    }
    // The page of the n-th detail text ("10,00") and its row on that page.
    static std::pair<int, int> sitio(const PdfDocGrabacion& pdf, int n) {
        // Both `n` and the row count from 1: a text at 100 mm is in row 1, one at 104,94 mm in row
        // 2. Rounding absorbs the small error of the division.
        const auto t = pdf.todos("10,00");
        const OperacionPdf* o = t.at(static_cast<std::size_t>(n - 1));
        return {o->pagina, static_cast<int>(std::lround((o->y / 10 - 10) / impresion::alto_fila(10))) + 1};
    }
};

// A line that starts above the footer's top is drawn whole, and the break comes after it. Row 35
// ends at 27,28 cm, short of 27,7, so row 36 still goes on page 1; the remaining four lines open
// page 2.
TEST_F(BandasPdf, RowsBreakOnceALinePassesTheFooterTopAsOnPaper) {
    largo(2400001, 40);
    PdfDocGrabacion pdf;
    const auto r = graba(pdf, 1, {2400001});
    ASSERT_TRUE(r.escrito());
    EXPECT_EQ(r.paginas, 2);
    // Row 36 ends at 27,78 cm, past the footer's top at 29,7 - 2.
    EXPECT_EQ(sitio(pdf, 35), std::make_pair(1, 35));
    EXPECT_EQ(sitio(pdf, 36), std::make_pair(1, 36));
    EXPECT_EQ(sitio(pdf, 37), std::make_pair(2, 1));
    const auto notas = pdf.todos(Continua);
    ASSERT_EQ(notas.size(), 1u);
    EXPECT_NEAR(notas[0]->x, 130, TolMm);
    // Row 36 ends at 277,778 mm and the continuation note stands 10 mm below that.
    EXPECT_NEAR(notas[0]->y, 287.778, 1e-2);
    EXPECT_EQ(notas[0]->pagina, 1);
    // Page numbers in the header, the footer once on the last page.
    EXPECT_EQ(pdf.busca("1")->pagina, 1);
    EXPECT_EQ(pdf.busca("2")->pagina, 2);
    ASSERT_EQ(pdf.todos("PIE").size(), 1u);
    EXPECT_EQ(pdf.busca("PIE")->pagina, 2);

    // The format's footer decides, as on paper, not the setting.
    SaveSetting("Opciones", "ALTO_PIE", "2,5");
    // A footer of 2,5 cm would put the limit at 27,2 cm, already passed by row 35, and row 36
    // would move to page 2. That it stays shows that the saved option has no say.
    PdfDocGrabacion otro;
    ASSERT_TRUE(graba(otro, 1, {2400001}).escrito());
    EXPECT_EQ(sitio(otro, 36), std::make_pair(1, 36));
    EXPECT_EQ(sitio(otro, 37), std::make_pair(2, 1));
}

TEST_F(BandasPdf, AWrappedLineTakesItsRowsBeforeTheBreak) {
    // At 10 characters 'uno dos tres' splits into "uno dos " and "tres", while "Linea 35", with
    // eight, keeps to one row.
    SaveSetting("Opciones", "ImprimirCaracteresArticulos", "10");
    factura(2400001, std::vector<std::pair<double, double>>(36, {1, 10}));
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Descripcion] = 'uno dos tres' "
                "WHERE [Linea] = 34");
    auto f = formato_de(1, "Facturas de Venta");
    f.fila["Alto Pie"] = 2.0;
    pon(f, Banda::Detalle, item("Importe", 15, 0));
    pon(f, Banda::Detalle, item("Descripcion", 2, 0));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());
    const OperacionPdf* nota = pdf.busca(Continua);
    ASSERT_NE(nota, nullptr);
    EXPECT_NEAR(nota->x, 130, TolMm);
    // The same height as without wrapping, since page 1 again ends after row 36, now filled by 35
    // lines.
    EXPECT_NEAR(nota->y, 287.778, 1e-2);
    // Line 34 takes rows 34 and 35, line 35 row 36, the last of page 1; line 36 starts page 2.
    EXPECT_EQ(pdf.busca("tres")->pagina, 1);
    EXPECT_EQ(pdf.busca("Linea 35")->pagina, 1);
    EXPECT_EQ(pdf.busca("Linea 36")->pagina, 2);
    EXPECT_NEAR(pdf.busca("Linea 36")->y, 100, TolMm);
}

TEST_F(BandasPdf, EveryDocumentRestartsItsPagesAndSubtotal) {
    largo(2400001, 40);
    factura(2400002, {{1, 4}, {1, 5}});
    // A line described "Total Partida" is a subtotal: it prints the sum of the lines above it in
    // place of an amount of its own.
    linea("Facturas de Venta", 2400002, 3, {{"Descripcion", "Total Partida"}});
    // Reads back the format saved by largo and replaces its detail, keeping the header with the
    // page number that the checks below rely on.
    auto f = *formatos::lee_formato(*bd, 1);
    f.banda(Banda::Detalle).clear();
    pon(f, Banda::Detalle, item("Descripcion", 2, 0));
    pon(f, Banda::Detalle, item("Importe", 15, 0));
    guarda(f);
    PdfDocGrabacion pdf;
    const auto r = graba(pdf, 1, {2400001, 2400002});
    ASSERT_TRUE(r.escrito());
    // Two pages for the 40 lines and one for the second invoice.
    EXPECT_EQ(r.paginas, 3);
    // The second document's header shows page 1 on the third page, and its subtotal holds
    // only its own lines.
    const auto unos = pdf.todos("1");
    ASSERT_EQ(unos.size(), 2u);
    EXPECT_EQ(unos[1]->pagina, 3);
    // 4 + 5 = 9. Had the first invoice's sum carried over, 400 would be added to it.
    EXPECT_NE(pdf.busca("9,00"), nullptr);
}

TEST_F(BandasPdf, RowsNeverOverprintTheFooter) {
    // The footer's top is at 21,7 cm. Row 24 is the first to end past it, at 21,85 cm, so page 1
    // takes 24 lines and page 2 the other eight, with the footer.
    largo(2400001, 32, 8);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());
    const OperacionPdf* pie = pdf.busca("PIE");
    ASSERT_NE(pie, nullptr);
    // Just the footer's own page is checked: on page 1 the last row may cross that height, as no
    // footer is drawn there.
    for (const OperacionPdf* o : pdf.todos("10,00"))
        if (o->pagina == pie->pagina) EXPECT_LT(o->y, (29.7 - 8) * 10);
    EXPECT_EQ(pie->pagina, 2);
}

TEST_F(BandasPdf, LineAmountsAsTheDocumentShowsThem) {
    // "[Ninguna]" is the name that stands for no family, and it prints as empty text.
    inserta("Familias", {{"Codigo", 5}, {"Nombre", "[Ninguna]"}});
    inserta("Articulos", {{"Referencia", "A1"}, {"Unidades Bulto", 6}, {"Familia", 5}});
    const QVariantMap l{{"Articulo", "A1"}, {"Cantidad", 3.0}, {"Precio", 10.0}, {"pResiduos", 0.5},
                        {"Descuento", 10.0}, {"IVA", 21.0}, {"RE", 5.2}};
    factura(2400001);
    linea("Facturas de Venta", 2400001, 1, l);
    // Purchase lines have no waste charge.
    QVariantMap compra = l;
    compra.remove("pResiduos");
    // The same number as the sales invoice, so the format's document type has to decide which
    // tables are read.
    inserta("Cabecera Facturas de Compra", {{"Numero", 2400001}, {"Moneda", 2}});
    linea("Facturas de Compra", 2400001, 1, compra);
    factura(2400002);
    linea("Facturas de Venta", 2400002, 1, {{"Articulo", "A1"}, {"Cantidad", 24.0}});
    for (const QString tipo : {"Facturas de Venta", "Facturas de Compra"}) {
        auto f = formato_de(tipo == "Facturas de Venta" ? 1 : 2, tipo);
        pon(f, Banda::Detalle, item("Importe Base", 15, 0));
        pon(f, Banda::Detalle, item("Importe con IVA", 18, 0));
        pon(f, Banda::Detalle, item("Cantidad Cajas", 10, 0));
        pon(f, Banda::Detalle, item("Nombre Familia Articulo", 5, 0));
        guarda(f);
    }
    // The waste charge is added to the price before the discount: 3 x (10 + 0,5) less 10 % is
    // 28,35. VAT and surcharge come on top together, 28,35 x 1,262 = 35,78, and 3 units in boxes
    // of 6 are 0,50 boxes.
    EXPECT_EQ(detalle_pdf(1, 2400001), (QStringList{"28,35", "35,78", "0,50", ""}));
    // Without the charge, 3 x 10 less 10 %.
    EXPECT_EQ(detalle_pdf(2, 2400001).front(), "27,00");
    // The third item is the number of boxes, 24 / 6.
    EXPECT_EQ(detalle_pdf(1, 2400002).at(2), "4,00");
}

TEST_F(BandasPdf, TallItemsTakeTwoRowsAndSubtotalsPrintInBold) {
    factura(2400001, {{1, 10}, {1, 5}});
    // The quantity and price given here would make 99,00; the subtotal must ignore them and print
    // 10 + 5.
    linea("Facturas de Venta", 2400001, 3, {{"Descripcion", "Total Partida"}, {"Cantidad", 1.0},
                                            {"Precio", 99.0}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Detalle, item("Descripcion", 2, 0));
    // At 0,6 cm the amount stands lower than one row of 0,494 cm, so each line needs two rows.
    pon(f, Banda::Detalle, item("Importe", 15, 0.6));
    pon(f, Banda::Detalle, item("Cantidad", 12, 0));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());
    const double paso = impresion::alto_fila(10) * 10;
    EXPECT_NEAR(pdf.busca("Linea 2")->y, 100 + 2 * paso, TolMm);
    const OperacionPdf* total = pdf.busca("Total Partida");
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(total->y, 100 + 4 * paso, TolMm);
    EXPECT_TRUE(total->estado.estilo.contains('B'));
    EXPECT_FALSE(pdf.busca("Linea 2")->estado.estilo.contains('B'));
    const OperacionPdf* suma = pdf.busca("15,00");
    ASSERT_NE(suma, nullptr);
    // The amount keeps its own offset of 6 mm within the subtotal line.
    EXPECT_NEAR(suma->y, 100 + 6 + 4 * paso, TolMm);
    EXPECT_EQ(pdf.todos("1,00").size(), 2u);   // the subtotal line shows no quantity
}

// A line whose article is ALBARAN and a number is replaced by a heading and the lines of that
// delivery note. A compound article is followed by its components when the format asks for them.
// Both add rows that the lines after them must make room for.
TEST_F(BandasPdf, DeliveryNotesAndComponents) {
    inserta("Cabecera Albaranes de Venta", {{"Numero", 2300015}, {"Moneda", 2},
                                            {"Fecha", QDate(2023, 3, 5)}});
    linea("Albaranes de Venta", 2300015, 1, {{"Descripcion", "nota"}, {"Cantidad", 2.0},
                                             {"Precio", 10.0}, {"pResiduos", 0.5},
                                             {"Descuento", 10.0}});
    // A purchase note of the same number but another date: the heading must show the sales note's
    // 05-03-2023.
    inserta("Cabecera Albaranes de Compra", {{"Numero", 2300015}, {"Moneda", 2},
                                             {"Fecha", QDate(2022, 1, 1)}});
    for (const QString tipo : {"Facturas de Venta", "Facturas ProForma"}) {
        inserta("Cabecera " + tipo, {{"Numero", 2400001}, {"Moneda", 2}});
        linea(tipo, 2400001, 1, {{"Articulo", "ALBARAN2300015"}});
        auto f = formato_de(tipo == "Facturas de Venta" ? 1 : 2, tipo);
        pon(f, Banda::Detalle, item("Descripcion", 2, 0));
        pon(f, Banda::Detalle, item("Importe", 15, 0));
        guarda(f);
        // The heading brings no amount text with it, and the note's line is worth 2 x (10 + 0,5)
        // less 10 %, or 18,90.
        EXPECT_EQ(detalle_pdf(f.codigo(), 2400001),
                  (QStringList{"Albarán nº 2300015 del 05-03-2023", "nota", "18,90"}))
            << qPrintable(tipo);
    }

    inserta("Articulos", {{"Referencia", "C1"}, {"Compuesto", true}});
    for (int k = 1; k <= 3; ++k)
        inserta("Articulos Compuestos", {{"Articulo", "C1"}, {"Linea", k},
                                         {"Referencia", QString("R%1").arg(k)},
                                         {"Descripcion", QString("pieza %1").arg(k)},
                                         {"Cantidad", 2.0}});
    // Four plain lines put the compound article in row 5.
    factura(2400002, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    linea("Facturas de Venta", 2400002, 5, {{"Articulo", "C1"}, {"Cantidad", 3.0}});
    linea("Facturas de Venta", 2400002, 6, {{"Articulo", "A6"}, {"Descripcion", "sexta"}});
    auto f = formato_de(3, "Facturas de Venta");
    // This switch of the format is what makes the components print.
    f.fila["Detalle Compuesto"] = true;
    pon(f, Banda::Detalle, item("Descripcion", 2, 0));
    pon(f, Banda::Detalle, item("Cantidad", 15, 0));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 3, {2400002}).escrito());
    const double paso = impresion::alto_fila(10) * 10;
    // Each component shows its quantity per unit times the line's, 2 x 3 = 6.
    const auto seis = pdf.todos("6,00");
    ASSERT_EQ(seis.size(), 3u);
    // The components take rows 6 to 8, right under their article, which pushes "sexta" to row 9.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(seis[k]->y, 100 + (5 + k) * paso, TolMm);
    EXPECT_NEAR(pdf.busca("pieza 1")->y, 100 + 5 * paso, TolMm);
    EXPECT_NEAR(pdf.busca("sexta")->y, 100 + 8 * paso, TolMm);
}

// The vertical position of a footer item counts from the footer's top, here 29,7 - 5 = 24,7 cm, so
// "Gracias" at 1 stands at 25,7 cm.
TEST_F(BandasPdf, FooterItemsStandFromTheFooterBand) {
    factura(2400001);
    auto f = formato_de(1, "Facturas de Venta");
    f.fila["Alto Pie"] = 5.0;
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "Gracias"}}));
    pon(f, Banda::Pie, item("Línea", 1, 0, 10, {{"FinHorizontal", 19.0}, {"FinVertical", 0.0}}));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 2, 10, {{"Texto", "0"}}));
    guarda(f);
    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());
    const OperacionPdf* g = pdf.busca("Gracias");
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->x, 20, TolMm);
    EXPECT_NEAR(g->y, 257, TolMm);
    const auto l = pdf.de_tipo(Tipo::Linea);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->px, (std::vector<double>{10, 190}));
    // Lines are drawn 1,5 mm above their nominal height, here 247 mm.
    EXPECT_NEAR(l[0]->py[0], 245.5, TolMm);
    // A fixed text of "0" is not drawn at all.
    EXPECT_EQ(pdf.busca("0"), nullptr);
}

// The footer's figures are the invoice's own breakdown: 100 at 10 % with 1,4 % surcharge and 50
// at 21 %, 5 % prompt-payment discount, 15 % withheld.
TEST_F(BandasPdf, FooterTotalsAsThePrinterWritesThem) {
    // No lines are asked of factura here; the two below are put in by hand to give each its own
    // VAT rate.
    factura(2400001, {}, {{"Descuento PP", 5.0}, {"Retencion", 15.0}});
    linea("Facturas de Venta", 2400001, 1, {{"Articulo", "A1"}, {"Cantidad", 1}, {"Precio", 100}, {"IVA", 10}, {"RE", 1.4}});
    linea("Facturas de Venta", 2400001, 2, {{"Articulo", "A2"}, {"Cantidad", 1}, {"Precio", 50}, {"IVA", 21}});
    struct Caso {
        QString campo, esperado;
    };
    // The discount leaves bases of 95 and 47,50, and the withholding is 15 % of their sum, 142,50.
    // Each amount is rounded before it enters the total. "Total Euros" shows the total in the
    // other currency: 141,93 x 166,386 is 23.615 pesetas. A rate that is not there, a surcharge of
    // zero and an unknown field all print empty text.
    const Caso casos[] = {{"IVA 1", "10"},
                          {"IVA 2", "21"},
                          {"IVA 3", ""},
                          {"RE 1", "1,4"},
                          {"RE 2", ""},
                          {"Base Imponible 2", "47,50"},
                          {"Importe IVA 2", "9,98"},     // 47,50 x 21 % = 9,975
                          {"Importe RE 1", "1,33"},
                          {"Suma Bruto", "150,00"},
                          {"% Dto. PP.", "5,00"},
                          {"Abs. % Dto. PP.", "5,00"},
                          {"Importe Dto. PP.", "7,50"},
                          {"Dto. PP. Calculado", "5,00000"},
                          {"Total", "141,93"},           // 142,50 + 19,48 + 1,33 - 21,38
                          {"Total Euros", "23.615"},
                          {"Importe IRPF", "21,38"},
                          {"Campo Que No Existe", ""}};
    for (const Caso& c : casos) EXPECT_EQ(pie_pdf(c.campo), c.esperado) << qPrintable(c.campo);

    // Currency 1 is the peseta, whose amounts print without decimals.
    factura(2400002, {}, {{"Moneda", 1}});
    linea("Facturas de Venta", 2400002, 1, {{"Articulo", "A1"}, {"Cantidad", 1}, {"Precio", 16639}, {"IVA", 0}});
    EXPECT_EQ(pie_pdf("Base Imponible 1", 2400002), "16.639");
    estado().MonedaPrincipal = 1;
    // With the peseta as main currency too, the same field turns to euros: 16.639 / 166,386 =
    // 100,00.
    EXPECT_EQ(pie_pdf("Total Euros", 2400002), "100,00");
}

TEST_F(BandasPdf, FooterCashPartiesAndReceipts) {
    bd->Execute("UPDATE [Datos Empresa] SET [Codigo Postal] = 8001, [Observaciones] = 'Gracias'");
    inserta("Zonas", {{"Codigo", 3}, {"Nombre", "Norte"}});
    inserta("Formas de Pago", {{"Codigo", 4}, {"Nombre", "[Ninguna]"}});
    inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Sol"}, {"Zona", 3},
                         {"IBAN", "ES00"}, {"Entidad", "1111"}, {"Sucursal", "2222"},
                         {"DC", "33"}, {"Cuenta", "4444"}});
    factura(2400001, {}, {{"Cliente", 1}, {"Forma de Pago", 4}});
    int n = 0;
    // The receipts go in out of date order. The second one printed is the second to fall due,
    // 28-02-2024, although it was inserted third.
    for (const QDate& d : {QDate(2024, 3, 30), QDate(2024, 1, 30), QDate(2024, 2, 28)})
        inserta("Recibos de Clientes", {{"Numero", ++n}, {"Factura", 2400001},
                                        {"Vencimiento", d}, {"Importe", 10.0 * n}, {"Moneda", 2}});
    totales({{"Total", 43.25}});
    struct Caso {
        QString campo;
        qint32 numero;
        QString esperado;
    };
    // An invoice header keeps no cash handed over: the cash names print nothing.
    const Caso casos[] = {{"Cambio", 2400001, ""},
                          {"Entrega", 2400001, ""},
                          {"Entrega Euros", 2400001, ""},
                          // Zone codes are whole numbers: no leading zero.
                          {"Zona Cliente", 2400001, "03 - Norte"},
                          {"CC Para Imprimir Cliente", 2400001, "ES00 1111 2222 3344 44"},
                          {"Codigo Postal Empresa", 2400001, "08001"},
                          {"Observaciones Empresa", 2400001, "Gracias"},
                          {"Nombre Forma de Pago", 2400001, ""},
                          {"Vencimiento 2º Recibo", 2400001, "28-02-2024"},
                          {"Vencimiento 4º Recibo", 2400001, ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(pie_pdf(c.campo, c.numero), c.esperado) << qPrintable(c.campo) << c.numero;
}

TEST_F(BandasPdf, MissingHeaderRowDrawsTheBandsWithoutValues) {
    // This invoice exists but is not the one recorded, so its number or amount in the output would
    // mean that the engine had fallen back on another row.
    factura(2400001, {{1, 10}});
    totales({{"Total", 0}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Cabecera, item("Texto Fijo", 2, 2, 10, {{"Texto", "FACTURA"}}));
    pon(f, Banda::Cabecera, item("Numero", 10, 2));
    pon(f, Banda::Detalle, item("Importe", 15, 0));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "Total:"}}));
    pon(f, Banda::Pie, item("Total", 10, 1));
    pon(f, Banda::Pie, item("Numero", 12, 1));
    guarda(f);
    PdfDocGrabacion pdf;
    // No header row has this number. The write still succeeds, and fixed texts are drawn, while
    // "Numero", "Importe" and "Total" leave no text, not even a zero.
    ASSERT_TRUE(graba(pdf, 1, {2499999}).escrito());
    EXPECT_EQ(pdf.lista_textos(), (QStringList{"FACTURA", "Total:"}));
}

}  // namespace
}  // namespace tarnex::pruebas
