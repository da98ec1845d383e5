/*
 * Pins the text helpers behind the HTML prints: numbers with a point, colours by name, removal of
 * line breaks, escaping, code page bytes and the blocks of a page. The tests set up no company or
 * printer. The block helpers append to a list that the caller owns, so a test clears it between
 * forms. Their markup is compared as exact text, so a changed space or attribute order fails.
 */
#include "printing/valores/BloquesHtml.h"
#include "printing/valores/RutinasImpresion.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace tarnex::impresion {
namespace {

// A whole double prints without decimals, so 1234.0 gives 1234. A text keeps its form but for its
// first comma, "1,5,7" giving "1.5,7", and a null value gives an empty text.
TEST(RutinasHtml, NumeroConPuntoNeverGroups) {
    const std::pair<QVariant, const char*> casos[] = {
        {2.5, "2.5"},
        {-0.75, "-0.75"},
        {3, "3"},
        {qint16(-12), "-12"},
        {0, "0"},
        {1234.0, "1234"},
        {1134.0, "1134"},
        {226.8, "226.8"},
        {QVariant(2.5f), "2.5"},
        {QString("1,5,7"), "1.5,7"},
        {QString("abc"), "abc"},
        {QVariant(), ""},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(numero_con_punto(valor), QString::fromUtf8(esperado)) << esperado;
}

// Names match to the letter, case and spaces included: "Azul Claro" is the one row with a capital
// C, so "Azul claro" falls to black, as does "Rojo " with its trailing space.
TEST(RutinasHtml, ColoursOfTheSixteenRows) {
    struct Fila {
        const char* nombre;
        const char* rgb;
        const char* bgr;
        qint32 valor;
    };
    // As the designers name them, in palette order; anything else is black.
    const Fila filas[] = {
        {"Azul", "000080", "800000", 0x800000},
        {"Verde", "008000", "008000", 0x008000},
        {"Aguamarina", "008080", "808000", 0x808000},
        {"Rojo", "800000", "000080", 0x000080},
        {"Fucsia", "800080", "800080", 0x800080},
        {"Amarillo", "808000", "008080", 0x008080},
        {"Blanco", "C0C0C0", "C0C0C0", 0xC0C0C0},
        {"Gris", "808080", "808080", 0x808080},
        {"Azul Claro", "0000FF", "FF0000", 0xFF0000},
        {"Verde claro", "00FF00", "00FF00", 0x00FF00},
        {"Aguamarina claro", "00FFFF", "FFFF00", 0xFFFF00},
        {"Rojo claro", "FF0000", "0000FF", 0x0000FF},
        {"Fucsia claro", "FF00FF", "FF00FF", 0xFF00FF},
        {"Amarillo claro", "FFFF00", "00FFFF", 0x00FFFF},
        {"Blanco brillante", "FFFFFF", "FFFFFF", 0xFFFFFF},
        {"", "000000", "000000", 0},
        {"azul", "000000", "000000", 0},
        {"Azul claro", "000000", "000000", 0},
        {"Rojo ", "000000", "000000", 0},
    };
    for (const Fila& f : filas) {
        const QString n = QString::fromUtf8(f.nombre);
        EXPECT_EQ(color_html_rgb(n), f.rgb) << f.nombre;
        EXPECT_EQ(color_html_bgr(n), f.bgr) << f.nombre;
        EXPECT_EQ(color_de_nombre(n), f.valor) << f.nombre;
        // The value is the blue-green-red text read as a number.
        EXPECT_EQ(color_de_nombre(n), color_html_bgr(n).toInt(nullptr, 16)) << f.nombre;
    }
    // Red sits in the low byte, so full red is 255 and not 0xFF0000.
    EXPECT_EQ(color_de_nombre("Rojo claro"), 255);
}

TEST(RutinasHtml, LineBreaksGoWhateverTheLength) {
    EXPECT_EQ(quita_saltos_linea("a\r\nb"), "ab");
    EXPECT_EQ(quita_saltos_linea("\n\r"), "");
    EXPECT_EQ(quita_saltos_linea(""), "");
    QString largo;
    for (int i = 0; i < 25000; ++i) largo += QStringLiteral("ab\r\n");
    ASSERT_EQ(largo.size(), 100000);
    const QString r = quita_saltos_linea(largo);
    EXPECT_EQ(r.size(), 50000);
    EXPECT_FALSE(r.contains('\r') || r.contains('\n'));
}

TEST(RutinasHtml, EscapingAndCodePage) {
    EXPECT_EQ(escapa_html("A<B & C's"), "A&lt;B &amp; C&#39;s");
    EXPECT_EQ(escapa_html("x'><b>"), "x&#39;&gt;&lt;b&gt;");
    EXPECT_EQ(escapa_html("\"q\""), "&quot;q&quot;");
    // The expected bytes are those of Windows-1252, where the euro sign is 0x80. A character
    // outside it becomes a decimal reference, and the emoji, two QChars long, gives a single one
    // with its full code point. Markup passes through, so this step does no escaping.
    const std::pair<QString, QByteArray> casos[] = {
        {QString::fromUtf8("Año 5 €"), QByteArray("A\xF1o 5 \x80")},
        {QString::fromUtf8("¿Sí?"), QByteArray("\xBFS\xED?")},
        {QString::fromUtf8("Ω x"), QByteArray("&#937; x")},
        {QString::fromUtf8("a😀?b"), QByteArray("a&#128512;?b")},
        {QString::fromUtf8("<b>"), QByteArray("<b>")},
    };
    for (const auto& [texto, bytes] : casos) EXPECT_EQ(a_ansi_html(texto), bytes) << qPrintable(texto);
}

TEST(RutinasHtml, BlockForms) {
    QStringList l;
    // The flags after font and size are bold, italic and underline. The opening tags make one
    // entry, and the text shares the second with the closing tags, which come in reverse order.
    bloque_texto(l, {"Arial", "10", true, false, false, "Rojo"}, 2.5, 5, "ABC");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], "<font face='Arial'><b><div style='LEFT: 2.5 cm; POSITION: absolute; TOP: 5 "
                    "cm; font-size: 10 pt; color:#800000'>");
    EXPECT_EQ(l[1], "ABC</div></b></font>");

