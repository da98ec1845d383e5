/*
 * Writes real PDF files and reads them back with command-line tools, and sets the PDF output
 * against that of the printer. The tests cover which documents enter a file, when no file may be
 * left behind, whether QR codes can be read from the page, and whether the footer's sums come out
 * right. Each one fills the database, saves a format and then writes through documento_pdf, which
 * picks the file name and shows messages, or escribe_documentos_pdf, which takes a path and
 * returns a state. Reading back depends on pdfinfo, pdftotext, pdftoppm and zbarimg being
 * installed.
 */
#include "PdfPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/TotalesDocumento.h"
#include "documents/totales/TotalesNombrados.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/FormatosPredeterminados.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

class FicheroPdf : public PruebaPdf {
protected:
    // One-page invoices with a header and a footer.
    void tres_facturas() {
        // Two lines each, so "Linea 2" on a page shows that the detail was drawn down to its last
        // line.
        for (qint32 n : {2400001, 2400002, 2400003}) factura(n, {{1, 10}, {2, 5}});
        auto f = formato_de(1, "Facturas de Venta");
        pon(f, Banda::Cabecera, item("Texto Fijo", 2, 2, 14, {{"Texto", "FACTURA"}, {"Negrita", true}}));
        pon(f, Banda::Cabecera, item("Numero", 18, 2, 10, {{"Alineacion", "Derecha"}}));
        pon(f, Banda::Detalle, item("Descripcion", 1));
        pon(f, Banda::Detalle, item("Importe", 18, 0, 10, {{"Alineacion", "Derecha"}}));
        pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "Gracias"}}));
        guarda(f);
    }
    // Pairs of document number and whether it is ticked.
    static std::vector<DocumentoMarcado> lista(std::initializer_list<std::pair<qint32, bool>> l) {
        std::vector<DocumentoMarcado> r;
        for (const auto& [n, m] : l) r.push_back({QString::number(n), m});
        return r;
    }
};

