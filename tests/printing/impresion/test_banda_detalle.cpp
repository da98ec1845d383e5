/*
 * Tests the detail band of a printed document: which rows come out, with what texts, at what
 * height and on what page. Each test stores a document and a format in the test company, prints
 * them on a recording and searches its traces. Rows start at 10 cm, the header's height, unless
 * the format says otherwise, and go down by alto_fila, 0.4938 cm at 10 points. Tests that need
 * their own measures, or several documents in one job, call the print functions directly instead
 * of imprime.
 */
#include "ImpresionPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "printing/valores/RutinasImpresion.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using formatos::Banda;
using impresion::EstadoImpresion;

class BandaDetalle : public PruebaImpresion {
protected:
    // Texts of the recording with their page and top.
    static std::vector<std::tuple<QString, int, double>> textos(const LienzoGrabacion& l) {
        std::vector<std::tuple<QString, int, double>> r;
        for (const Trazo& t : l.trazos)
            if (t.tipo == Trazo::Tipo::Texto) r.emplace_back(t.texto, t.pagina, t.y);
        return r;
    }
    // The row of each line: "Descripcion" at 1, then the given names at 5, 7, 9...
    formatos::FormatoDocumento detalle(const QStringList& campos, qint32 codigo = 1,
                                       const QString& fichero = "Facturas de Venta") {
        auto f = formato_de(codigo, fichero);
        pon(f, Banda::Detalle, item("Descripcion", 1));
        // x goes up before each use, so three names stand at 7, 9 and 11 cm.
        double x = 5;
        for (const QString& c : campos) pon(f, Banda::Detalle, item(c, x += 2));
        return f;
    }
    QStringList fila(const LienzoGrabacion& l, double y) {
        QStringList r;
        // The limit of 6 cm leaves out the description, which stands at 1 cm.
        for (const Trazo& t : l.trazos)
            if (t.tipo == Trazo::Tipo::Texto && std::abs(t.y - y) < Tol && t.x > 6) r << t.texto;
        return r;
    }
};

TEST_F(BandaDetalle, NoPrinterMissingFormatAndUnknownKindStartNoJob) {
    factura(2400001, {{1, 10}});
    guarda(detalle({}));
    // This replaces the printer that SetUp installed, so even a stored format and invoice start
    // nothing.
    fija_lista_impresoras([] { return QStringList(); });
    LienzoGrabacion l;
    EXPECT_EQ(imprime(l, 1, 2400001).estado, EstadoImpresion::SinImpresora);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"No existe ninguna impresora instalada en este equipo."});
    EXPECT_TRUE(l.trazos.empty());

    // With a printer back, the format is what stops the job: 77 is not stored, and format 2 names
    // a table and not a kind of document. Neither shows a message; the wording comes from
    // texto_resultado.
    fija_lista_impresoras([] { return QStringList{"Otra"}; });
    msg.limpia();
    EXPECT_EQ(imprime(l, 77, 2400001).estado, EstadoImpresion::FormatoInexistente);
    auto raro = detalle({}, 2, "Cabecera Facturas de Venta");
    guarda(raro);
    EXPECT_EQ(imprime(l, 2, 2400001).estado, EstadoImpresion::TipoDesconocido);
    EXPECT_TRUE(l.trazos.empty());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    EXPECT_EQ(impresion::texto_resultado({EstadoImpresion::FormatoInexistente}, 77),
              "No existe el formato de impresión nº 77.");
}

TEST_F(BandaDetalle, PageSizeAndOrientationHoldForTheJobAlone) {
    factura(2400001, {{1, 10}});
    auto f = detalle({});
    f.fila["Pagina Predeterminada"] = false;
    f.fila["Impresion Horizontal"] = true;
    guarda(f);
    const QSizeF antes(11000, 15000);
    // The device as the job sees it, read whenever the engine measures a line.
    impresion::LienzoGrabacion espia;
    espia.pagina_twips = antes;
    std::optional<QSizeF> durante;
    bool horizontal_durante = false;
    // The format's page holds only while the job runs, so it is read from inside the measuring
    // callback; the check on durante makes sure that the callback ran.
    espia.fija_medidas({}, [&](const impresion::FuenteLienzo&) {
        durante = espia.pagina_twips;
        horizontal_durante = espia.horizontal;
        return 0.5;
    });
    ASSERT_TRUE(impresion::imprime_documento_formato(espia, 1, 2400001, false).impreso());
    ASSERT_TRUE(durante);
    // At 567 twips to the centimetre, 21 cm give 11907 and 29.7 cm give 16839.9, rounded to 16840.
    // Landscape is a flag of its own and does not swap the two.
    EXPECT_EQ(*durante, QSizeF(11907, 16840));
    EXPECT_TRUE(horizontal_durante);
    EXPECT_EQ(espia.pagina_twips, antes);
    EXPECT_FALSE(espia.horizontal);
}

