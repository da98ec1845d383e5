/*
 * Renders document formats as HTML and checks the text, style and position of the blocks, as well
 * as the file that is written. A test fills a format with `formato_de` and `pon`, and must store
 * it with `guarda` before rendering, because the renderer is given just the format number. `rinde`
 * then returns the lines for `bloques`, while `documento_html` writes the file that
 * `textos_python` or a plain read checks. Positions are in centimetres from the top left corner of
 * the page.
 */
#include "../impresion/ImpresionPrueba.h"
#include "LecturaHtml.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "printing/disenador/frmFormatosDocumentos.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/RutinasImpresion.h"
#include "ui/controls/ACPRibbon.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace tarnex::pruebas {
namespace {

using formatos::Banda;

class DocumentoHtml : public PruebaImpresion {
protected:
    // A rendering that fails is recorded as a test failure but still gives an empty list, so
    // callers check the number of blocks before they index them.
    QStringList rinde(qint32 formato, qint32 numero, bool prueba = false) {
        const auto l = impresion::lineas_documento_html(formato, numero, prueba);
        EXPECT_TRUE(l.has_value());
        return l ? *l : QStringList();
    }
    // The content of the one header item of a format on an invoice.
    QString en_cabecera(const QString& campo, qint32 numero) {
        // Format 950 is built again on each call with a single item, so the first block is the
        // field asked for.
        auto f = formato_de(950, "Facturas de Venta");
        pon(f, Banda::Cabecera, item(campo, 2, 3.25));
        guarda(f);
        const auto b = bloques(rinde(950, numero));
        return b.empty() ? QString() : b.front().contenido;
    }
};

TEST_F(DocumentoHtml, HeaderBlocksAreEscapedAndRulesSized) {
    factura(2400001);
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Cabecera,
        item("Texto Fijo", 2.5, 5, 10, {{"Texto", "ABC"}, {"Negrita", true}, {"Color", "Rojo"}}));
    pon(f, Banda::Cabecera, item("Texto Fijo", 1, 1, 8, {{"Texto", "A<B & C's \"q\""}}));
    // The font name ends up in an attribute between single quotes, so its own quote has to be
    // escaped or it would close the attribute early.
    pon(f, Banda::Cabecera, item("Texto Fijo", 1, 2, 8, {{"Texto", "f"}, {"Fuente", "x'><b>"}}));
    pon(f, Banda::Cabecera,
        item("Texto Fijo", 1, 3, 8,
             {{"Texto", "biu"}, {"Negrita", true}, {"Cursiva", true}, {"Subrayado", true}}));
    // Lengths are written at 37.8 per centimetre. This line runs from 2 to 12, so 10 x 37.8 = 378
    // wide; the next one goes down from 2 to 8, so 6 x 37.8 = 226.8 high.
    pon(f, Banda::Cabecera, item("Línea", 2, 5, 10, {{"FinHorizontal", 12.0}, {"FinVertical", 5.0}}));
    pon(f, Banda::Cabecera, item("Línea", 4, 2, 10, {{"FinHorizontal", 4.0}, {"FinVertical", 8.0}}));
    // A slanted line, with both ends different, has no drawing in HTML: its block stays at the
    // starting point with empty content.
    pon(f, Banda::Cabecera, item("Línea", 2, 2, 10, {{"FinHorizontal", 6.0}, {"FinVertical", 8.0}}));
    // A line of 30 cm is written at its full length, 30 x 37.8 = 1134.
    pon(f, Banda::Cabecera, item("Línea", 0, 1, 10, {{"FinHorizontal", 30.0}, {"FinVertical", 1.0}}));
    // From 1 to 5 and from 1 to 3 the box measures 4 x 2 cm, which gives the 151.2 and 75.6
    // expected below. The shaded box differs only in the last argument of `cuadro`.
    pon(f, Banda::Cabecera, item("Cuadro", 1, 1, 10, {{"FinHorizontal", 5.0}, {"FinVertical", 3.0}}));
    pon(f, Banda::Cabecera,
        item("Cuadro Sombreado", 1, 1, 10, {{"FinHorizontal", 5.0}, {"FinVertical", 3.0}}));
    guarda(f);
    const QStringList l = rinde(1, 2400001);
    const auto b = bloques(l);
    // One block per item, in the order they were added. The checks below index by that order, so a
    // wrong number has to stop the test here.
    ASSERT_EQ(b.size(), 10u);
    // The content stands on the line after the opening, so the place of the opening gives both.
    // The tags must close in the reverse order of opening.
    const qsizetype i = l.indexOf(b[0].apertura);
    EXPECT_EQ(l[i], "<font face='Arial'><b><div style='LEFT: 2.5 cm; POSITION: absolute; TOP: 5 "
                    "cm; font-size: 10 pt; color:#800000'>");
    EXPECT_EQ(l[i + 1], "ABC</div></b></font>");
    EXPECT_EQ(b[1].contenido, "A&lt;B &amp; C&#39;s &quot;q&quot;");
    EXPECT_TRUE(b[2].apertura.startsWith("<font face='x&#39;&gt;&lt;b&gt;'><div ")) << qPrintable(b[2].apertura);
    EXPECT_TRUE(b[3].apertura.startsWith("<font face='Arial'><b><i><u><div "));
    EXPECT_TRUE(l.contains("biu</div></u></i></b></font>"));
    EXPECT_TRUE(b[4].contenido.contains("<td width=378 style='border:none;border-top:solid "));
    EXPECT_TRUE(b[5].contenido.contains("<td height=226.8 style='border:none;border-left:solid "));
    EXPECT_EQ(b[6].contenido, "");
    EXPECT_EQ(b[6].izquierda, 2);
    EXPECT_EQ(b[6].arriba, 2);
    EXPECT_TRUE(b[7].contenido.contains("<td width=1134 ")) << qPrintable(b[7].contenido);
    EXPECT_EQ(b[8].contenido, impresion::cuadro(151.2, 75.6, false));
    EXPECT_EQ(b[9].contenido, impresion::cuadro(151.2, 75.6, true));
}

