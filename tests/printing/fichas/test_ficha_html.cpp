/*
 * Checks the HTML that record cards are written to, by raw bytes, decoded lines or the positioned
 * blocks that bloques reads from them. A test stores a format and its items, then asks for one
 * page at a time: page 1 starts the file and later pages are appended to it, moved down by the
 * card's height. Blocks follow the items' line numbers, so tests address them by index, and an
 * item that draws nothing still keeps its block.
 */
#include "../html/LecturaHtml.h"
#include "FichaHtmlPrueba.h"

#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "printing/cabecera/CabeceraDocumento.h"
#include "printing/fichas/FichaHtml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTime>
#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using impresion::ficha_articulo_html;
using impresion::ficha_html;

// Holds the title too, so it fits only files named cliente12.htm.
const QByteArray Cabeza = "<html>\r\n<head>\r\n<title>cliente12.htm</title>\r\n</head>\r\n<body>\r\n";
const QByteArray Cierre = "</body>\r\n</html>\r\n";

class FichaHtml : public PruebaFichaHtml {
protected:
    // The lines of the one-item card of format 1 on client 12.
    QStringList una(const QString& campo, double x, double y, const QVariantMap& otros = {}) {
        // Format 1 is written here, so a test that needs another format besides this one gives it
        // another code.
        formato_ficha(1, "Clientes");
        item_ficha(1, 1, campo, x, y, otros);
        // The arguments are the format, the record that names the file, the preview flag, the page
        // and the record printed on that page. A last argument of 0 prints the record that names
        // the file.
        EXPECT_TRUE(ficha_html(1, 12, false, 1, 0));
        return lineas("cliente12.htm");
    }
    // The content of the card's one block.
    QString contenido(const QString& campo, double x, double y, const QVariantMap& otros = {}) {
        const auto b = bloques(una(campo, x, y, otros));
        EXPECT_EQ(b.size(), 1u);
        return b.empty() ? QString() : b.front().contenido;
    }
};

TEST_F(FichaHtml, ARunIsOneFileOnePagePerRecordEachOneHeightLower) {
    for (qint32 c : {12, 15, 20}) inserta("Clientes", {{"Codigo", c}});
    formato_ficha(1, "Clientes");
    item_ficha(1, 1, "Texto Fijo", 2, 3, {{"Texto", "Uno"}});
    item_ficha(1, 2, "Línea", 1, 4.5, {{"FinHorizontal", 8.0}, {"FinVertical", 4.5}});
    const qint32 codigos[] = {12, 15, 20};
    // The name stays that of client 12 while the printed record changes, which keeps the three
    // pages in one file.
    for (qint32 n = 1; n <= 3; ++n) EXPECT_TRUE(ficha_html(1, 12, false, n, codigos[n - 1]));

    const QByteArray b = bytes("cliente12.htm");
    EXPECT_TRUE(b.startsWith(Cabeza));
    // Each page writes the closing tags again, while the opening is written once, with page 1.
    EXPECT_EQ(b.count(Cierre), 3);
    EXPECT_TRUE(b.endsWith(Cierre));
    EXPECT_EQ(b.count("<html>"), 1);
    const auto bl = bloques(lineas("cliente12.htm"));
    // Two items on three pages: blocks 0 and 1 are page 1, 2 and 3 page 2, 4 and 5 page 3.
    ASSERT_EQ(bl.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        // The card is 29.7 cm high, so the text at 3 cm comes at 32.7 on page 2 and at 62.4 on
        // page 3; the distance from the left does not change.
        EXPECT_NEAR(bl[2 + i].arriba, bl[i].arriba + 29.7, 1e-9);
        EXPECT_NEAR(bl[4 + i].arriba, bl[i].arriba + 59.4, 1e-9);
        EXPECT_EQ(bl[4 + i].izquierda, bl[i].izquierda);
    }

    // A new run starts the file again.
    EXPECT_TRUE(ficha_html(1, 12, false, 1, 0));
    // One closing instead of three shows that the earlier pages are gone.
    EXPECT_EQ(bytes("cliente12.htm").count(Cierre), 1);
    // A later page with no file makes one, without a head.
    QFile::remove(ruta("cliente12.htm"));
    EXPECT_TRUE(ficha_html(1, 12, false, 2, 15));
    EXPECT_TRUE(bytes("cliente12.htm").startsWith("<font face='Arial'>"));
}