TEST_F(BandaDetalle, SingleRecordKindPrintsItsHeaderAlone) {
    inserta("Recibos de Clientes", {{"Numero", 5}, {"Importe", 100.0}, {"Moneda", 2}});
    auto f = formato_de(3, "Recibos de Clientes");
    pon(f, Banda::Cabecera, item("Importe", 2, 2));
    // This kind prints no lines and no footer: the two fixed texts are in the format to show that
    // they stay off the paper.
    pon(f, Banda::Detalle, item("Texto Fijo", 2, 0, 10, {{"Texto", "detalle"}}));
    pon(f, Banda::Pie, item("Texto Fijo", 2, 1, 10, {{"Texto", "pie"}}));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 3, 5).impreso());
    EXPECT_EQ(l.textos(), QStringList{"100,00"});
    EXPECT_EQ(l.trazos.back().tipo, Trazo::Tipo::Fin);
}

TEST_F(BandaDetalle, RowsOfEachSizeTakeTheirOwnSlotPitch) {
    factura(2400001, {{1, 1}, {1, 1}, {1, 1}});
    auto f = formato_de(1, "Facturas de Venta");
    pon(f, Banda::Detalle, item("Texto Fijo", 1, 0, 10, {{"Texto", "a"}}));
    pon(f, Banda::Detalle, item("Texto Fijo", 5, 0, 20, {{"Texto", "b"}}));
    pon(f, Banda::Detalle, item("Línea", 1, 0, 10, {{"FinHorizontal", 19.0}, {"Color", "Rojo"}}));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    const auto a = l.todos("a"), b = l.todos("b");
    ASSERT_EQ(a.size(), 3u);
    // The third row lies two rows down: 2 x 0.4938 = 0.9877 at 10 points and twice that at 20.
    // Each item steps by its own size, so the two columns drift apart.
    EXPECT_NEAR(a[2]->y, 10 + 0.9877, 1e-4);
    EXPECT_NEAR(b[2]->y, 10 + 1.9753, 1e-4);
    const auto regla = std::find_if(l.trazos.begin(), l.trazos.end(),
                                    [](const Trazo& t) { return t.tipo == Trazo::Tipo::Linea; });
    ASSERT_NE(regla, l.trazos.end());
    // The first rule stands at the foot of the first row, one row below the 10 cm where a text
    // with the same vertical 0 is drawn.
    EXPECT_NEAR(regla->y, 10.4938, 1e-4);
    EXPECT_NEAR(regla->y2, 10.4938, 1e-4);
    EXPECT_EQ(regla->x2, 19);
    EXPECT_EQ(regla->color, 0x000080);
}