TEST_F(FicheroPdf, TickedDocumentsGoIntoOneFileOnePageEach) {
    tres_facturas();
    impresion::ResultadoPdfDocumento r;
    // Four documents are listed and three ticked, hence three pages. The file is named after the
    // number passed as second argument, not after the list.
    ASSERT_TRUE(impresion::documento_pdf(
        1, 2400001, lista({{2400001, true}, {2400009, false}, {2400002, true}, {2400003, true}}), &r));
    const QString pdf = ruta("tmp/factura_Borrador_2400001.pdf");
    EXPECT_EQ(r.ruta, pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(r.documentos, 3);
    const QString info = ejecuta("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << qPrintable(info);
    // A4 in points: 210 mm is 595,28 and 297 mm is 841,89. The pattern leaves room for rounding.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+59[56][.0-9]* x 84[12][.0-9]* pts")))
        << qPrintable(info);
    for (int p = 1; p <= 3; ++p) {
        // Asked page by page, so that a page without its header or footer cannot hide behind the
        // others.
        const QString t = ejecuta("pdftotext", {"-f", QString::number(p), "-l", QString::number(p),
                                                "-layout", pdf, "-"});
        EXPECT_TRUE(t.contains("FACTURA")) << p;
        EXPECT_TRUE(t.contains("Gracias")) << p;
        EXPECT_TRUE(t.contains("Linea 2")) << p;
    }
    // The text stands where the writer was told: "Gracias" at 20 mm, (29.7 - 8 + 1) cm.
    const QString bbox = ejecuta("pdftotext", {"-f", "1", "-l", "1", "-bbox-layout", pdf, "-"});
    const QRegularExpression re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>Gracias</word>)re");
    const auto m = re.match(bbox);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(bbox.left(2000));
    // Points to millimetres. The height gets a wider margin because the tool reports the top of
    // the word's box, which need not be the height given to the writer.
    EXPECT_NEAR(m.captured(1).toDouble() / 72 * 25.4, 20, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble() / 72 * 25.4, 227, 1.0);
}

TEST_F(FicheroPdf, NothingTickedOrNoFormatWritesNoFile) {
    tres_facturas();
    const QString pdf = ruta("tmp/nada.pdf");
    EXPECT_FALSE(impresion::documento_pdf(1, 2400001, lista({{2400001, false}})));
    EXPECT_FALSE(QFile::exists(ruta("tmp/factura_Borrador_2400001.pdf")));
    EXPECT_FALSE(impresion::documento_pdf(77, 2400001, lista({{2400001, true}})));
    // The message list holds one entry after both calls: having nothing ticked returns false in
    // silence, while a missing format is told to the user.
    EXPECT_EQ(msg.textos_mostrados(), QStringList{"No existe el formato de impresión nº 77."});
    // The same two cases through the lower function, where the state names the reason and
    // texto_resultado_pdf turns it into the user's message.
    auto r = impresion::escribe_documentos_pdf(1, lista({{2400001, false}}), pdf);
    EXPECT_EQ(r.estado, impresion::EstadoPdfDocumento::NadaMarcado);
    EXPECT_FALSE(QFile::exists(pdf));
    r = impresion::escribe_documentos_pdf(77, lista({{2400001, true}}), pdf);
    EXPECT_EQ(r.estado, impresion::EstadoPdfDocumento::FormatoInexistente);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(impresion::texto_resultado_pdf(r, 77), "No existe el formato de impresión nº 77.");
    // A folder in the file's place: the write fails and says so.
    ASSERT_TRUE(QDir().mkpath(ruta("tmp/carpeta.pdf")));
    r = impresion::escribe_documentos_pdf(1, lista({{2400001, true}}), ruta("tmp/carpeta.pdf"));
    EXPECT_EQ(r.estado, impresion::EstadoPdfDocumento::ErrorEscritura);
}

TEST_F(FicheroPdf, QrCodesAreReadBackFromThePage) {
    factura(2400001, {}, {{"QrContenido", "https://tbai.eus/qr/?id=TBAI-ñ&s=T&nf=15"},
                          {"QrLabel", "TBAI-12345678Z-150324-ñ"}});
    factura(2400002);
    auto f = formato_de(1, "Facturas de Venta");
    // The size is in pixels at 96 per inch: 130 / 96 x 25,4 = 34,4 mm, the side checked below.
    f.fila["urlQrSize"] = 130.0;
    pon(f, Banda::Pie, item("Qr Tbai", 2, 0));
    pon(f, Banda::Pie, item("Qr", 8, 0, 10, {{"Texto", "UNO"}}));
    pon(f, Banda::Pie, item("Qr", 14, 0, 10, {{"Texto", "DOS"}}));
    guarda(f);

    PdfDocGrabacion rec;
    ASSERT_TRUE(graba(rec, 1, {2400001, 2400002}).escrito());
    const auto imgs = rec.de_tipo(OperacionPdf::Tipo::Imagen);
    // Three codes on the first invoice and two on the second.
    ASSERT_EQ(imgs.size(), 5u);   // the unsent invoice has no TicketBAI code
    EXPECT_NEAR(imgs[0]->ancho, 34.4, 0.05);
    EXPECT_NEAR(imgs[0]->alto, 34.4, 0.05);
    const OperacionPdf* etiqueta = rec.busca("TBAI-12345678Z-150324-ñ");
    ASSERT_NE(etiqueta, nullptr);
    // The label starts at the right edge of its code and at half its height.
    EXPECT_NEAR(etiqueta->x - imgs[0]->x, 34.4, 0.05);
    EXPECT_NEAR(etiqueta->y - imgs[0]->y, 17.2, 0.05);

    const QString pdf = ruta("qr.pdf");
    ASSERT_TRUE(impresion::escribe_documentos_pdf(1, lista({{2400001, true}}), pdf).escrito());
    // At 300 dots per inch the codes are sharp enough to decode. With -singlefile the output is
    // named qr.png, without a page number, which is the name read next.
    ejecuta("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, ruta("qr")});
    const QString leido = ejecuta("zbarimg", {"-q", ruta("qr.png")});
    // The ñ in the address checks that the code carries text beyond ASCII unharmed.
    EXPECT_TRUE(leido.contains("QR-Code:https://tbai.eus/qr/?id=TBAI-ñ&s=T&nf=15")) << qPrintable(leido);
    EXPECT_TRUE(leido.contains("QR-Code:UNO")) << qPrintable(leido);
    EXPECT_TRUE(leido.contains("QR-Code:DOS")) << qPrintable(leido);
}

// Prints one invoice on paper and to PDF from the same format and compares the texts. Positions
// are left out, as other tests check them.
TEST_F(FicheroPdf, ItemTextsEqualThePrintersOnPaper) {
    inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Ferreteria Sol"}, {"Codigo Postal", 8001}});
    factura(2400001, {{3, 10}, {1, 2.5}, {2, 7}}, {{"Cliente", 1}, {"Descuento PP", 2.0}});
    // The totals are given by hand. They need not agree with the lines, because the comparison is
    // between the two outputs.
    totales({{"IVA 1", 21}, {"Base 1", 42.5}, {"Cuota 1", 8.93}, {"Suma Bruto", 43.5}, {"Total", 51.43}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Cabecera, item("Texto Fijo", 2, 2, 14, {{"Texto", "FACTURA"}}));
    pon(f, Banda::Cabecera, item("Razon Social Cliente", 2, 3));
    pon(f, Banda::Cabecera, item("Codigo Postal Cliente", 2, 4));
    pon(f, Banda::Detalle, item("Descripcion", 1));
    pon(f, Banda::Detalle, item("Cantidad", 10, 0));
    pon(f, Banda::Detalle, item("Precio", 13, 0));
    pon(f, Banda::Detalle, item("Importe", 18, 0));
    for (const char* c : {"Suma Bruto", "IVA 1", "Base Imponible 1", "Importe IVA 1", "% Dto. PP.",
                          "Total", "Total Euros", "Razon Social Cliente", "Numero"})
        pon(f, Banda::Pie, item(c, 2, f.banda(Banda::Pie).size() * 0.5));
    guarda(f);

    PdfDocGrabacion pdf;
    ASSERT_TRUE(graba(pdf, 1, {2400001}).escrito());
    LienzoGrabacion papel;
    ASSERT_TRUE(imprime(papel, 1, 2400001).impreso());
    QStringList de_papel;
    // Empty texts are dropped from the paper's list and both lists are sorted, so neither blanks
    // nor drawing order can make them differ.
    for (const QString& t : papel.textos())
        if (!t.isEmpty()) de_papel << t;
    QStringList de_pdf = pdf.lista_textos();
    de_papel.sort();
    de_pdf.sort();
    EXPECT_EQ(de_pdf, de_papel);
    // Guards against two nearly empty lists that agree. Three header items, four for each of three
    // lines and nine in the footer can give up to 24 texts.
    EXPECT_GT(de_pdf.size(), 15);
}

// A line row damaged by hand (text in its quantity) leaves the invoice without totals: it is not
// printed, drawn to PDF (nor so mailed) or rendered to HTML, the user reads why, and no older
// file of its name is left to be sent in its place. The sound invoice still goes out.
TEST_F(FicheroPdf, ADocumentWhoseTotalsFailIsNeitherPrintedNorWritten) {
    // With these two services in place the totals are worked out from the line rows, which is how
    // the damaged quantity comes to make them fail.
    servicio_total_documento.instala(&total_documento_por_clausula);
    servicio_importe_documento.instala(&importe_documento_por_clausula);
    tres_facturas();
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Cantidad] = 'doce' WHERE [Numero] = 2400002 AND [Linea] = 2");
    const QString aviso = "No se pueden calcular los totales del documento nº 2400002";

    LienzoGrabacion papel;
    const auto r = imprime(papel, 1, 2400002);
    EXPECT_EQ(r.estado, impresion::EstadoImpresion::SinTotales);
    EXPECT_TRUE(impresion::texto_resultado(r, 1).startsWith(aviso)) << qPrintable(r.mensaje);
    // The failure has to come before the first stroke: half a page on paper could not be taken
    // back.
    EXPECT_TRUE(papel.trazos.empty());
    LienzoGrabacion bueno;
    EXPECT_TRUE(imprime(bueno, 1, 2400001).impreso());
    EXPECT_FALSE(bueno.trazos.empty());

    const QString pdf = ruta("tmp/factura_Borrador_2400001.pdf");
    ASSERT_TRUE(QDir().mkpath(ruta("tmp")));
    {
        // Leaves a file from an earlier run under the very name that the next call will use.
        QFile viejo(pdf);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("%PDF-1.4 de otra vez");
    }
    // Clears what earlier calls may have shown, so that the count of one below belongs to this
    // write.
    msg.limpia();
    impresion::ResultadoPdfDocumento rp;
    // One bad document stops the whole file, even though the sound one comes first: nothing counts
    // as written, and the earlier file is gone.
    EXPECT_FALSE(impresion::documento_pdf(1, 2400001, lista({{2400001, true}, {2400002, true}}), &rp));
    EXPECT_EQ(rp.estado, impresion::EstadoPdfDocumento::SinTotales);
    EXPECT_EQ(rp.documentos, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.textos_mostrados().front().startsWith(aviso)) << qPrintable(msg.textos_mostrados().front());
    EXPECT_TRUE(msg.textos_mostrados().front().contains("No coinciden los tipos"));
    // The damaged invoice does no harm when it is listed but not ticked.
    EXPECT_TRUE(impresion::documento_pdf(1, 2400001, lista({{2400001, true}, {2400002, false}})));
    EXPECT_TRUE(QFile::exists(pdf));

    // The function that builds the lines throws, while documento_html answers false and leaves no
    // file.
    EXPECT_THROW(impresion::lineas_documento_html(1, 2400002, false), ErrorTarnex);
    EXPECT_FALSE(impresion::documento_html(1, 2400002, false));
    EXPECT_FALSE(QFile::exists(impresion::ruta_documento_html(1, 2400002, false)));
    EXPECT_TRUE(impresion::documento_html(1, 2400001, false));

    // An empty function takes the amount service out again, since the service object is not local
    // to this test.
    servicio_importe_documento.instala({});
}

// The prompt-payment discount of a delivery note on the invoice's paper, in a real file read back
// by poppler: its rate over the invoice's net is 10,116 / 504,54 = 2,0049946 %, printed once at
// five decimals (2,00499, not 2,00500 by way of six), and its amount at the document sums'.
TEST_F(FicheroPdf, TheComputedPromptPaymentRateIsRoundedOnce) {
    estado().DecDescuento = 3;
    inserta("Cabecera Albaranes de Venta",
            {{"Numero", 2300007}, {"Moneda", 2}, {"Fecha", QDate(2024, 3, 1)}, {"Descuento PP", 2.5}});
    // 2 x 202,32 = 404,64, and 2,5 % of it is the discount of 10,116. With the other line of 99,90
    // the invoice's net is 504,54.
    linea("Albaranes de Venta", 2300007, 1, {{"Descripcion", "Pieza"}, {"Cantidad", 2.0}, {"Precio", 202.32}, {"IVA", 21.0}});
    factura(2400001);
    // The invoice reaches the note through this reference; its own header has no discount, so the
    // printed rate has to be calculated.
    linea("Facturas de Venta", 2400001, 1, {{"Articulo", "ALBARAN2300007"}});
    linea("Facturas de Venta", 2400001, 2,
          {{"Articulo", "A2"}, {"Descripcion", "Libro"}, {"Cantidad", 1.0}, {"Precio", 99.9}, {"IVA", 10.0}});
    auto f = formato_de(1, "Facturas de Venta");
    // Each figure has a label on its own row, so the layout text can be searched for the pair.
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "Calculado:"}}));
    pon(f, Banda::Pie, item("Dto. PP. Calculado", 6, 1));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 2, 10, {{"Texto", "Importe:"}}));
    pon(f, Banda::Pie, item("Importe Dto. PP.", 6, 2));
    guarda(f);
    const QString pdf = ruta("tmp/pronto_pago.pdf");
    ASSERT_TRUE(impresion::escribe_documentos_pdf(1, lista({{2400001, true}}), pdf).escrito());
    const QString t = ejecuta("pdftotext", {"-layout", pdf, "-"});
    // The word boundary rejects further digits, so a rate printed with six decimals fails too.
    EXPECT_TRUE(t.contains(QRegularExpression("Calculado:\\s+2,00499\\b"))) << qPrintable(t);
    EXPECT_TRUE(t.contains(QRegularExpression("Importe:\\s+10,12\\b"))) << qPrintable(t);
}

