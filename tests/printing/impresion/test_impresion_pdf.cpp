/*
 * Prints invoices through stored formats and checks what reaches the paper, by reading real PDFs
 * back with external tools and by inspecting a recording of the drawing calls. Each case first
 * stores a format, and an invoice where it needs one, because printing looks both up by number.
 * Some cases hand the print a canvas of their own; the last two use the program's shared printer,
 * which they point at a PDF file and must reset afterwards. The recording gives exact coordinates,
 * while the PDF shows that the real printer canvas honours them.
 */
#include "ImpresionPrueba.h"

#include "core/data/ModBasedatos.h"
#include "core/config/Configuracion.h"
#include "core/widgets/Impresora.h"
#include "printing/lienzo/LienzoPintor.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

class ImpresionPdf : public PruebaImpresion {};

TEST_F(ImpresionPdf, ThreePageInvoiceLandsWhereTheRecordingPutsIt) {
    // Seventy lines are enough to spill over to a third page with the header height set below.
    std::vector<std::pair<double, double>> lineas(70, {1, 10});
    factura(2400001, lineas);
    // Each line gets a distinct description without spaces, so it can be found in the PDF as a
    // single word and counted.
    for (int n = 1; n <= 70; ++n)
        bd->Execute("UPDATE [Lineas Facturas de Venta] SET [Descripcion] = ? WHERE [Linea] = ?",
                    {QString("Linea-%1").arg(n), n});
    auto f = formato_de(1, "Facturas de Venta");
    f.fila["Alto Cabecera"] = 6.0;
    pon(f, Banda::Cabecera, item("Texto Fijo", 2, 2, 14, {{"Texto", "FACTURA"}, {"Negrita", true}}));
    pon(f, Banda::Cabecera, item("Numero Pagina", 18, 2, 10, {{"Alineacion", "Derecha"}}));
    pon(f, Banda::Detalle, item("Descripcion", 1));
    pon(f, Banda::Detalle, item("Importe", 18, 0, 10, {{"Alineacion", "Derecha"}}));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "Gracias"}}));
    guarda(f);

    const QString ruta_pdf = ruta("factura.pdf");
    auto impresora = impresora_pdf(ruta_pdf);
    impresion::LienzoPintor pdf(*impresora);
    // This canvas already has its printer, so the print must not go looking for another one.
    ASSERT_FALSE(pdf.necesita_impresora());
    const auto r = impresion::imprime_documento_formato(pdf, 1, 2400001, false);
    ASSERT_TRUE(r.impreso());
    EXPECT_EQ(r.paginas, 3);

    // The recording measures as the PDF printer does.
    auto medidor_impresora = impresora_pdf(ruta("medidas.pdf"));
    // Nothing is printed on this second printer; it only supplies the page size and text measures.
    // With other measures the right-aligned texts and page breaks of the recording could fall
    // elsewhere than in the PDF.
    impresion::LienzoPintor medidor(*medidor_impresora);
    LienzoGrabacion grabado(medidor.ScaleWidth(), medidor.ScaleHeight());
    mide_como(grabado, medidor);
    ASSERT_TRUE(impresion::imprime_documento_formato(grabado, 1, 2400001, false).impreso());

    const std::vector<Palabra> leidas = palabras(ruta_pdf);
    ASSERT_FALSE(leidas.empty());
    const auto cuenta = [&](const QString& t) {
        return std::count_if(leidas.begin(), leidas.end(),
                             [&](const Palabra& p) { return p.texto == t; });
    };
    // Once per page: the header is repeated on all three.
    EXPECT_EQ(cuenta("FACTURA"), 3);
    // Exactly once each, so no line is lost or printed twice at a page break.
    for (int n = 1; n <= 70; ++n) EXPECT_EQ(cuenta(QString("Linea-%1").arg(n)), 1) << n;
    int comparados = 0;
    for (const Trazo& t : grabado.trazos) {
        // The PDF is read back word by word, so a recorded text containing a space has no single
        // word to match.
        if (t.tipo != Trazo::Tipo::Texto || t.texto.contains(' ')) continue;
        const auto p = std::find_if(leidas.begin(), leidas.end(), [&](const Palabra& w) {
            // Page and both coordinates must agree within 0.05, so a word with the same text
            // elsewhere does not count as a match.
            return w.texto == t.texto && w.pagina == t.pagina && std::abs(w.y - t.y) < 0.05 &&
                   std::abs(w.x - t.x) < 0.05;
        });
        EXPECT_NE(p, leidas.end()) << qPrintable(t.texto) << " p" << t.pagina << " (" << t.x
                                   << ", " << t.y << ")";
        ++comparados;
    }
    // Keeps the loop from passing on too few texts: 70 descriptions and 70 amounts make 140, so at
    // least one header or footer text must have been compared too.
    EXPECT_GT(comparados, 140);
    for (int pagina = 1; pagina <= 3; ++pagina)
        EXPECT_TRUE(std::any_of(leidas.begin(), leidas.end(), [&](const Palabra& w) {
            // The limit of 3 keeps the search near the top, where the page number item sits at 2,
            // so a like figure further down cannot satisfy it.
            return w.pagina == pagina && w.texto == QString::number(pagina) && w.y < 3;
        })) << pagina;
}