TEST_F(BandaDetalle, FirstPageOnlyHeaderPutsLaterPagesAtOneCentimetre) {
    factura(2400001, {{1, 1}, {1, 1}});
    auto f = formato_de(1, "Facturas de Venta");
    f.fila["Cabecera Solo Pagina 1"] = true;
    // The footer's top comes to 29.7 - 19.5 = 10.2 cm and the first row ends at 10.4938, so the
    // second line goes to page 2.
    f.fila["Alto Pie"] = 19.5;   // breaks after every line
    pon(f, Banda::Cabecera, item("Texto Fijo", 1, 1, 10, {{"Texto", "CABECERA"}}));
    pon(f, Banda::Detalle, item("Texto Fijo", 1, 0, 10, {{"Texto", "a"}}));
    pon(f, Banda::Detalle, item("Línea", 1, 0, 10, {{"FinHorizontal", 19.0}}));
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    EXPECT_EQ(l.todos("CABECERA").size(), 1u);
    const auto a = l.todos("a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1]->pagina, 2);
    // With no header on this page the rows start at 1 cm instead of 10, and the rule follows them
    // to 1 + 0.4938.
    EXPECT_NEAR(a[1]->y, 1, Tol);
    std::vector<double> reglas;
    for (const Trazo& t : l.trazos)
        if (t.tipo == Trazo::Tipo::Linea && t.pagina == 2) reglas.push_back(t.y);
    ASSERT_EQ(reglas.size(), 1u);
    EXPECT_NEAR(reglas[0], 1.4938, 1e-4);
}

TEST_F(BandaDetalle, PageBreaksOnceALinesRowPassesTheFooterTop) {
    factura(2400001, {{1, 1}, {1, 1}, {1, 1}});
    auto f = formato_de(1, "Facturas de Venta");
    // The footer's top at 10,7 cm: row 1 ends at 10,4938, row 2 at 10,9877.
    f.fila["Alto Pie"] = 19.0;
    pon(f, Banda::Cabecera, item("Numero Pagina", 15, 2));
    pon(f, Banda::Detalle, item("Descripcion", 1));
    guarda(f);
    LienzoGrabacion l;
    // Whatever height the printer's font gives a line: the rows' own measure decides, as in the PDF.
    l.fija_medidas([](const QString& t, const impresion::FuenteLienzo&) { return t.size() * 0.2; },
                   [](const impresion::FuenteLienzo&) { return 3.0; });
    ASSERT_TRUE(impresion::imprime_documento_formato(l, 1, 2400001, false).impreso());
    // Row 2 ends past the footer's top, so the break comes after it and not before. The notice
    // goes 1 cm below that row, at 10.9877 + 1, and starts 8 cm from the right edge of the 20 cm
    // page. Had the 3 cm line height counted, row 1 would end at 13 cm and "Linea 2" would already
    // be on page 2.
    const auto aviso = l.busca("Continúa en la siguiente página ....");
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->pagina, 1);
    EXPECT_NEAR(aviso->x, 20 - 8, Tol);
    EXPECT_NEAR(aviso->y, 11.9877, 1e-4);
    EXPECT_NEAR(l.busca("Linea 2")->y, 10.4938, 1e-4);
    EXPECT_EQ(l.busca("Linea 2")->pagina, 1);
    EXPECT_EQ(l.busca("Linea 3")->pagina, 2);
    EXPECT_NEAR(l.busca("Linea 3")->y, 10, Tol);
    const auto numeros = l.todos("2");
    ASSERT_EQ(numeros.size(), 1u);
    EXPECT_EQ(numeros[0]->pagina, 2);
    EXPECT_EQ(estado().PaginaActual, 2);

    // With no footer height the page still ends at its own bottom: from 18 cm a row of 250
    // points ends at 30,35 cm.
    auto g = formato_de(2, "Facturas de Venta");
    g.fila["Alto Pie"] = QVariant();
    g.fila["Alto Cabecera"] = 18.0;
    pon(g, Banda::Detalle, item("Descripcion", 1, 0, 250));
    guarda(g);
    LienzoGrabacion m;
    ASSERT_TRUE(impresion::imprime_documento_formato(m, 2, 2400001, false).impreso());
    EXPECT_EQ(m.busca("Linea 1")->pagina, 1);
    EXPECT_EQ(m.busca("Linea 2")->pagina, 2);
}

TEST_F(BandaDetalle, LineAmounts) {
    const QStringList campos = {"Cantidad", "Precio", "Precio con IVA", "Descuento",
                                "Importe", "Importe con IVA", "Precio Residuo", "Cantidad Cajas"};
    inserta("Articulos", {{"Referencia", "CAJA"}, {"Unidades Bulto", 12}});
    struct Caso {
        QVariantMap linea;
        QStringList textos;
    } casos[] = {
        {{{"Cantidad", 3}, {"Precio", 10}, {"Descuento", 10}, {"IVA", 21}, {"RE", 5.2}},
         {"3,00", "10,00", "12,10", "10,00", "27,00", "34,07", "", ""}},
        {{{"Cantidad", 2}, {"Precio", 10}, {"pResiduos", 0.125}, {"IVA", 21}},
         {"2,00", "10,00", "12,10", "", "20,25", "24,51", "0,125", ""}},
        {{{"Cantidad", 25}, {"Precio", 1}, {"Articulo", "CAJA"}},
         {"25,00", "1,00", "1,00", "", "25,00", "25,00", "", "2,08"}},
        {{{"Cantidad", 0}, {"Precio", 0}, {"Descuento", 10}, {"Articulo", "CAJA"}},
         {"", "", "", "", "", "", "", ""}},
        {{{"Cantidad", -2}, {"Precio", 10}}, {"-2,00", "10,00", "10,00", "", "-20,00", "-20,00", "", ""}},
    };
    factura(2400001);
    int n = 0;
    for (const Caso& c : casos) linea("Facturas de Venta", 2400001, ++n, c.linea);
    guarda(detalle(campos));
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    for (int i = 0; i < n; ++i) {
        // A null QString equals an empty one, so removeAll also drops the "" entries of the table.
        QStringList esperados = casos[i].textos;
        esperados.removeAll(QString());   // an empty text puts nothing on paper
        EXPECT_EQ(fila(l, 10 + i * impresion::alto_fila(10)), esperados) << i;
    }
}