TEST_F(DocumentoHtml, HeaderValuesAreThePrintersOnes) {
    totales({{"Base Imponible", 200}, {"Total", 242}});
    // An issued invoice shows its series and number, "F24 - 15", and one that is not issued shows
    // "Borrador". The commission is 5 % of the base of 200, so "10,00".
    factura(2400015, {}, {{"SerieE", "F24"}, {"NumeroE", 15}, {"Emitida", true},
                          {"Comision", 5.0}, {"Aplicar Comision", "Base Imponible"}});
    factura(2400016);
    EXPECT_EQ(en_cabecera("Numero", 2400015), "F24 - 15");
    EXPECT_EQ(en_cabecera("Importe Comision", 2400015), "10,00");
    EXPECT_EQ(en_cabecera("Numero", 2400016), "Borrador");
    // `cabecera` gives the printer's value for the same field; both outputs have to agree.
    EXPECT_EQ(en_cabecera("Numero", 2400016), cabecera("Numero", 2400016));
}

TEST_F(DocumentoHtml, DetailRowsWrapAndPushTheFooterDown) {
    // Descriptions wrap at ten characters, so the texts below are chosen around that length.
    SaveSetting("Opciones", "ImprimirCaracteresArticulos", "10");
    factura(2400001);
    // "abcde fghi" has exactly ten characters and stays whole. "abcdefgh& " also counts ten,
    // because the wrap comes before the "&" is escaped. "abcdefghijkl" has no space to break at
    // and is cut into "abcdefghij" and "kl".
    const QStringList descripciones = {"uno dos tres cuatro", "abcde fghi", "x", "abcdefgh& xyz",
                                       "abcdefghijkl"};
    for (int n = 1; n <= descripciones.size(); ++n)
        linea("Facturas de Venta", 2400001, n,
              {{"Articulo", QString("A%1").arg(n)}, {"Descripcion", descripciones[n - 1]},
               {"Cantidad", 1.0}, {"Precio", 10.0 * n}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Detalle, item("Descripcion", 1, 0, 10));
    pon(f, Banda::Detalle, item("Importe", 15, 0, 10));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "PIE"}}));
    guarda(f);

    const double p = impresion::alto_fila(10);
    // The detail band starts at 10 cm and row n lies n - 1 row heights below it, so row 1 is at 10
    // itself.
    const auto fila = [&](int n) { return 10 + (n - 1) * p; };
    const auto b = bloques(rinde(1, 2400001));
    // A wrapped description leaves a blank row after it: the first takes rows 1 to 3 and the
    // second starts at 5. One that fits leaves none, so "x" follows directly at 6. The amount goes
    // on the first row of its line.
    struct Esperado {
        const char* texto;
        int fila;
    } esperados[] = {{"uno dos ", 1}, {"tres ", 2}, {"cuatro", 3}, {"10,00", 1},
                     {"abcde fghi", 5}, {"20,00", 5}, {"x", 6}, {"abcdefgh&amp; ", 7},
                     {"xyz", 8}, {"abcdefghij", 10}, {"kl", 11}};
    for (const Esperado& e : esperados) {
        const Bloque* x = busca(b, e.texto);
        ASSERT_NE(x, nullptr) << e.texto;
        EXPECT_NEAR(x->arriba, fila(e.fila), 1e-9) << e.texto;
    }
    // The footer is the last 8 cm of a 29.7 cm page and the item sits 1 cm into it: 29.7 - 8 + 1 =
    // 22.7. The eleven rows end above it, so nothing moves.
    EXPECT_NEAR(busca(b, "PIE")->arriba, 29.7 - 8 + 1, 1e-9);

    // Thirty lines: the last rows run into the footer, which moves below the lowest + 1 cm.
    factura(2400002);
    for (int n = 1; n <= 30; ++n)
        linea("Facturas de Venta", 2400002, n, {{"Descripcion", "d"}, {"Cantidad", 1.0}, {"Precio", 1.0}});
    const auto b2 = bloques(rinde(1, 2400002));
    // The shift is the distance of the thirtieth row below the footer's start at 21.7, plus 1 cm,
    // and it is added to the item's usual 22.7.
    EXPECT_NEAR(busca(b2, "PIE")->arriba, 29.7 - 8 + 1 + (fila(30) - (29.7 - 8)) + 1, 1e-9);
    // A new rendering starts with no shift.
    EXPECT_NEAR(busca(bloques(rinde(1, 2400001)), "PIE")->arriba, 29.7 - 8 + 1, 1e-9);
}