TEST_F(FichaHtml, FileNamesAndPageOffsets) {
    formato_ficha(1, "Clientes");
    formato_ficha(7, "Proveedores");
    // A height of zero, to see which distance between pages is used instead.
    formato_ficha(8, "Clientes", {{"Alto", 0.0}});
    for (qint32 f : {1, 7, 8}) item_ficha(f, 1, "Texto Fijo", 2, 0, {{"Texto", "T"}});

    // No format: nothing at all, not even the head.
    EXPECT_FALSE(ficha_html(99, 12, false, 1, 0));
    EXPECT_FALSE(QFileInfo::exists(ruta("cliente12.htm")));
    EXPECT_FALSE(QFileInfo::exists(ruta("formato_fichero99.htm")));

    // The designer's preview is named after the format, whatever table it prints.
    EXPECT_TRUE(ficha_html(7, 0, true, 1, 0));
    EXPECT_TRUE(bytes("formato_fichero7.htm")
                    .startsWith("<html>\r\n<head>\r\n<title>formato_fichero7.htm</title>"));
    EXPECT_EQ(impresion::ruta_prueba_ficha_html(7), ruta("formato_fichero7.htm"));

    // Page 41 lies 40 heights down, 40 x 29.7 = 1188, and is written without decimals.
    EXPECT_TRUE(ficha_html(1, 12, false, 41, 12));
    EXPECT_TRUE(lineas("cliente12.htm").join('\n').contains("TOP: 1188 cm"));
    // A format with no height still sets each card on a page of its own.
    EXPECT_TRUE(ficha_html(8, 30, false, 3, 30));
    // Two pages down at 59.4 means 29.7 each, the height used when the format has none.
    EXPECT_TRUE(lineas("cliente30.htm").join('\n').contains("TOP: 59.4 cm"));

    // An article's reference names the file as it is, less what no file name may hold; the
    // file stays in the program folder.
    formato_ficha(2, "Articulos");
    item_ficha(2, 1, "Texto Fijo", 1, 1, {{"Texto", "A"}});
    // The slash is dropped, not replaced: AB/12 gives AB12.
    EXPECT_TRUE(ficha_articulo_html(2, "AB/12", false, 1, ""));
    EXPECT_TRUE(QFileInfo::exists(ruta("articuloAB12.htm")));
    // Only the slashes go and the dots stay, so ../../x becomes ....x, a plain name inside the
    // folder.
    EXPECT_TRUE(ficha_articulo_html(2, "../../x", false, 1, ""));
    QStringList htm = QDir(carpeta()).entryList({"*.htm"});
    EXPECT_TRUE(htm.contains("articulo....x.htm")) << qPrintable(htm.join(','));
    EXPECT_FALSE(QFileInfo::exists(QDir(carpeta()).absoluteFilePath("../../x.htm")));
    EXPECT_FALSE(QFileInfo::exists(QDir(carpeta()).absoluteFilePath("../x.htm")));
}

TEST_F(FichaHtml, TheDesignersPreviewShowsTheWrittenFileOnly) {
    // Takes the browser window's place in the registry, so the preview opens a recorder. Its lists
    // are static and are cleared first, as they could hold entries from another test.
    registra_ventana("frmNavegador", [] { return new NavegadorGrabado; });
    NavegadorGrabado::titulos.clear();
    NavegadorGrabado::direcciones.clear();
    formato_ficha(7, "Obras");
    EXPECT_TRUE(impresion::vista_previa_ficha(7));
    // Format 8 does not exist: no window opens and no message is shown. Format 7 has no items and
    // is still written and shown.
    EXPECT_FALSE(impresion::vista_previa_ficha(8));
    EXPECT_EQ(NavegadorGrabado::titulos, QStringList{"Vista Previa"});
    EXPECT_EQ(NavegadorGrabado::direcciones, QStringList{ruta("formato_fichero7.htm")});
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    borra_registro_ventanas();
}