TEST_F(BandaDetalle, ChapterSubtotalRestartsAfterEachTotalAndEachDocument) {
    factura(2400001, {{1, 100}, {1, 50.5}});
    linea("Facturas de Venta", 2400001, 3, {{"Descripcion", "Total Partida"}});
    linea("Facturas de Venta", 2400001, 4, {{"Cantidad", 1}, {"Precio", 10}});
    linea("Facturas de Venta", 2400001, 5, {{"Descripcion", "Total Partida"}});
    factura(2400002, {{1, 7}});
    linea("Facturas de Venta", 2400002, 2, {{"Descripcion", "Total Partida"}});
    auto f = detalle({"Importe"});
    pon(f, Banda::Cabecera, item("Numero Pagina", 15, 2));
    guarda(f);
    LienzoGrabacion l;
    l.fija_medidas({}, [](const impresion::FuenteLienzo&) { return 0.5; });
    ASSERT_TRUE(
        impresion::imprime_documentos_formato(l, 1, {2400001, 2400002}, false).impreso());
    // The filter keeps the figures and drops the descriptions. After the page number come 100,00 +
    // 50,50 = 150,50, then a fresh count of 10,00. The second document starts again with page 1
    // and adds up its own 7,00 alone.
    EXPECT_EQ(l.textos().filter(QRegularExpression("^[0-9.,]+$")),
              (QStringList{"1", "100,00", "50,50", "150,50", "10,00", "10,00", "1", "7,00", "7,00"}));
}

// A chapter's subtotal is the exact sum of the amounts printed above it: in single precision
// these printed a cent high.
TEST_F(BandaDetalle, ChapterSubtotalOfLargeLinesIsExactToTheCent) {
    // 12 x 12345.67 is 148148.04, and 99999.99 + 0.01 + 19999.98 is 119999.98. Around 250000 a
    // float moves in steps of 0.0156, wider than a cent.
    struct Caso {
        std::vector<std::pair<double, double>> lineas;  // quantity, price
        QString subtotal;
    } casos[] = {
        {{{1, 250000.03}, {1, 0.01}}, "250.000,04"},
        {{{12, 12345.67}}, "148.148,04"},
        {{{3, 33333.33}, {1, 0.01}, {2, 9999.99}}, "119.999,98"},
    };
    auto f = detalle({"Importe"});
    guarda(f);
    qint32 numero = 2400001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.subtotal.toStdString());
        factura(numero, c.lineas);
        // factura numbered its lines from 1, so the total takes the next number and comes last,
        // where cifras.last() looks for it; this format has no footer whose figures could follow.
        linea("Facturas de Venta", numero, static_cast<int>(c.lineas.size()) + 1, {{"Descripcion", "Total Partida"}});
        LienzoGrabacion l;
        l.fija_medidas({}, [](const impresion::FuenteLienzo&) { return 0.5; });
        ASSERT_TRUE(imprime(l, 1, numero).impreso());
        const QStringList cifras = l.textos().filter(QRegularExpression("^[0-9.,]+$"));
        ASSERT_FALSE(cifras.isEmpty());
        EXPECT_EQ(cifras.last(), c.subtotal) << cifras.join(" | ").toStdString();
        ++numero;
    }
}

// A chapter's subtotal prints in its document's currency, as the amounts it adds up do: a euro
// invoice of a peseta company printed 134 for 133,55.
TEST_F(BandaDetalle, ChapterSubtotalPrintsAtItsDocumentsDecimals) {
    // Currency 1 prints without decimals and 2 with two. Both company currencies run with both
    // document currencies, and the figures change with the document's alone: 100,25 + 33,30 =
    // 133,55 under either company.
    const struct Caso {
        int principal, moneda;
        double primera, segunda;
        QStringList cifras;
    } casos[] = {
        {1, 2, 100.25, 33.3, {"100,25", "33,30", "133,55"}},
        {2, 2, 100.25, 33.3, {"100,25", "33,30", "133,55"}},
        {2, 1, 16680, 5540, {"16.680", "5.540", "22.220"}},
        {1, 1, 16680, 5540, {"16.680", "5.540", "22.220"}},
    };
    guarda(detalle({"Importe"}));
    qint32 numero = 2400001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "company " << c.principal << ", document " << c.moneda);
        estado().MonedaPrincipal = c.principal;
        factura(numero, {{1, c.primera}, {1, c.segunda}}, {{"Moneda", c.moneda}});
        linea("Facturas de Venta", numero, 3, {{"Descripcion", "Total Partida"}});
        LienzoGrabacion l;
        l.fija_medidas({}, [](const impresion::FuenteLienzo&) { return 0.5; });
        ASSERT_TRUE(imprime(l, 1, numero).impreso());
        EXPECT_EQ(l.textos().filter(QRegularExpression("^[0-9.,]+$")), c.cifras);
        ++numero;
    }
}