TEST_F(DocumentoHtml, SubtotalsStartAfreshInEveryRendering) {
    // The amounts of this invoice add up to 150. Its rendering comes first and its result is
    // ignored: it is there to leave a running sum behind.
    factura(2400001, {{1, 100}, {1, 50}});
    factura(2400002);
    linea("Facturas de Venta", 2400002, 1, {{"Descripcion", "Total Partida"}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Detalle, item("Descripcion", 1));
    pon(f, Banda::Detalle, item("Importe", 15));
    guarda(f);
    rinde(1, 2400001);
    // The second invoice holds nothing but a subtotal line, so it must print "0,00". A sum carried
    // over would show 150,00.
    EXPECT_NE(busca(bloques(rinde(1, 2400002)), "0,00"), nullptr);
}

TEST_F(DocumentoHtml, DeliveryNoteSummaryRowHasNoStyles) {
    totales({{"Total", 321.5}});
    factura(2400001);
    // An article code made of ALBARAN and a number stands for that whole delivery note, here
    // number 7. The quantity of 3 must not show in the summary row.
    linea("Facturas de Venta", 2400001, 1, {{"Articulo", "ALBARAN7"}, {"Cantidad", 3.0}});
    inserta("Cabecera Albaranes de Venta", {{"Numero", 7}, {"Moneda", 2}, {"Fecha", QDate(2024, 3, 1)},
                                            {"Observaciones", "Entregar en el almacén norte"}});
    auto f = formato_de(1, "Facturas de Venta");
    // Without detail the note is one row instead of its lines. Its remarks follow the date, led by
    // `TextoObserva`.
    f.fila["Detalle"] = false;
    f.fila["IncluirObser"] = true;
    f.fila["TextoObserva"] = "Obs.";
    pon(f, Banda::Detalle, item("Descripcion", 1, 0, 10, {{"Negrita", true}}));
    pon(f, Banda::Detalle, item("Cantidad", 10));
    pon(f, Banda::Detalle, item("Importe", 15, 0, 10, {{"Cursiva", true}}));
    guarda(f);
    const auto b = bloques(rinde(1, 2400001));
    ASSERT_EQ(b.size(), 3u);
    // The remarks are cut to their first twenty characters, "Entregar en el almac", even though no
    // wrap setting is changed in this test.
    EXPECT_EQ(b[0].contenido, QString::fromUtf8("Albarán nº 7 del 01-03-2024 Obs.: Entregar en el almac"));
    EXPECT_EQ(b[1].contenido, "");
    // The amount comes from the totals, 321.5, and not from a quantity times a price.
    EXPECT_EQ(b[2].contenido, "321,50");
    for (const Bloque& x : b) {
        // The bold and the italic set on the format's items must not reach this row.
        EXPECT_FALSE(x.apertura.contains("<b>") || x.apertura.contains("<i>"));
        EXPECT_NEAR(x.arriba, 10, 1e-9);
    }
}

TEST_F(DocumentoHtml, FooterBlocksKeepStylesZeroesAndShift) {
    // The footer remarks follow this setting, not the `ImprimirCaracteresArticulos` one used for
    // the descriptions.
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "10");
    factura(2400001, {}, {{"Observaciones", "uno dos tres cuatro"}});
    for (int n = 1; n <= 30; ++n)
        linea("Facturas de Venta", 2400001, n, {{"Descripcion", "d"}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Detalle, item("Descripcion", 1));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "0,00"}, {"Negrita", true}}));
    pon(f, Banda::Pie, item("Observaciones", 2, 2, 10, {{"Subrayado", true}}));
    guarda(f);
    const auto b = bloques(rinde(1, 2400001));
    const double p = impresion::alto_fila(10);
    // The last of the thirty rows lies at 10 + 29 rows and the footer starts at 21.7. The
    // difference plus 1 cm moves the whole footer, wrapped rows included.
    const double desplazamiento = (10 + 29 * p) - (29.7 - 8) + 1;
    // Thirty detail rows, one fixed text and three rows of remarks: 34 blocks, so the footer
    // starts at index 30.
    ASSERT_EQ(b.size(), 30u + 1 + 3);
    // A footer text of "0,00" is blanked, even a fixed one, but its block and its bold tag remain.
    EXPECT_EQ(b[30].contenido, "");
    EXPECT_TRUE(b[30].apertura.contains("<b>"));
    EXPECT_EQ(b[31].contenido, "uno dos ");
    EXPECT_EQ(b[33].contenido, "cuatro");
    EXPECT_TRUE(b[33].apertura.contains("<u>"));
    EXPECT_NEAR(b[31].arriba, 21.7 + 2 + desplazamiento, 1e-9);
    EXPECT_NEAR(b[33].arriba, 21.7 + 2 + 2 * p + desplazamiento, 1e-9);
}

