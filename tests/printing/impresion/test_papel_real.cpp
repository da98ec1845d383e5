// What the paper says, printed for real: a CUPS scheduler of the test's own with a CUPS-PDF
// queue, the PDF it wrote read back with poppler and its bar codes with zbarimg, beside what
// «Crear PDF» writes of the same record.

#include "core/data/DocumentosVigentes.h"
#include "documents/totales/FacturasVigentes.h"
#include "ColaCupsPrueba.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/data/TotalesDocumento.h"
#include "core/platform/modRutinasAPI.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"
#include "documents/totales/TotalesNombrados.h"
#include "printing/FormatosPredeterminados.h"
#include "printing/etiquetas/MotorEtiquetas.h"
#include "printing/fichas/FichaPdf.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/seleccion/frmImprimirDocumentos.h"

#include <QRegularExpression>
#include <QRadioButton>
#include <QTreeView>
#include <QUrl>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

// Each test drives the program's own print windows or routines. What it checks comes from the
// queue through papel(), from the printer's file through en_pdf(), or from exportados.
class PapelReal : public PruebaColaCups {
protected:
    void SetUp() override {
        PruebaColaCups::SetUp();
        // A skip or a fatal failure inside the base's SetUp only returns from that function, so
        // without this check the lines below would run with no queue behind them.
        if (IsSkipped() || HasFatalFailure()) return;
        // The print dialog answers at once with the printer it was asked about, so no test waits
        // for a user and the job stays on the queue under test.
        fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
            EleccionImpresora e;
            e.impresora = p.impresora;
            return e;
        });
        // An exported PDF is not opened on the desktop: its path is noted instead. That is how a
        // test learns where the file is and that there was exactly one.
        fija_apertura_escritorio([this](const QUrl& u) {
            exportados << u.toLocalFile();
            return true;
        });
        // Totals and currency amounts go through installable services, so they are put in place
        // before a document prints.
        servicio_total_documento.instala(&total_documento_por_clausula);
        servicio_importe_en_moneda.instala(&importe_en_moneda_por_clausula);
        // The receipts printed are those still owed of documents that count, by the real rule.
        servicio_condicion_vencimiento_vigente.instala([](BaseDatos& bd, const QString& t, const QString& a, const QString& e) {
            return condicion_vencimiento_vigente(bd, t, a, e);
        });
        // Client 1 is the one the invoices and receipts below refer to, and the record card test
        // prints this same row.
        inserta("Clientes", {{"Codigo", 1}, {"Razon Social", "Alfa SL"}});
    }
    // The hooks outlive the fixture, and the one that records exports captures this, so they are
    // emptied before the object goes.
    void TearDown() override {
        fija_apertura_escritorio({});
        fija_dialogo_impresora({});
        fija_lista_impresoras_sistema({});
        servicio_importe_en_moneda.instala({});
        servicio_condicion_vencimiento_vigente.instala({});
        PruebaImpresion::TearDown();
    }

    // The program's printer writes its PDF file: the paper's own engine, its text read back (the
    // queue's PDF carries its glyphs without their letters).
    QString en_pdf() {
        // Call this before printing: it points the printer at the file and gives the path, and the
        // print that follows supplies the content.
        papel_pdf = imprime_en_pdf("papel.pdf");
        // The printer keeps its queue, which the print dialog finds installed on the scheduler.
        fija_lista_impresoras({});
        return papel_pdf;
    }
    // The one PDF the queue wrote for `trabajos` jobs.
    QString papel(int trabajos = 1) {
        // The number is the running total of jobs in the test, not the new ones: a test that
        // prints a third label asks for 3 and gets the third PDF. A missing PDF gives an empty
        // path through value() instead of reading past the list.
        EXPECT_TRUE(cups.espera_trabajos(cola, trabajos));
        const QStringList pdfs = cups.pdfs(salida);
        EXPECT_EQ(pdfs.size(), trabajos);
        return pdfs.value(trabajos - 1);
    }
    // If pdfinfo gives no page count the capture is empty and the result is 0, which a test asking
    // for at least two pages rejects.
    static int paginas(const QString& pdf) {
        const QRegularExpression re("Pages:\\s+(\\d+)");
        return re.match(ejecuta("pdfinfo", {pdf})).captured(1).toInt();
    }
    // The same page is given as first and last, so the text is that page's alone; -layout keeps
    // the columns side by side and the final dash sends the text to the output that ejecuta
    // returns.
    static QString pagina(const QString& pdf, int n) {
        return ejecuta("pdftotext", {"-layout", "-f", QString::number(n), "-l", QString::number(n), pdf, "-"});
    }
    // The print selection window of that document: printed or exported.
    void documento(const QString& tabla, qint32 numero, bool imprime) {
        // Paper and export start from the same window with the same record, so a difference
        // between them comes from the printing and not from the selection. One copy keeps it to
        // one job.
        seleccion::frmImprimirDocumentos w;
        w.setTabla(tabla);
        w.setCodigoRegistro(QString::number(numero));
        w.show();
        w.txtNCopias->setText("1");
        if (imprime)
            w.imprimir();
        else
            w.crear_pdf();
    }
    // The symbols zbarimg reads on the PDF's first page at 300 dots per inch.
    QStringList leidos(const QString& pdf) {
        // With -singlefile the image is named etiqueta.png with no page number added, which is the
        // name read on the next line. A later call overwrites it.
        ejecuta("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, ruta("etiqueta")});
        QStringList r = ejecuta("zbarimg", {"-q", ruta("etiqueta.png")}).split('\n', Qt::SkipEmptyParts);
        // Sorted, so that the order in which the symbols are found on the sheet does not matter to
        // the comparison.
        r.sort();
        return r;
    }

    QStringList exportados;
    QString papel_pdf;
};