TEST_F(FichaHtml, ATextBlockCarriesItsFontStyleAndColourAndIsEscaped) {
    const QStringList l = una("Texto Fijo", 2.5, 3,
                              {{"Texto", "Hola"}, {"Negrita", true}, {"Cursiva", true},
                               {"Subrayado", true}, {"Color", "Rojo"}});
    // The whole file is compared. Bold, italic and underline open in that order inside the font
    // and close in reverse, with the positioned block innermost.
    EXPECT_EQ(bytes("cliente12.htm"),
              Cabeza +
                  "<font face='Arial'><b><i><u><div style='LEFT: 2.5 cm; POSITION: absolute; "
                  "TOP: 3 cm; font-size: 10 pt; color: #800000'>\r\n"
                  "Hola</div></u></i></b></font>\r\n" +
                  Cierre);
    formato_ficha(2, "Clientes");
    // Both the text and the font name carry characters that mean something in HTML. The font goes
    // inside a quoted attribute, so its apostrophe must be escaped too, or it would end the
    // attribute early.
    item_ficha(2, 1, "Texto Fijo", 1, 2,
                   {{"Texto", QString::fromUtf8("A<B & C's \"x\" año €")},
                    {"Fuente", "Arial'><script>"}});
    EXPECT_TRUE(ficha_html(2, 12, false, 1, 0));
    // The head takes five lines, so the first block starts at index 5, with its opening on one
    // line and its text on the next.
    EXPECT_EQ(lineas("cliente12.htm").mid(5, 2),
              QStringList({"<font face='Arial&#39;&gt;&lt;script&gt;'><div style='LEFT: 1 cm; "
                           "POSITION: absolute; TOP: 2 cm; font-size: 10 pt; color: #000000'>",
                           QString::fromUtf8("A&lt;B &amp; C&#39;s &quot;x&quot; año €</div></font>")}));
    // The file is Windows-1252: ñ is the single byte F1 and the euro sign is 80.
    EXPECT_TRUE(bytes("cliente12.htm").contains(" a\xF1o \x80</div>"));
    // Read back by an HTML reader, the escaped text must be the original one.
    EXPECT_EQ(textos_python(ruta("cliente12.htm")),
              QStringList{QString::fromUtf8("A<B & C's \"x\" año €")});
}

TEST_F(FichaHtml, LinesAndBoxesInTheItemsColour) {
    const QVariantMap azul{{"Color", "Azul"}};
    // The map is taken by value and the colour and end corner are put in last, so they win over
    // the same keys in m.
    auto con = [&](double x2, double y2, QVariantMap m = {}) {
        m.insert("Color", "Azul");
        m.insert("FinHorizontal", x2);
        m.insert("FinVertical", y2);
        return m;
    };
    formato_ficha(1, "Clientes");
    item_ficha(1, 1, "Línea", 2, 5, con(7, 5));
    item_ficha(1, 2, "Línea", 2, 5, con(2, 8.5));
    item_ficha(1, 3, "Línea", 2, 5, con(7, 9));
    item_ficha(1, 4, "Cuadro", 1, 1, con(3.5, 2));
    item_ficha(1, 5, "Cuadro Sombreado", 1, 1, {{"Color", "Blanco brillante"},
                                                    {"FinHorizontal", 3.5}, {"FinVertical", 2.0}});
    item_ficha(1, 6, "Línea", 15, 5, con(20, 5, {{"Alineacion", "Derecha"}}));
    item_ficha(1, 7, "Cuadro", 1, 1, {{"FinHorizontal", 3.5}, {"FinVertical", QVariant()}});
    EXPECT_TRUE(ficha_html(1, 12, false, 1, 0));
    const auto b = bloques(lineas("cliente12.htm"));
    ASSERT_EQ(b.size(), 7u);
    // Lengths become pixels at 37.8 per centimetre: from 2 to 7 is 5 cm, so 189. The line is the
    // top border of a table cell.
    EXPECT_EQ(b[0].contenido,
              "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid "
              ".5pt'><tr><td width=189 style='border:none;border-top:solid .5pt "
              "#000080;'></td></tr></table>");
    // A vertical line is a left border instead, from 5 to 8.5: 3.5 x 37.8 = 132.3.
    EXPECT_EQ(b[1].contenido,
              "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid "
              "windowtext .5pt'><tr><td height=132.3 style='border:none;border-left:solid .5pt "
              "#000080;'></td></tr></table>");
    // A sloping line cannot be made from a cell's border, so its block stays empty.
    EXPECT_EQ(b[2].contenido, "");
    // The box uses both measures: 2.5 cm wide gives 94.5 and 1 cm high gives 37.8.
    EXPECT_EQ(b[3].contenido,
              "<table border=1 style='border-collapse:collapse; border:solid .5pt "
              "#000080;'><tr><td width=94.5 height=37.8 style='border:solid windowtext "
              ".5pt'></td></tr></table>");
    EXPECT_TRUE(b[4].contenido.startsWith(
        "<table border=1 style='background:#FFFFFF;border-collapse:collapse;"));
    // Right alignment moves texts only; a line keeps its start at 15.
    EXPECT_EQ(b[5].izquierda, 15);
    // A box with a corner missing draws nothing, as on paper.
    EXPECT_EQ(b[6].contenido, "");
    EXPECT_TRUE(b[0].apertura.contains("LEFT: 2 cm; POSITION: absolute; TOP: 5 cm"));
}