// The same invoice through the printer's recording back end and into the HTML file: every item
// shows the same text, in the same order.
TEST_F(DocumentoHtml, PreviewEqualsPaper) {
    // At twenty characters "Arandelas de acero inoxidable..." breaks after "Arandelas de acero ",
    // so the comparison covers wrapped rows too.
    SaveSetting("Opciones", "ImprimirCaracteresArticulos", "20");
    totales({{"Suma Bruto", 1234.5}, {"Base Imponible", 200}, {"Importe IVA", 31.5},
             {"Total", 1266}, {"IVA 1", 21}, {"Base 1", 100}, {"Cuota 1", 21},
             {"IVA 2", 10}, {"Base 2", 105}, {"Cuota 2", 10.5}});
    inserta("Clientes", {{"Codigo", 5}, {"Razon Social", QString::fromUtf8("Ñandú & Hijos, S.L.")}});
    inserta("Formas de Pago", {{"Codigo", 2}, {"Nombre", "Giro a 30 días"}});
    {
        // Edits the company row if there is one and adds it otherwise, so the name below does not
        // end up in a second row.
        auto rs = bd->OpenRecordset("Datos Empresa", TipoRecordset::Tabla);
        if (rs->Eof()) rs->AddNew(); else rs->Edit();
        rs->fija("Nombre", QString::fromUtf8("Tarnex <Pruebas> €"));
        rs->Update();
    }
    factura(2400015, {}, {{"SerieE", "F24"}, {"NumeroE", 15}, {"Emitida", true}, {"Cliente", 5},
                          {"Forma de Pago", 2}, {"Tipo Portes", "P"}, {"Comision", 5.0},
                          {"Aplicar Comision", "Base Imponible"}});
    // The lines cover the special rows. "Total Partida" sums those above it, 2 x 50 + 1 x 50 =
    // 150,00, and "ALBARAN7" brings in the note inserted below. The last one holds characters that
    // need escaping and one outside the code page.
    const QVariantMap lineas[] = {
        {{"Articulo", "A1"}, {"Descripcion", "Tornillos"}, {"Cantidad", 2.0}, {"Precio", 50.0}, {"IVA", 21.0}},
        {{"Articulo", "A2"}, {"Descripcion", "Arandelas de acero inoxidable de diez milímetros"},
         {"Cantidad", 1.0}, {"Precio", 50.0}, {"IVA", 10.0}, {"Descuento", 0.0}},
        {{"Articulo", ""}, {"Descripcion", "Total Partida"}},
        {{"Articulo", "ALBARAN7"}},
        {{"Articulo", "A3"}, {"Descripcion", "Ω 'x' <y>"}, {"Cantidad", 1.5}, {"Precio", 3.25},
         {"IVA", 21.0}, {"Descuento", 10.0}},
    };
    int n = 0;
    for (const QVariantMap& l : lineas) linea("Facturas de Venta", 2400015, ++n, l);
    inserta("Cabecera Albaranes de Venta", {{"Numero", 7}, {"Moneda", 2}, {"Fecha", QDate(2024, 3, 1)}});
    // The note's lines count in the gross sum: 100 + 50 + 10 + 7 + 4.875 = 171.875, shown as
    // "171,88". The 10 % discount of the last line is not taken off there.
    linea("Albaranes de Venta", 7, 1, {{"Articulo", "B1"}, {"Descripcion", "Nota uno"},
                                       {"Cantidad", 4.0}, {"Precio", 2.5}});
    linea("Albaranes de Venta", 7, 2, {{"Articulo", "B2"}, {"Descripcion", "Nota dos"},
                                       {"Cantidad", 1.0}, {"Precio", 7.0}});
    // There is a single receipt, so the field for the second one has nothing to show.
    inserta("Recibos de Clientes", {{"Numero", 77}, {"Factura", 2400015},
                                    {"Importe", 1266.0}, {"Moneda", 2},
                                    {"Vencimiento", QDate(2024, 4, 5)}});

    auto f = formato_de(3, "Facturas de Venta");
    // The size of the band grows with each item, which puts them at 1, 2, 3, 4 and 5 cm, one below
    // the other.
    for (const char* c : {"Numero", "Razon Social Cliente", "Nombre Empresa", "Importe Comision",
                          "Nombre Forma de Pago"})
        pon(f, Banda::Cabecera, item(c, 2, 1 + f.banda(Banda::Cabecera).size()));
    pon(f, Banda::Cabecera, item("Texto Fijo", 12, 1, 12, {{"Texto", "FACTURA"}}));
    pon(f, Banda::Detalle, item("Articulo", 0.5));
    pon(f, Banda::Detalle, item("Descripcion", 2.5));
    pon(f, Banda::Detalle, item("Cantidad", 11, 0, 10, {{"Alineacion", "Derecha"}}));
    pon(f, Banda::Detalle, item("Precio", 13, 0, 10, {{"Alineacion", "Derecha"}}));
    pon(f, Banda::Detalle, item("Descuento", 15));
    pon(f, Banda::Detalle, item("Importe", 18, 0, 10, {{"Alineacion", "Derecha"}}));
    pon(f, Banda::Detalle, item("Importe con IVA", 20));
    // Each footer field goes half a centimetre below the previous one, from 0.5 to 10. Both
    // outputs are compared in order, so the items keep the same sequence in both.
    double v = 0;
    for (const char* c : {"Suma Bruto", "Total Base Imponible", "Base Imponible 1", "IVA 1",
                          "Importe IVA 1", "Base Imponible 2", "IVA 2", "IVA 3", "Total IVA",
                          "Total", "Numero 1º Recibo", "Importe 1º Recibo", "Vencimiento 1º Recibo",
                          "Importe Letra 1º Recibo", "Numero 2º Recibo", "Nombre Forma de Pago",
                          "Razon Social Cliente", "Nombre Empresa", "Numero", "Tipo Portes"})
        pon(f, Banda::Pie, item(QString::fromUtf8(c), 2, v += 0.5));
    pon(f, Banda::Pie, item("Texto Fijo", 12, 1, 10, {{"Texto", "Gracias"}}));
    guarda(f);

    LienzoGrabacion papel;
    ASSERT_TRUE(imprime(papel, 3, 2400015).impreso());
    // The two lists are compared whole, so the printed invoice has to fit on one page.
    ASSERT_EQ(papel.pagina, 1);
    QStringList impresos;
    // Blank texts are left out here and removed from the HTML list below, because a blank value
    // can still have a block of its own there.
    for (const Trazo& t : papel.trazos)
        if (t.tipo == Trazo::Tipo::Texto && !t.texto.isEmpty()) impresos << t.texto;

    ASSERT_TRUE(impresion::documento_html(3, 2400015, false, 1));
    const QString fichero = impresion::ruta_documento_html(3, 2400015, false);
    // A real rendering is named after the invoice; a test rendering takes the number of the format
    // instead.
    EXPECT_EQ(fichero, ruta("tmp/factura2400015.htm"));
    QStringList vistos = textos_python(fichero);
    vistos.removeAll(QString());
    EXPECT_EQ(vistos, impresos);
    // A few that must be there for the comparison to mean something.
    for (const char* t : {"F24 - 15", "10,00", "150,00", "Albarán nº 7 del 01-03-2024",
                          "Ñandú & Hijos, S.L.", "Tarnex <Pruebas> €", "171,88", "Ω 'x' <y>",
                          "PAGADOS", "05-04-2024", "Arandelas de acero "})
        EXPECT_TRUE(vistos.contains(QString::fromUtf8(t))) << t;
}