TEST_F(PapelReal, ALongInvoiceHoldsTheSameLinesOnTheSamePagesOnPaperAndInItsPdf) {
    // Forty lines of quantity 1 at price 10, enough to run past one page; the page count is
    // asserted further down.
    std::vector<std::pair<double, double>> lineas(40, {1, 10});
    factura(2400001, lineas, {{"Cliente", 1}});
    auto f = formato_de(3, "Facturas de Venta");
    pon(f, Banda::Cabecera, item("Razon Social", 2, 1));
    pon(f, Banda::Detalle, item("Descripcion", 2, 0, 9));
    pon(f, Banda::Detalle, item("Importe", 18, 0, 9, {{"Alineacion", "Derecha"}}));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "Gracias por su visita"}}));
    guarda(f);
    // The printer goes to its file first, then the same invoice is printed and exported, leaving
    // one PDF of each kind.
    const QString impreso = en_pdf();
    documento("Cabecera Facturas de Venta", 2400001, true);
    documento("Cabecera Facturas de Venta", 2400001, false);
    ASSERT_EQ(exportados.size(), 1) << msg.textos_mostrados().join("|").toStdString();
    const QString exportado = exportados.front();

    // The loop walks both files with the page count of the first, so a difference stops the test
    // here. At least two pages are needed for both a page that continues and a last one to be
    // seen.
    ASSERT_EQ(paginas(impreso), paginas(exportado));
    ASSERT_GE(paginas(impreso), 2);
    const QRegularExpression re("Linea (\\d+)");
    for (int n = 1; n <= paginas(impreso); ++n) {
        SCOPED_TRACE(n);
        // Inside the loop en_pdf is this list of line numbers and hides the fixture's method of
        // the same name.
        QStringList en_papel, en_pdf;
        for (auto it = re.globalMatch(pagina(impreso, n)); it.hasNext();) en_papel << it.next().captured(1);
        for (auto it = re.globalMatch(pagina(exportado, n)); it.hasNext();) en_pdf << it.next().captured(1);
        EXPECT_EQ(en_papel, en_pdf);
        // With two pages, page 1 must carry the continuation notice and no thanks, and page 2 the
        // thanks and no notice.
        const bool ultima = n == paginas(impreso);
        for (const QString& pdf : {impreso, exportado}) {
            EXPECT_EQ(pagina(pdf, n).contains("Continúa en la siguiente página ...."), !ultima) << pdf.toStdString();
            EXPECT_EQ(pagina(pdf, n).contains("Gracias por su visita"), ultima) << pdf.toStdString();
        }
    }
}