TEST_F(FichaHtml, RightAlignedTextsEndAtTheirPlaceMeasuredInTheirOwnFont) {
    // A fixed measure makes the result independent of the fonts installed. Any text but the
    // expected one measures 99, which would throw the block far off its place.
    const auto medida = [](const QString& t) { return t == "Valor" ? 2.0 : 99.0; };
    formato_ficha(1, "Clientes");
    item_ficha(1, 1, "Texto Fijo", 15, 1, {{"Texto", "Valor"}, {"Alineacion", "Derecha"}});
    item_ficha(1, 2, "Texto Fijo", 15, 2, {{"Texto", "Valor"}, {"Alineacion", "derecha"}});
    item_ficha(1, 3, "Texto Fijo", 15, 3, {{"Texto", "Valor"}, {"Alineacion", "Izquierda"}});
    EXPECT_TRUE(ficha_html(1, 12, false, 1, 0, medida));
    const auto b = bloques(lineas("cliente12.htm"));
    ASSERT_EQ(b.size(), 3u);
    // 15 less the measured 2 leaves 13, so the text ends at 15.
    EXPECT_NEAR(b[0].izquierda, 13, 1e-9);
    // The alignment is compared exactly: written in lower case it does not count and the text
    // starts at 15.
    EXPECT_EQ(b[1].izquierda, 15);
    EXPECT_EQ(b[2].izquierda, 15);

    // The card's own measure: a large bold heading moves left by its own width, as on paper.
    bd->Execute("DELETE FROM [Campos Impresion Ficheros]");
    item_ficha(1, 1, "Texto Fijo", 19, 1, {{"Texto", "FICHA DE CLIENTE"}, {"Alineacion", "Derecha"},
                                          {"Tamaño", 18}, {"Negrita", true}});
    item_ficha(1, 2, "Texto Fijo", 19, 2, {{"Texto", "FICHA DE CLIENTE"}, {"Alineacion", "Derecha"}});
    EXPECT_TRUE(ficha_html(1, 13, false, 1, 0));
    const auto c = bloques(lineas("cliente13.htm"));
    ASSERT_EQ(c.size(), 2u);
    // The block starts at 19 less the width of its text, so the difference gives back the width
    // that was used.
    const double grande = 19 - c[0].izquierda, normal = 19 - c[1].izquierda;
    EXPECT_NEAR(grande, impresion::ancho_en_fuente("FICHA DE CLIENTE", {"Arial", 18, true}), 1e-3);
    // 18 points against the default 10 is 1.8 times as wide before the bold is counted, so 1.5
    // leaves room for differences between fonts.
    EXPECT_GT(grande, 1.5 * normal);
}