// A purchase invoice of two notes at their own prompt-payment discounts beside a line of its own
// prints the breakdown it stores, as its window shows it: 100 at 21 % and 33,33 at 10 % less
// 2,5 %, 20 at 21 % less 10 %, and 10 at 21 %, make bases 125,50 and 32,50, VAT 26,36 and 3,25,
// TOTAL 187,61.
TEST_F(FicheroPdf, APurchaseInvoiceOfNotesPrintsEachNotesDiscountOffItsOwnRates) {
    // Stores a purchase note with its own discount and one line of quantity 1 for each pair of
    // price and VAT rate.
    const auto nota = [&](qint32 numero, double dto, std::vector<std::pair<double, double>> lineas) {
        inserta("Cabecera Albaranes de Compra",
                {{"Numero", numero}, {"Moneda", 2}, {"Fecha", QDate(2024, 3, 1)}, {"Descuento PP", dto}});
        int n = 0;
        for (const auto& [precio, iva] : lineas)
            linea("Albaranes de Compra", numero, ++n,
                  {{"Descripcion", "Pieza"}, {"Cantidad", 1.0}, {"Precio", precio}, {"IVA", iva}});
    };
    // The discounts stay with their notes. At 21 % the base is 97,50 + 18 + 10 = 125,50, with the
    // loose line undiscounted; at 10 % it is 33,33 less 2,5 %, or 32,50.
    nota(2400046, 2.5, {{100, 21}, {33.33, 10}});
    nota(2400047, 10, {{20, 21}});
    inserta("Cabecera Facturas de Compra", {{"Numero", 2400002}, {"Moneda", 2}, {"Fecha", QDate(2024, 3, 5)}});
    linea("Facturas de Compra", 2400002, 1, {{"Articulo", "ALBARAN2400046"}});
    linea("Facturas de Compra", 2400002, 2, {{"Articulo", "ALBARAN2400047"}});
    linea("Facturas de Compra", 2400002, 3,
          {{"Articulo", "A1"}, {"Descripcion", "Suelta"}, {"Cantidad", 1.0}, {"Precio", 10.0}, {"IVA", 21.0}});
    auto f = formato_de(5, "Facturas de Compra");
    const char* const campos[] = {"Base Imponible 1", "Importe IVA 1", "Base Imponible 2", "Importe IVA 2", "Total"};
    // The labels C0: to C4: tie each figure to its field, so a right amount in the wrong place is
    // not accepted.
    for (int i = 0; i < 5; ++i) {
        pon(f, Banda::Pie, item("Texto Fijo", 2, i + 1, 10, {{"Texto", QString("C%1:").arg(i)}}));
        pon(f, Banda::Pie, item(campos[i], 6, i + 1));
    }
    guarda(f);
    const QString pdf = ruta("tmp/compra_albaranes.pdf");
    ASSERT_TRUE(impresion::escribe_documentos_pdf(5, lista({{2400002, true}}), pdf).escrito());
    const QString t = ejecuta("pdftotext", {"-layout", pdf, "-"});
    const char* const cifras[] = {"125,50", "26,36", "32,50", "3,25", "187,61"};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(t.contains(QRegularExpression(QString("C%1:\\s+%2\\b").arg(i).arg(cifras[i])))) << cifras[i] << "\n"
                                                                                               << qPrintable(t);
}