TEST_F(PapelReal, ARectifyingInvoiceStatesTheCorrectionWithItsSignAndTheIssuedInvoice) {
    // The invoice being corrected has an internal number, 2600006, and an issued one, series F26
    // number 6. The paper must name it by the second.
    factura(2600006, {{4, 12.5}}, {{"Cliente", 1}, {"SerieE", "F26"}, {"NumeroE", 6}, {"Emitida", true}});
    inserta("Cabecera Facturas Rectificativas de Venta",
            {{"Numero", 2600001}, {"Fecha", QDate(2026, 7, 1)}, {"Cliente", 1}, {"Moneda", 2},
             {"facOriginal", 2600006}, {"SerieE", "R26"}, {"NumeroE", 1}});
    // The quantity is stored positive and the sign appears in printing: 4 x 12,50 gives -50,00,
    // its 21 % gives -10,50 and the total is -60,50.
    linea("Facturas Rectificativas de Venta", 2600001, 1,
          {{"Articulo", "A1"}, {"Descripcion", "Devuelto"}, {"Cantidad", 4.0}, {"Precio", 12.5}, {"IVA", 21.0}});
    // The receipt, unlike the line, is stored already negative. Rectificativa marks it as
    // belonging to the rectifying invoice, since Factura holds just a number.
    inserta("Recibos de Clientes", {{"Numero", 1}, {"Factura", 2600001}, {"Vencimiento", QDate(2026, 7, 31)},
                                    {"Importe", -60.5}, {"Moneda", 2}, {"Rectificativa", true}});
    // The default format of the kind, as a new company has it.
    for (const formatos::FormatoDocumento& d : formatos::formatos_predeterminados())
        if (d.fichero() == documentos::RectificativasVenta) {
            // The list's entry is const, so a copy is given the code 12 and saved.
            auto g = d;
            g.fila["Codigo"] = 12;
            guarda(g);
        }
    en_pdf();
    documento("Cabecera Facturas Rectificativas de Venta", 2600001, true);
    const QString texto = ejecuta("pdftotext", {"-layout", papel_pdf, "-"});
    EXPECT_TRUE(texto.contains("F26 - 6")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("2600006")) << texto.toStdString();
    // The gaps are matched as any run of blanks because -layout pads the columns with spaces; what
    // counts is that the figures stand in this order on one stretch of text.
    for (const char* patron : {"Devuelto\\s+-4,00\\s+12,50\\s+-50,00", "Base imponible\\s+-50,00",
                               "IVA\\s+-10,50", "TOTAL\\s+-60,50 €", "31-07-2026\\s+-60,50"})
        EXPECT_TRUE(QRegularExpression(patron).match(texto).hasMatch()) << patron << "\n" << texto.toStdString();
}

TEST_F(PapelReal, ARecordCardPrintsItsHeadingWholeWhereItsPdfPutsIt) {
    // The tax number gives the card a word that can be looked up by its exact text in both PDFs.
    bd->Execute("UPDATE [Clientes] SET [NIF] = 'B12345674' WHERE [Codigo] = 1");
    const formatos::FormatoDocumento ficha = formatos::fichas_predeterminadas().front();
    ASSERT_EQ(ficha.fichero(), "Clientes");
    // The last argument is true when no card format with this code is stored yet, so the call
    // works whether or not the database already brings one.
    formatos::escribe_formato(*bd, formatos::familia_fichas(), ficha,
                              !formatos::lee_formato(*bd, formatos::familia_fichas(), ficha.codigo()));
    const QString impreso = en_pdf();
    ASSERT_TRUE(impresion::imprime_ficha(ficha.codigo(), 1, false).impreso());
    const impresion::ResultadoFichaPdf pdf = impresion::ficha_pdf(ficha.codigo(), 1, {"1"});
    ASSERT_FALSE(pdf.ruta.isEmpty());
    for (const QString& f : {impreso, pdf.ruta})
        EXPECT_TRUE(ejecuta("pdftotext", {f, "-"}).contains("FICHA DE CLIENTE")) << f.toStdString();
    // The heading and the data laid out as the export lays them: the same size, the paper moved
    // only by the printer's margin.
    const auto sitio = [](const QString& f, const QString& w) {
        // The first word with exactly this text, or nothing if there is none; the assertion on the
        // four results comes before they are dereferenced.
        for (const Palabra& p : palabras(f))
            if (p.texto == w) return std::optional<Palabra>(p);
        // Both returns are written as the same optional type because the lambda's return type is
        // deduced from them.
        return std::optional<Palabra>();
    };
    const auto a1 = sitio(impreso, "CLIENTE"), b1 = sitio(pdf.ruta, "CLIENTE");
    const auto a2 = sitio(impreso, "B12345674"), b2 = sitio(pdf.ruta, "B12345674");
    ASSERT_TRUE(a1 && b1 && a2 && b2);
    // The offset between two words is compared, not their positions: if the export has them at 3
    // and 5 and the printer moves both by 0,5, then 3,5 - 5,5 is still -2.
    EXPECT_NEAR(a1->x - a2->x, b1->x - b2->x, 0.02);
    EXPECT_NEAR(a1->y - a2->y, b1->y - b2->y, 0.02);
}

