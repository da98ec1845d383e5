/*
 * Checks the helpers that turn values into printable text: colours looked up by name, line
 * wrapping, number and delivery-note parsing, and the HTML text block. The cases pass literals to
 * free functions and compare the results. The wrap limit is the exception: it is read from the
 * saved options, so its test runs on the PruebaTarnex fixture and writes the option before each
 * call.
 */
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/RutinasImpresion.h"

#include "PruebaTarnex.h"
#include "core/config/Configuracion.h"

#include <gtest/gtest.h>

namespace tarnex::pruebas {
namespace {

using namespace impresion;

TEST(RutinasImpresion, ColoursByExactName) {
    EXPECT_EQ(color_de_nombre("Rojo claro"), 0x0000FF);   // 0xBBGGRR
    EXPECT_EQ(color_de_nombre("Azul"), 0x800000);
    // Names match by exact case, and a name that is not found, like an empty one, gives 0, which
    // is black.
    EXPECT_EQ(color_de_nombre("rojo claro"), 0);
    EXPECT_EQ(color_de_nombre(""), 0);
    EXPECT_EQ(color_html_rgb("Azul Claro"), "0000FF");
    EXPECT_EQ(color_html_rgb("Azul claro"), "000000");
    // The value goes out in its stored byte order, blue first; in RGB order the same colour would
    // read 008080.
    EXPECT_EQ(color_html_bgr("Aguamarina"), "808000");
    EXPECT_EQ(color_html_rgb("Blanco"), "C0C0C0");
}

// Wrapping takes up to `limite` characters and cuts after the last blank among them, so the blank
// stays with the left piece. With limit 10, "uno dos tres cuatro" offers "uno dos tr", which is
// cut to "uno dos "; then "tres cuatr" is cut to "tres ". Without a blank the cut falls at the
// limit itself, and a limit below 1 counts as 70. Empty text still yields one empty piece.
TEST(RutinasImpresion, WrapCutsAfterTheLastBlankAndNeverLoops) {
    struct Caso {
        QString texto;
        int limite;
        QStringList trozos;
    } casos[] = {
        {"abcd efgh ijkl", 10, {"abcd efgh ", "ijkl"}},
        {"abcd efgh  ijkl", 10, {"abcd efgh ", " ijkl"}},
        {"uno dos tres cuatro", 10, {"uno dos ", "tres ", "cuatro"}},
        {"abcdefghij", 10, {"abcdefghij"}},
        {QString(100, 'a'), 70, {QString(70, 'a'), QString(30, 'a')}},
        {QString(100, 'a'), 0, {QString(70, 'a'), QString(30, 'a')}},
        {QString(100, 'a'), -3, {QString(70, 'a'), QString(30, 'a')}},
        {"", 10, {""}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(trozos_texto(c.texto, c.limite), c.trozos) << qPrintable(c.texto);
}

class LimitesImpresion : public PruebaTarnex {};

TEST_F(LimitesImpresion, SettingThatIsNoPositiveNumberMeansSeventy) {
    // Nothing has been saved by this test yet, so this is the default.
    EXPECT_EQ(limite_linea(), 70);
    for (const auto& [valor, esperado] :
         std::vector<std::pair<QString, int>>{{"abc", 70}, {"0", 70}, {"-5", 70}, {"35", 35}}) {
        SaveSetting("Opciones", "ImprimirCaracteresLinea", valor);
        EXPECT_EQ(limite_linea(), esperado) << qPrintable(valor);
    }
}

TEST(RutinasImpresion, SmallTextHelpers) {
    EXPECT_EQ(texto_de_prueba("1234"), "9999");
    // One non-digit is enough to turn the whole text, its digits and blanks included, into X of
    // the same length.
    EXPECT_EQ(texto_de_prueba("caja de 12 "), QString(11, 'X'));
    EXPECT_EQ(quita_saltos_linea("uno\r\ndos\n"), "unodos");
    EXPECT_EQ(limpia_texto_fijo(QString("www.empresa.es\t\x7f")), "www.empresa.es");
    EXPECT_EQ(numero_con_punto(2.5), "2.5");
    EXPECT_EQ(numero_con_punto(1234.0), "1234");
    EXPECT_EQ(numero_con_punto(3), "3");
    // The first comma becomes the point; later ones stay.
    EXPECT_EQ(numero_con_punto(QString("1,5,7")), "1.5,7");
    EXPECT_EQ(numero_impreso(2300012), "23/00012");
    EXPECT_EQ(numero_impreso(105), "00/00105");
    // Above seven digits the first two and the last five are shown, and the 34 in between is
    // dropped.
    EXPECT_EQ(numero_impreso(123456789), "12/56789");
    EXPECT_TRUE(es_linea_albaran(QString("ALBARAN2300007")));
    // The prefix matches in either case without needing a number behind it, so a caller has to
    // expect 0 from numero_de_linea_albaran, as this same text gives below.
    EXPECT_TRUE(es_linea_albaran(QString("Albaranes varios")));
    EXPECT_FALSE(es_linea_albaran(QString("Albarán 7")));
    EXPECT_EQ(numero_de_linea_albaran("ALBARAN2300007"), 2300007);
    EXPECT_EQ(numero_de_linea_albaran("ALBARA2300007"), 2300007);
    EXPECT_EQ(numero_de_linea_albaran("Albaranes varios"), 0);
    EXPECT_EQ(escapa_html("a<b & 'c'>"), "a&lt;b &amp; &#39;c&#39;&gt;");
}

TEST(RutinasImpresion, HtmlTextBlockNestsItsStyles) {
    QStringList l;
    bloque_texto(l, {"Arial", "10", true, true, true, "Rojo"}, 2.5, 3, "x");
    ASSERT_EQ(l.size(), 2);
    // The block adds two strings, the opening tags and then the text with its closing tags in
    // reverse order. Colour here is in RGB order.
    EXPECT_EQ(l[0], "<font face='Arial'><b><i><u><div style='LEFT: 2.5 cm; POSITION: absolute; "
                    "TOP: 3 cm; font-size: 10 pt; color:#800000'>");
    EXPECT_EQ(l[1], "x</div></u></i></b></font>");
    EXPECT_EQ(cm_a_pixeles(4), 151.2);
}

}  // namespace
}  // namespace tarnex::pruebas