// The default invoice format on real files read back by poppler, its footer words by where they
// stand (the footer is the page's last 8 cm; the rates' box left of 12 cm, the totals' right of it).
// An invoice of six pairs of VAT and surcharge rates prints six rows, a sixth included, so that
// the rows add up to the taxable base it prints; one discounted whole prints its TOTAL of 0,00;
// a euro invoice of a company kept in pesetas withholds euros and cents.
TEST_F(FicheroPdf, TheDefaultInvoiceFormatPrintsTheWholeBreakdown) {
    formatos::FormatoDocumento formato;
    for (const formatos::FormatoDocumento& f : formatos::formatos_predeterminados())
        if (f.fichero() == QLatin1String("Facturas de Venta")) formato = f;
    // If no default format were found, `formato` would still be an empty one; this stops the test
    // before it is saved.
    ASSERT_FALSE(formato.banda(Banda::Pie).empty());
    guarda(formato);
    // Each VAT rate appears once without surcharge and once with it, and these must not be merged:
    // six combinations make six rows.
    const struct {
        double precio, iva, re, descuento;
    } seis[] = {{100, 21, 0, 0}, {200, 10, 0, 0}, {300, 4, 0, 0}, {400, 21, 5.2, 0}, {500, 10, 1.4, 0}, {600, 4, 0.5, 0}};
    factura(2400001);
    int n = 0;
    for (const auto& l : seis)
        linea("Facturas de Venta", 2400001, ++n,
              {{"Articulo", "A"}, {"Descripcion", "Pieza"}, {"Cantidad", 1.0}, {"Precio", l.precio}, {"IVA", l.iva},
               {"RE", l.re}});
    factura(2400002);
    // A discount of 100 % on a price that is not zero, so the total is a true 0,00 and not a
    // missing amount.
    linea("Facturas de Venta", 2400002, 1,
          {{"Articulo", "A"}, {"Descripcion", "Regalo"}, {"Cantidad", 2.0}, {"Precio", 35.5}, {"Descuento", 100.0},
           {"IVA", 21.0}});
    factura(2400003, {}, {{"Retencion", 15.0}});
    linea("Facturas de Venta", 2400003, 1,
          {{"Articulo", "A"}, {"Descripcion", "Servicio"}, {"Cantidad", 1.0}, {"Precio", 1234.56}, {"IVA", 21.0}});
    // The footer's words of one invoice's page: (left box, right box).
    const auto pie = [&](qint32 numero) {
        const QString pdf = ruta(QStringLiteral("tmp/pie_%1.pdf").arg(numero));
        // EXPECT and not ASSERT: the lambda returns a value, and a fatal check needs a function
        // returning void.
        EXPECT_TRUE(impresion::escribe_documentos_pdf(formato.codigo(), lista({{numero, true}}), pdf).escrito());
        std::pair<QStringList, QStringList> r;
        for (const Palabra& p : palabras(pdf))
            if (p.y > 29.7 - 8) (p.x < 12 ? r.first : r.second) << p.texto;
        return r;
    };
    const auto [tipos, totales] = pie(2400001);
    for (const char* cifra : {"100,00", "200,00", "300,00", "400,00", "500,00", "600,00",    // bases
                              "21,00", "20,00", "12,00", "84,00", "50,00", "24,00",          // VAT
                              "20,80", "7,00", "3,00"})                                       // surcharge
        EXPECT_TRUE(tipos.contains(QString::fromLatin1(cifra))) << cifra << " " << qPrintable(tipos.join(' '));
    // The bases add up to 2.100,00. With 211,00 of VAT and 30,80 of surcharge the total is
    // 2.341,80.
    EXPECT_TRUE(totales.contains(QStringLiteral("2.100,00"))) << qPrintable(totales.join(' '));
    EXPECT_TRUE(totales.contains(QStringLiteral("2.341,80"))) << qPrintable(totales.join(' '));

    // Looked for in the right-hand box alone, since a zero among the rates would not be the total.
    EXPECT_TRUE(pie(2400002).second.contains(QStringLiteral("0,00")));

    // Set just before the last invoice, so the two above are written under the main currency the
    // test started with.
    estado().MonedaPrincipal = 1;
    const QStringList retenido = pie(2400003).second;
    // 15 % of 1.234,56 is 185,18, where rounding to whole pesetas would give 185. The total is
    // 1.234,56 + 259,26 - 185,18 = 1.308,64.
    EXPECT_TRUE(retenido.contains(QStringLiteral("185,18"))) << qPrintable(retenido.join(' '));
    EXPECT_TRUE(retenido.contains(QStringLiteral("1.308,64"))) << qPrintable(retenido.join(' '));
}

}  // namespace
}  // namespace tarnex::pruebas