    l.clear();
    bloque_texto(l, {"Arial", "8", false, true, true, "x"}, 1, 2, "");
    EXPECT_EQ(l[0], "<font face='Arial'><i><u><div style='LEFT: 1 cm; POSITION: absolute; TOP: 2 "
                    "cm; font-size: 8 pt; color:#000000'>");
    EXPECT_EQ(l[1], "</div></u></i></font>");

    l.clear();
    // A title is bold whatever its flags say: italic and underline are asked for here, yet bold
    // alone comes out. Its text takes an entry of its own, and the entity in it is kept as given.
    bloque_titulo(l, {"Arial", "9", false, true, true, "Azul"}, 3, 4, "Albar&aacute;n");
    EXPECT_EQ(l, QStringList({"<font face='Arial'><b><div style='LEFT: 3 cm; POSITION: absolute; "
                              "TOP: 4 cm; font-size: 9 pt; color:#000080'>",
                              "Albar&aacute;n", "</div></b></font>"}));

    // Sizes are in pixels at 37.8 per centimetre, so this is a box of 4 by 2 cm.
    EXPECT_EQ(cuadro(151.2, 75.6, false),
              "<table border=1 style='border-collapse:collapse;mso-border-alt:solid windowtext "
              ".5pt'><tr><td width=151.2 height=75.6 style='border:solid windowtext "
              ".5pt'></td></tr></table>");
    EXPECT_EQ(cuadro(151.2, 75.6, true),
              "<table border=1 style='background:#CCCCCC;border-collapse:collapse;mso-border-alt:"
              "solid windowtext .5pt'><tr><td width=151.2 height=75.6 style='border:solid "
              "windowtext .5pt'></td></tr></table>");
    EXPECT_EQ(regla_vertical(226.8),
              "<table border=1 style='border-collapse:collapse;border:none;mso-border-alt:solid "
              "windowtext .5pt'><tr><td height=226.8 style='border:none;border-left:solid "
              "windowtext .5pt'></td></tr></table>");
    // 30 cm times 37.8 gives 1134, and a negative width goes through with its sign.
    EXPECT_TRUE(regla_horizontal(cm_a_pixeles(30)).contains("<td width=1134 "));
    EXPECT_TRUE(regla_horizontal(cm_a_pixeles(-4)).contains("<td width=-151.2 "));

    l.clear();
    inicio_html(l, "a'b.htm");
    fin_html(l);
    EXPECT_EQ(l, QStringList({"<html>", "<head>", "<title>a&#39;b.htm</title>", "</head>", "<body>",
                              "</body>", "</html>"}));
}

}  // namespace
}  // namespace tarnex::impresion