TEST_F(FichaHtml, FormatPicturesAreRealImageFilesOnly) {
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(ruta("logo.png")));
    {
        // The inner block closes the file, so its content is on disk before the card is written.
        QFile guion(ruta("guion.png"));
        ASSERT_TRUE(guion.open(QIODevice::WriteOnly));
        guion.write("#!/bin/sh\necho hola\n");
    }
    // Three pictures: one that does not exist, a real one, and a text file with a picture's
    // extension. Only the second may appear.
    formato_ficha(1, "Clientes",
                  {{"Archivo Imagen 1", "no_esta.png"}, {"Horizontal Imagen 1", 1.0},
                   {"Archivo Imagen 2", "logo.png"}, {"Horizontal Imagen 2", 2.5},
                   {"Vertical Imagen 2", 1.0},
                   {"Archivo Imagen 3", "guion.png"}, {"Horizontal Imagen 3", 3.0}});
    EXPECT_TRUE(ficha_html(1, 12, false, 1, 0));
    // The format's pictures are repeated on each page: 1 cm from the top becomes 30.7 on page 2.
    EXPECT_TRUE(ficha_html(1, 12, false, 2, 15));
    const QStringList l = lineas("cliente12.htm");
    const QString p = ruta("logo.png");
    const QStringList esperadas = {
        "<div style='LEFT: 2.5 cm; POSITION: absolute; TOP: 1 cm'><img src='" + p + "' alt='" +
            p + "'></div>",
        "<div style='LEFT: 2.5 cm; POSITION: absolute; TOP: 30.7 cm'><img src='" + p +
            "' alt='" + p + "'></div>"};
    // The filter keeps the lines with a picture, so equality also shows that the first and third
    // pictures left none.
    EXPECT_EQ(l.filter("<img "), esperadas);
}

TEST_F(FichaHtml, AHostileTableNameReadsNothingAndRunsNothing) {
    inserta("Clientes", {{"Codigo", 12}, {"Razon Social", "Alfa"}});
    // As much of a statement as the column holds.
    formato_ficha(1, "x]; DELETE FROM [Clientes");
    item_ficha(1, 1, "Razon Social", 1, 1);
    EXPECT_TRUE(ficha_html(1, 12, false, 1, 0));
    // Client 7 comes from the fixture and 12 from this test; both must still be there.
    EXPECT_EQ(filas("SELECT [Codigo] FROM [Clientes] ORDER BY [Codigo]"), QStringList({"7", "12"}));
    // The file name starts with the table's first word in lower case less its last character, as
    // Clientes gives cliente; here that word is x]; and leaves x].
    const auto b = bloques(lineas("x]12.htm"));
    ASSERT_EQ(b.size(), 1u);
    // No such table can be read, so the field is empty, but the card is still written.
    EXPECT_EQ(b[0].contenido, "");
}

// The values are the shared card resolver's with the card-HTML profile; what the engine adds is
// the wrap of long texts, the placeholders' single block and the record's picture.
TEST_F(FichaHtml, FieldValuesOfARealCardAndOfThePreview) {
    // Nine characters to a line: the eleven of the remarks below break after the second space,
    // into a piece of eight and one of three.
    SaveSetting("Opciones", "ImprimirCaracteresLinea", "9");
    inserta("Obras", {{"Codigo", 6}, {"Nombre", "Almacén"}, {"Observaciones", "abc def ghi"}});
    inserta("Partes de Trabajo", {{"Numero Parte", 8}, {"Obra", 6}});
    formato_ficha(1, "Partes de Trabajo");
    item_ficha(1, 1, "Nombre Obra", 1, 1);
    item_ficha(1, 2, "Observaciones Obra", 1, 3);
    item_ficha(1, 3, "Reg. Mercantil Empresa", 1, 5);
    item_ficha(1, 4, "No Es Columna", 1, 6);
    item_ficha(1, 5, "Texto Fijo", 1, 7, {{"Texto", "fin"}});
    EXPECT_TRUE(ficha_html(1, 8, false, 1, 0));
    auto b = bloques(lineas("parte8.htm"));
    QStringList textos;
    for (const Bloque& x : b) textos << x.contenido;
    // Five items give six blocks because the remarks take two. A field that is not a column gives
    // an empty block, not a missing one.
    EXPECT_EQ(textos, QStringList({QString::fromUtf8("Almacén"), "abc def ", "ghi",
                                   "Tomo 1, folio 2", "", "fin"}));
    ASSERT_EQ(b.size(), 6u);
    EXPECT_TRUE(b[1].apertura.contains("TOP: 3 cm"));
    // The second piece is placed lower by one line, 0.49382716049383 cm, from the item's own 3 cm.
    EXPECT_TRUE(b[2].apertura.contains("TOP: 3.49382716049383 cm")) << qPrintable(b[2].apertura);

    // The preview: placeholders in one block each, however short the line.
    EXPECT_TRUE(ficha_html(1, 0, true, 1, 0));
    // The preview is written to a file of its own, named after the format, so the card of record 8
    // is not touched.
    b = bloques(lineas("formato_fichero1.htm"));
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[1].contenido, QString(40, 'X'));
    // The company's data is shown as it is even in the preview; only the record's fields become
    // placeholders.
    EXPECT_EQ(b[2].contenido, "Tomo 1, folio 2");
    EXPECT_EQ(b[3].contenido, QString(40, 'X'));
}