TEST_F(BandaDetalle, DeliveryNoteReferences) {
    // The delivery note's lines add up to 2 x 3 + 4 = 10, so the 150,00 on paper shows that its
    // figure comes from the totals service.
    totales({{"Total", 150}});
    inserta("Cabecera Albaranes de Venta",
            {{"Numero", 2300007}, {"Fecha", QDate(2024, 3, 5)}, {"Moneda", 2},
             {"Observaciones", "Reforma cocina y baño completo"}});
    linea("Albaranes de Venta", 2300007, 1, {{"Descripcion", "Azulejo"}, {"Cantidad", 2}, {"Precio", 3}});
    linea("Albaranes de Venta", 2300007, 2, {{"Descripcion", "Cemento"}, {"Cantidad", 1}, {"Precio", 4}});
    factura(2400001);
    // The number in the article points to the delivery note, and this line's own description is
    // not printed. The next line begins much alike but carries no number and no description: it
    // draws nothing and takes up no row.
    linea("Facturas de Venta", 2400001, 1, {{"Articulo", "ALBARAN2300007"}, {"Descripcion", "x"}});
    linea("Facturas de Venta", 2400001, 2, {{"Articulo", "Albaranes varios"}});
    linea("Facturas de Venta", 2400001, 3, {{"Articulo", "A9"}, {"Descripcion", "Suelta"}});
    auto f = detalle({"Cantidad", "Importe"});
    f.fila["Detalle"] = false;
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    EXPECT_EQ(l.textos(), (QStringList{"Albarán nº 2300007 del 05-03-2024", "150,00", "Suelta"}));
    EXPECT_NEAR(l.busca("Suelta")->y, 10 + impresion::alto_fila(10), 1e-4);

    f.fila["IncluirObser"] = true;
    f.fila["TextoObserva"] = "Obra";
    // With the detail on, the note's lines follow its title, each on its own row, and push
    // "Suelta" from the second row to the fourth. The observations are cut after 20 characters, in
    // the middle of a word.
    f.fila["Detalle"] = true;
    guarda(f);
    LienzoGrabacion m;
    ASSERT_TRUE(imprime(m, 1, 2400001).impreso());
    const auto titulo = m.busca("Albarán nº 2300007 del 05-03-2024 Obra: Reforma cocina y bañ");
    ASSERT_TRUE(titulo);
    EXPECT_TRUE(titulo->fuente.negrita);
    const double h = impresion::alto_fila(10);
    EXPECT_NEAR(m.busca("Azulejo")->y, 10 + h, 1e-4);
    EXPECT_NEAR(m.busca("Cemento")->y, 10 + 2 * h, 1e-4);
    EXPECT_NEAR(m.busca("Suelta")->y, 10 + 3 * h, 1e-4);
    EXPECT_TRUE(m.busca("6,00"));
}

TEST_F(BandaDetalle, ServiceReportPrintsWorkThenMaterialsOnConsecutiveSlots) {
    inserta("Cabecera Partes de Asistencia", {{"Numero", 2400003}, {"Moneda", 2}});
    int n = 0;
    // The kinds alternate, so the order 1, 3, 5, 2, 4 on paper shows that one kind is printed
    // after the other, each in line order. The headings take rows like any line.
    for (const char* t : {"Trabajo", "Material", "Trabajo", "Material", "Trabajo"}) {
        ++n;
        linea("Partes de Asistencia", 2400003, n,
              {{"Tipo", t}, {"Descripcion", QString("%1 %2").arg(t).arg(n)}});
    }
    guarda(detalle({}, 1, "Partes de Asistencia"));
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400003).impreso());
    EXPECT_EQ(l.textos(), (QStringList{"TRABAJOS", "Trabajo 1", "Trabajo 3", "Trabajo 5",
                                       "MATERIALES", "Material 2", "Material 4"}));
    const double h = impresion::alto_fila(10);
    const auto v = textos(l);
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(std::get<2>(v[i]), 10 + i * h, 1e-4);
    EXPECT_TRUE(l.busca("TRABAJOS")->fuente.negrita);

    SaveSetting("Opciones", "NoEncabezadosPartesAsistencia", "Si");
    LienzoGrabacion m;
    ASSERT_TRUE(imprime(m, 1, 2400003).impreso());
    EXPECT_EQ(m.textos().size(), 5);
    EXPECT_NEAR(m.busca("Trabajo 1")->y, 10, Tol);
}