TEST_F(PapelReal, LabelsOfATwelveDigitCodeReadOrTheUserIsTold) {
    // One reference has the twelve digits an EAN-13 needs before its check digit; the other has
    // letters and can have no such symbol.
    inserta("Articulos", {{"Referencia", "843700000001"}, {"Descripcion", "Tornillo M6"}});
    inserta("Articulos", {{"Referencia", "TOR8"}, {"Descripcion", "Tuerca M8"}});
    // The template's Code 39 (1) and Code 128 (2) article labels, and an EAN-13 one made from the
    // first.
    bd->Execute("UPDATE [Campos Impresion Etiquetas] SET [Campo] = 'Codigo Barras 128 AB' "
                "WHERE [Codigo] = 2 AND [Campo] = 'Codigo Barras Code 39'");
    // A format and its fields live in two tables, so both are copied from code 1 to code 5. The
    // temporary table lets the code be changed without listing the columns, and is dropped because
    // the second pass creates it again.
    for (const char* tabla : {"Formatos Impresion Etiquetas", "Campos Impresion Etiquetas"}) {
        bd->Execute(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM [%1] WHERE [Codigo] = 1").arg(tabla));
        bd->Execute("UPDATE copia SET [Codigo] = 5");
        bd->Execute(QStringLiteral("INSERT INTO [%1] SELECT * FROM copia").arg(tabla));
        bd->Execute("DROP TABLE copia");
    }
    // Done after the copy and for code 5 alone, so format 1 keeps its Code 39.
    bd->Execute("UPDATE [Campos Impresion Etiquetas] SET [Campo] = 'Codigo Barras EAN 13' "
                "WHERE [Codigo] = 5 AND [Campo] = 'Codigo Barras Code 39'");
    // The expected text is the symbol's type and content as zbarimg writes them. For the EAN-13
    // the check digit is added: 8+3 plus three times 4+7+1 is 47, and 3 more reach 50, hence the
    // final 3.
    const struct {
        qint32 formato;
        QString leido;
    } casos[] = {{1, "CODE-39:843700000001"}, {2, "CODE-128:843700000001"}, {5, "EAN-13:8437000000013"}};
    int trabajos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        EXPECT_TRUE(impresion::avisos_codigos_barras(c.formato, {"843700000001"}).isEmpty());
        // The label is drawn on the program's printer, and EndDoc closes the job; if it fails the
        // result is marked as rejected, so the assertion stops before waiting for a PDF.
        ASSERT_TRUE(impresion::en_impresora_programa([&](impresion::Lienzo& l) {
                        impresion::ResultadoImpresion r;
                        impresion::imprime_etiqueta(l, c.formato, "843700000001", 1, 1, false);
                        if (!l.EndDoc()) r.estado = impresion::EstadoImpresion::ImpresoraRechazada;
                        return r;
                    }).impreso());
        EXPECT_EQ(leidos(papel(++trabajos)), QStringList{c.leido});
    }
    // An EAN-13 of a code that is no number is told, naming the article, and prints no symbol
    // and no control characters.
    EXPECT_EQ(impresion::avisos_codigos_barras(5, {"843700000001", "TOR8"}),
              QStringList{"El código del artículo TOR8 no se puede representar en EAN-13 (hacen falta 12 "
                          "cifras, o 13 con su dígito de control)."});
    ASSERT_TRUE(impresion::en_impresora_programa([&](impresion::Lienzo& l) {
                    impresion::ResultadoImpresion r;
                    impresion::imprime_etiqueta(l, 5, "TOR8", 1, 1, false);
                    if (!l.EndDoc()) r.estado = impresion::EstadoImpresion::ImpresoraRechazada;
                    return r;
                }).impreso());
    const QString pdf = papel(++trabajos);
    // The queue's PDF cannot be searched for its letters, so the same label is drawn again on a
    // recording canvas to check its texts; the printed one is checked for symbols.
    LienzoGrabacion grabado;
    ASSERT_TRUE(impresion::imprime_etiqueta(grabado, 5, "TOR8", 1, 1, false));
    EXPECT_TRUE(grabado.textos().contains("Tuerca M8"));
    for (const QString& t : grabado.textos()) EXPECT_FALSE(t.contains(QChar(1)) || t.contains(QChar(2)));
    EXPECT_TRUE(leidos(pdf).isEmpty());
}