// Two codes are printed, one with fixed text from the format and one with the invoice's own
// content, then decoded from an image of the page. The ñ and & in the content check that it
// survives encoding unchanged.
TEST_F(ImpresionPdf, QrCodesAreDrawnLocallyAndReadBack) {
    bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = 'x'");
    factura(2400001, {}, {{"QrContenido", "https://tbai.eus/qr/?id=TBAI-ñ&s=T&nf=15"},
                          {"QrLabel", "TBAI-12345678Z-150324-ñ"}});
    auto f = formato_de(1, "Facturas de Venta");
    f.fila["urlQrSize"] = 200.0;
    f.fila["urlQr"] = true;
    pon(f, Banda::Pie, item("Qr", 1, 0, 10, {{"Texto", "ABC"}}));
    pon(f, Banda::Pie, item("Qr Tbai", 12, 0));
    guarda(f);
    const QString ruta_pdf = ruta("qr.pdf");
    {
        // The block ends the life of the canvas and then of its printer before pdftoppm opens the
        // file.
        auto impresora = impresora_pdf(ruta_pdf);
        impresion::LienzoPintor pdf(*impresora);
        const auto r = impresion::imprime_documento_formato(pdf, 1, 2400001, false);
        ASSERT_TRUE(r.impreso());
        EXPECT_EQ(r.qr_fallidos, 0);
    }
    // With -singlefile the tool adds only the extension to the given root, with no page number,
    // hence the qr.png read next.
    ejecuta("pdftoppm", {"-r", "150", "-png", "-singlefile", ruta_pdf, ruta("qr")});
    const QString leido = ejecuta("zbarimg", {"-q", ruta("qr.png")});
    // The closing line break makes this an exact match: content that merely begins with ABC would
    // not pass.
    EXPECT_TRUE(leido.contains("QR-Code:ABC\n")) << qPrintable(leido);
    EXPECT_TRUE(leido.contains("QR-Code:https://tbai.eus/qr/?id=TBAI-ñ&s=T&nf=15"))
        << qPrintable(leido);

    // The same on the recording: sizes at 96 dots per inch, labels 0.1 cm below the code.
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    std::vector<const Trazo*> qr;
    for (const Trazo& t : l.trazos)
        if (t.tipo == Trazo::Tipo::Imagen) qr.push_back(&t);
    // The images come in the order the items were added: qr[0] is the fixed text, qr[1] the
    // invoice's code.
    ASSERT_EQ(qr.size(), 2u);
    // 200 dots * 2.54 / 96 gives about 5.29 cm, the size set in the format.
    EXPECT_NEAR(qr[0]->x2 - qr[0]->x, 200 * 2.54 / 96, 1e-6);
    // 3.4396 cm is 130 dots at 96 per inch, so the 200 set in the format does not govern this
    // code.
    EXPECT_NEAR(qr[1]->y2 - qr[1]->y, 3.4396, 1e-3);
    EXPECT_NEAR(l.busca("ABC")->y, qr[0]->y2 + 0.1, Tol);
    EXPECT_NEAR(l.busca("TBAI-12345678Z-150324-ñ")->y, qr[1]->y2 + 0.1, Tol);
}