TEST_F(DocumentoHtml, TestRenderingOfAFormatAndItsFile) {
    auto f = formato_de(3, "Partes de Asistencia");
    pon(f, Banda::Cabecera, item("Numero", 2, 1));
    pon(f, Banda::Cabecera, item("Texto Fijo", 2, 2, 10, {{"Texto", QString::fromUtf8("Año 5 € Ω")}}));
    pon(f, Banda::Detalle, item("Articulo", 1));
    guarda(f);
    // The sample lines are those numbered 0. If the database has none, two are added, so there are
    // rows to count.
    const int muestras = filas("SELECT [Linea] FROM [Lineas Pruebas Impresion] WHERE [Numero] = 0").size();
    if (muestras == 0)
        for (int n = 1; n <= 2; ++n)
            inserta("Lineas Pruebas Impresion", {{"Numero", 0}, {"Linea", n}, {"Articulo", "99"}});
    const int lineas = std::max(muestras, 2);

    ASSERT_TRUE(impresion::documento_html(3, 0, true, 1));
    QFile fichero(ruta("tmp/formato_documento3.htm"));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray bytes = fichero.readAll();
    EXPECT_TRUE(bytes.startsWith("<html>\r\n<head>\r\n<title>formato_documento3.htm</title>\r\n"
                                 "</head>\r\n<body>\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n</body>\r\n</html>\r\n"));
    // As many line feeds as CR LF pairs means that no line ends in a bare line feed.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    // The file is in Windows-1252: "ñ" is byte F1 and "€" is byte 80. "Ω" has no place in that
    // code page, so it goes out as a numeric reference.
    EXPECT_TRUE(bytes.contains("A\xF1o 5 \x80 &#937;"));

    const QStringList t = textos_python(fichero.fileName());
    EXPECT_TRUE(t.contains("99/99999"));
    EXPECT_TRUE(t.contains(QString::fromUtf8("Año 5 € Ω")));
    const qsizetype trabajos = t.indexOf("TRABAJOS"), materiales = t.indexOf("MATERIALES");
    // `indexOf` gives -1 for a missing heading, and the counts below would then mean nothing, so
    // the test stops here.
    ASSERT_GE(trabajos, 0);
    ASSERT_GT(materiales, trabajos);
    // The sample lines appear twice, once under each heading. With two of them, TRABAJOS at index
    // i puts MATERIALES at i + 3, and 3 - 1 = 2. The format has no footer items, so after the
    // second list the texts end.
    EXPECT_EQ(materiales - trabajos - 1, lineas);
    EXPECT_EQ(t.size() - materiales - 1, lineas);

    // The headings stand at a third of the page width, each on a row of its own.
    const auto b = bloques(rinde(3, 0, true));
    const Bloque* cab = busca(b, "TRABAJOS");
    ASSERT_NE(cab, nullptr);
    // A third of a 21 cm page is 7.
    EXPECT_DOUBLE_EQ(cab->izquierda, 7);
    EXPECT_NEAR(cab->arriba, 10, 1e-9);
    // Above this heading come the first heading and its lines: with two lines it is the fourth
    // row, three row heights below 10.
    EXPECT_NEAR(busca(b, "MATERIALES")->arriba, 10 + (lineas + 1) * impresion::alto_fila(10), 1e-9);
}