// The default receipt's date and concept are the receipt's own: on paper, every receipt of the
// selection in a job of its own, and in the PDF the printer writes.
TEST_F(PapelReal, EveryReceiptPrintsItsDateAndConcept) {
    for (const formatos::FormatoDocumento& f : formatos::formatos_predeterminados())
        if (f.fichero() == "Recibos de Clientes") guarda(f);
    // The two receipts differ in every value looked at: number 2 is 100,00, drawn on 8 March and
    // due on 2 April, so a value taken from the wrong receipt shows.
    for (int n : {1, 2})
        inserta("Recibos de Clientes",
                {{"Numero", n}, {"Factura", 2400001}, {"Orden", n}, {"Cliente", 1}, {"Importe", 50.0 * n},
                 {"Moneda", 2}, {"Fecha Libramiento", QDate(2026, 3, 6 + n)}, {"Vencimiento", QDate(2026, 4, n)},
                 {"Descripcion", QStringLiteral("Cobro Factura nº 2400001 del 0%1-03-2026").arg(6 + n)}});
    seleccion::frmImprimirDocumentos w;
    w.setTabla("Recibos de Clientes");
    w.setCodigoRegistro("1");
    w.show();
    w.txtNCopias->setText("1");
    // The window opens on receipt 1 alone; with all chosen and the list refreshed both appear. The
    // rows are ticked after that, once their count is confirmed.
    w.optTodos->setChecked(true);
    w.actualizar();
    auto* m = w.lvRegistros->model();
    ASSERT_EQ(m->rowCount(), 2);
    for (int r : {0, 1}) m->setData(m->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    w.imprimir();
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("|").toStdString();
    // The wait ensures that both jobs have arrived, and the count after it that there are no more
    // than two.
    ASSERT_TRUE(cups.espera_trabajos(cola, 2));
    EXPECT_EQ(cups.trabajos(cola).size(), 2u);

    // The printer is turned to its file only now, after the queue has received the two jobs, and
    // receipt 2 alone is printed to have its text read.
    en_pdf();
    documento("Recibos de Clientes", 2, true);
    const QString texto = ejecuta("pdftotext", {"-layout", papel_pdf, "-"});
    // Its number as the receipt has it, with no series of a document's.
    for (const char* patron : {"Nº recibo\\s+Fecha\\s+Vencimiento\\s+Concepto",
                               "\\b2\\s+08-03-2026\\s+02-04-2026\\s+Cobro Factura nº 2400001 del 08-03-2026"})
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(patron)).match(texto).hasMatch()) << patron << "\n" << texto.toStdString();
    // A document number is split into series and count, 1500023 giving 15/00023; receipt 2 treated
    // that way would read 00/00002.
    EXPECT_FALSE(texto.contains("00/00002")) << texto.toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