TEST_F(FichaHtml, ArticleCardsAreSoughtByTheirReference) {
    // The postal code is stored as a number, so 801 has to be shown with its leading zeros as
    // 00801.
    inserta("Proveedores", {{"Codigo", 3}, {"Codigo Postal", 801}});
    inserta("Articulos", {{"Referencia", "A1"}, {"Descripcion", "Tornillo"}, {"Proveedor", 3}});
    // A reference of 0 is a real article. An empty reference as the last argument means the one
    // that names the file, and 0 must not be taken for that.
    inserta("Articulos", {{"Referencia", "0"}, {"Descripcion", "Cero"}});
    formato_ficha(2, "Articulos");
    item_ficha(2, 1, "Descripcion", 1, 1);
    item_ficha(2, 2, "Codigo Postal Proveedor", 1, 2);
    EXPECT_TRUE(ficha_articulo_html(2, "A1", false, 1, ""));
    EXPECT_TRUE(ficha_articulo_html(2, "A1", false, 2, "0"));
    // The second article has no supplier, and its missing postal code is printed as 00000.
    EXPECT_EQ(textos_python(ruta("articuloA1.htm")), QStringList({"Tornillo", "00801", "Cero", "00000"}));
}

TEST_F(FichaHtml, TheRecordsPictureAndTimesAsOnPaper) {
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(ruta("foto.png")));
    inserta("Clientes", {{"Codigo", 12}, {"Archivo Imagen", "foto.png"}});
    // A time alone is stored on 30 December 1899, day zero of the database's dates, so only the
    // time is printed, with no leading zero in the hour.
    inserta("ControlPersonal",
            {{"ID", 1}, {"Hora", QDateTime(QDate(1899, 12, 30), QTime(9, 5, 3))}});
    const QStringList l = una("Imagen Cliente", 2, 4);
    const QString p = ruta("foto.png");
    EXPECT_EQ(l.filter("<img "), QStringList{"<div style='LEFT: 2 cm; POSITION: absolute; TOP: 4 "
                                             "cm'><img src='" + p + "' alt='" + p + "'></div>"});
    // The picture is not counted as a block: the item still gives its one text block, with nothing
    // in it.
    const auto b = bloques(l);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].contenido, "");

    formato_ficha(3, "ControlPersonal");
    item_ficha(3, 1, "Hora", 1, 1);
    EXPECT_TRUE(ficha_html(3, 1, false, 1, 0));
    // ControlPersonal is a single word and also loses its last letter in the file name.
    EXPECT_EQ(textos_python(ruta("controlpersona1.htm")), QStringList{"9:05:03"});
    EXPECT_TRUE(ficha_html(3, 0, true, 1, 0));
    // The placeholder for a time keeps its shape, with two digits for the hour.
    EXPECT_EQ(textos_python(ruta("formato_fichero3.htm")), QStringList{"99:99:99"});
}

}  // namespace
}  // namespace tarnex::pruebas