TEST_F(DocumentoHtml, FailuresLeaveNoFileToShow) {
    // No format 77 is stored, so the call returns false, writes nothing and has no path to give.
    EXPECT_FALSE(impresion::documento_html(77, 0, true, 1));
    EXPECT_FALSE(QFile::exists(ruta("tmp/formato_documento77.htm")));
    EXPECT_EQ(impresion::ruta_documento_html(77, 0, true), "");

    auto f = formato_de(3, "Facturas de Venta");
    // Five texts of fifty characters make the file well over the 100 bytes allowed further down,
    // so the write can't fit by chance.
    for (int i = 0; i < 5; ++i)
        pon(f, Banda::Cabecera, item("Texto Fijo", 2, 1 + i, 10, {{"Texto", QString(50, 'x')}}));
    guarda(f);
    // "tmp" that is a file, not a folder.
    QDir(ruta("tmp")).removeRecursively();
    {
        // With a plain file called "tmp" in the way, neither the folder nor a file inside it can
        // be created.
        QFile estorbo(ruta("tmp"));
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(impresion::documento_html(3, 0, true, 1));
    // The obstacle has to go before the folder can be made again.
    QFile::remove(ruta("tmp"));

#ifdef Q_OS_UNIX
    // A disk that takes no more than a few bytes: the older file of that name goes too.
    ASSERT_TRUE(QDir().mkpath(ruta("tmp")));
    {
        // An older file is put in place to show that a failed write doesn't leave it there to be
        // taken for the new rendering.
        QFile viejo(ruta("tmp/formato_documento3.htm"));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("old");
    }
    rlimit antes{};
    getrlimit(RLIMIT_FSIZE, &antes);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that the code can report.
    auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit poco = antes;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    poco.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &poco), 0);
    // The result is kept and checked after the limit and the signal are restored, since both act
    // on the whole process, the test's own output included.
    const bool escrito = impresion::documento_html(3, 0, true, 1);
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);
    EXPECT_FALSE(escrito) << QFileInfo(ruta("tmp/formato_documento3.htm")).size();
    EXPECT_FALSE(QFile::exists(ruta("tmp/formato_documento3.htm")));
    // The folder must be empty: no partial or temporary file may stay behind.
    EXPECT_EQ(QDir(ruta("tmp")).entryList(QDir::Files), QStringList());
    // The same call succeeds once the limit is back, so it was the limit that made it fail.
    EXPECT_TRUE(impresion::documento_html(3, 0, true, 1));
    EXPECT_TRUE(QFile::exists(ruta("tmp/formato_documento3.htm")));