TEST_F(BandaDetalle, WrappedDescriptionAndComponentsPushTheNextLineDown) {
    // The break falls at spaces: "uno dos " holds 8 of the 10 characters, and "tres cuatro" would
    // need 11, so that description takes three rows. The space at a break stays with the piece
    // before it.
    SaveSetting("Opciones", "ImprimirCaracteresArticulos", "10");
    inserta("Articulos", {{"Referencia", "KIT"}, {"Compuesto", true}});
    for (int k = 1; k <= 3; ++k)
        inserta("Articulos Compuestos", {{"Articulo", "KIT"}, {"Linea", k},
                                         {"Referencia", QString("P%1").arg(k)},
                                         {"Descripcion", QString("Pieza %1").arg(k)},
                                         {"Cantidad", 1.5}});
    factura(2400001);
    linea("Facturas de Venta", 2400001, 1, {{"Descripcion", "uno dos tres cuatro"}});
    linea("Facturas de Venta", 2400001, 2, {{"Descripcion", "x"}});
    linea("Facturas de Venta", 2400001, 3, {{"Descripcion", "y"}});
    linea("Facturas de Venta", 2400001, 4, {{"Articulo", "KIT"}, {"Descripcion", "Kit"}, {"Cantidad", 2}});
    linea("Facturas de Venta", 2400001, 5, {{"Descripcion", "z"}});
    auto f = detalle({"Cantidad", "Articulo"});
    f.fila["Detalle Compuesto"] = true;
    guarda(f);
    LienzoGrabacion l;
    ASSERT_TRUE(imprime(l, 1, 2400001).impreso());
    const double h = impresion::alto_fila(10);
    // Turns a height back into a row number counted from 1, rounding away the floating-point
    // error. The text must have been drawn, since the result of busca is dereferenced.
    const auto en = [&](const QString& t) { return std::lround((l.busca(t)->y - 10) / h) + 1; };
    EXPECT_EQ(en("uno dos "), 1);
    EXPECT_EQ(en("tres "), 2);
    EXPECT_EQ(en("cuatro"), 3);
    EXPECT_EQ(en("x"), 4);
    // Three rows of wrapped text, then x and y, put the kit on row 6, its parts on 7 to 9 and z on
    // 10. Two kits with 1.5 of each part make the three 3,00.
    EXPECT_EQ(en("Kit"), 6);
    EXPECT_EQ(en("Pieza 1"), 7);
    EXPECT_EQ(en("P3"), 9);
    EXPECT_EQ(l.todos("3,00").size(), 3u);
    EXPECT_EQ(en("z"), 10);
}

TEST_F(BandaDetalle, TestPrintUsesSampleLinesAndPlaceholders) {
    inserta("Lineas Pruebas Impresion", {{"Numero", 0}, {"Linea", 901}, {"Articulo", "99"},
                                         {"Descripcion", "XX"}, {"Cantidad", 1}});
    auto f = detalle({"Cantidad", "Importe"});
    pon(f, Banda::Cabecera, item("Nombre Empresa", 1, 1));
    pon(f, Banda::Pie, item("Numero", 1, 1));
    guarda(f);
    bd->Execute("UPDATE [Datos Empresa] SET [Nombre] = 'Talleres Ruiz'");
    LienzoGrabacion l;
    // There is no invoice 0: the true flag makes this a test print, whose lines come from the
    // sample table filled above.
    ASSERT_TRUE(imprime(l, 1, 0, true).impreso());
    EXPECT_TRUE(l.busca("Talleres Ruiz"));
    // The footer's number and the amount come as placeholders, although the sample row has no
    // price, while the company's name is the one stored by the UPDATE.
    EXPECT_TRUE(l.busca("99/99999"));
    EXPECT_FALSE(l.todos("99").empty());
    EXPECT_FALSE(l.todos("999,99").empty());
}

}  // namespace
}  // namespace tarnex::pruebas