TEST_F(ImpresionPdf, QrWithoutContentDrawsNothingAndRightAlignedLabelsEndAtTheRow) {
    // A format table without "Ticket" measures labels the non-ticket way.
    factura(2400001);
    auto f = formato_de(1, "Facturas de Venta");
    f.fila["urlQrSize"] = 100.0;
    f.fila["urlQr"] = true;
    pon(f, Banda::Pie, item("Qr Tbai", 1, 0));
    pon(f, Banda::Pie, item("Qr", 1, 0));
    pon(f, Banda::Pie, item("Qr", 15, 0, 10, {{"Texto", "ABCDEFGHIJKLMNOPQRST"},
                                              {"Alineacion", "Derecha"}}));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    int imagenes = 0;
    for (const Trazo& t : l.trazos) imagenes += t.tipo == Trazo::Tipo::Imagen;
    // Only the third item draws a code: the invoice has no QR content for the first, and the
    // second has no text.
    EXPECT_EQ(imagenes, 1);
    // The item stands at 15 and its label has 20 characters; starting at 10.6 leaves 4.4 of label
    // to the left of that position.
    EXPECT_NEAR(l.busca("ABCDEFGHIJKLMNOPQRST")->x, 10.6, Tol);
}

// No invoice is inserted: number 0 with the last argument true prints sample data, in which the
// number field reads 99/99999.
TEST_F(ImpresionPdf, TestPrintOfTheDesignerGoesToTheProgramPrinter) {
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Pie, item("Numero", 1, 1));
    guarda(f);
    const QString ruta_pdf = ruta("prueba.pdf");
    // This is the printer shared by the whole program, so the redirection to a file lasts until
    // reinicia().
    QPrinter& p = Printer().qprinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(ruta_pdf);
    const auto r = impresion::imprime_documento_formato(1, 0, true);
    // Reset before the assertion, which would otherwise leave the test on failure with the shared
    // printer still aimed at the PDF.
    Printer().reinicia();
    ASSERT_TRUE(r.impreso());
    EXPECT_TRUE(ejecuta("pdftotext", {ruta_pdf, "-"}).contains("99/99999"));
}

// A document print while another print has the program's printer: refused with the message,
// nothing written; once that print is over it goes.
TEST_F(ImpresionPdf, ADocumentIsRefusedWhileAnotherPrintHasThePrinter) {
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Pie, item("Numero", 1, 1));
    guarda(f);
    const QString ruta_pdf = ruta("ocupada.pdf");
    QPrinter& p = Printer().qprinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(ruta_pdf);
    {
        // The turn lasts as long as this object, so it needs a name and a block: a temporary would
        // give the printer back at once.
        const TurnoImpresora otra;
        ASSERT_TRUE(otra);
        const auto r = impresion::imprime_documento_formato(1, 0, true);
        EXPECT_FALSE(r.impreso());
        EXPECT_EQ(impresion::texto_resultado(r, 1), texto_impresora_ocupada());
        EXPECT_FALSE(QFile::exists(ruta_pdf));
    }
    // The turn was released at the end of the block, so the same call now goes through, still
    // aimed at the file chosen above.
    EXPECT_TRUE(impresion::imprime_documento_formato(1, 0, true).impreso());
    Printer().reinicia();
    EXPECT_TRUE(QFile::exists(ruta_pdf));
}

}  // namespace
}  // namespace tarnex::pruebas