#endif
}

TEST_F(DocumentoHtml, DesignerPreviewOpensTheBrowserOnTheFile) {
    formato(7, "Factura A4", "Facturas de Venta");
    // The designer opens its browser through this registry, so registering the recorder under that
    // name makes the preview land in it.
    registra_ventana("frmNavegador", [] { return new NavegadorGrabado; });
    // The lists are static and keep what earlier windows recorded, so they are emptied before
    // anything is counted.
    NavegadorGrabado::titulos.clear();
    NavegadorGrabado::direcciones.clear();
    auto w = std::make_unique<frmFormatosDocumentos>();
    w->show();
    auto* ribbon = w->findChild<ACPRibbon*>();
    ASSERT_NE(ribbon, nullptr);
    // Emitting the signal with the button's caption takes the place of a click. The recorder's
    // `exec` returns at once, so the results can be checked on the next line.
    emit ribbon->ButtonClick(QString(), "&V.Previa");
    EXPECT_EQ(NavegadorGrabado::titulos, QStringList{"Vista Previa"});
    EXPECT_EQ(NavegadorGrabado::direcciones, QStringList{ruta("tmp/formato_documento7.htm")});
    EXPECT_TRUE(textos_python(ruta("tmp/formato_documento7.htm")).contains("Texto 1"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << qPrintable(msg.textos_mostrados().join("|"));

    // A "tmp" that cannot take the file: a message, no window.
    QDir(ruta("tmp")).removeRecursively();
    {
        QFile estorbo(ruta("tmp"));
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    emit ribbon->ButtonClick(QString(), "&V.Previa");
    // Still one caption, the one from the first preview: the failed one opened no window.
    EXPECT_EQ(NavegadorGrabado::titulos.size(), 1);
    // The message shows the path with the separators of the platform, so the expected text is
    // built in the same way.
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"No se ha podido escribir el fichero de la vista previa " +
                          QDir::toNativeSeparators(ruta("tmp/formato_documento7.htm")) + "."});
    w->close();
    // The registry outlives the test, and the recorder must not stay registered for later ones.
    borra_registro_ventanas();
}

}  // namespace
}  // namespace tarnex::pruebas
