/*
 * Checks how a table is measured, split into pages and drawn for printing, with no printer
 * involved. A fake output gives fixed text sizes and files each drawn text under its current page,
 * so arithmetic tells what belongs where. A helper builds a small table with predictable cell
 * texts; the tests alter it and check either its own state or what the fake output recorded.
 */
#include "ErroresPrueba.h"
#include "core/base/ErrorTarnex.h"
#include "ui/controls/impresion/clsTablePrint.h"

#include <gtest/gtest.h>
#include <vector>

namespace tarnex {
using pruebas::numero_error;

namespace {

// An output that measures every line as `alto_linea` and records what is drawn.
class SalidaPrueba : public SalidaImpresion {
public:
    double alto_linea = 240;
    double alto_pagina = 3000;
    int paginas = 1;
    struct Texto {
        int pagina;
        QString texto;
        QRectF rect;
        qint32 formato;
    };
    std::vector<Texto> textos;
    std::vector<qint32> colores;

    double ScaleWidth() const override { return 10000; }
    double ScaleHeight() const override { return alto_pagina; }
    // The font plays no part in the size: two lines are simply twice alto_linea, 480 with the
    // default 240.
    double TextHeight(const QString& t) override { return alto_linea * (t.count('\n') + 1); }
    double TextWidth(const QString& t) override { return 100.0 * t.size(); }
    double DrawText(const QRectF& r, const QString& t, qint32 f) override {
        // A call with CalcularRectangulo only measures, so it must not be recorded as drawn text.
        if (!(f & formato_texto::CalcularRectangulo)) textos.push_back({paginas, t, r, f});
        return TextHeight(t);
    }
    void Line(double, double, double, double, qint32 c) override { colores.push_back(c); }
    void PaintPicture(const QImage&, double, double, double, double) override {}
    void NewPage() override { ++paginas; }
    void EndDoc() override {}
    void KillDoc() override {}

    QStringList en_pagina(int p) const {
        QStringList r;
        for (const auto& t : textos)
            if (t.pagina == p) r << t.texto;
        return r;
    }

protected:
    void escribe(double, double, const QString&) override {}
};

// A table of `filas` rows and 2 columns, texts "Ck-r", headings "Cab0" and "Cab1".
clsTablePrint tabla(int filas) {
    clsTablePrint t;
    // Comes before the dimensions, because the footer cells depend on this flag at the moment the
    // table is dimensioned.
    t.setHasFooter(false);
    t.setRows(filas);
    t.setCols(2);
    t.setHeaderRows(1);
    const Fuente f = nueva_fuente(QFont());
    t.setFontMatrix(-1, -1, f);
    t.setHeaderFont(-1, -1, f);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < 2; ++c) t.setTextMatrix(r, c, QStringLiteral("C%1-%2").arg(c).arg(r));
    t.setHeaderText(0, 0, QStringLiteral("Cab0"));
    t.setHeaderText(0, 1, QStringLiteral("Cab1"));
    // Comes after setCols, which puts the widths back to their default.
    t.setColWidth(-1, 2000);
    return t;
}

TEST(TablaImpresion, BodyRowsTakeTheMinimumHeightOrTheTextWithItsOffsets) {
    struct Caso {
        double texto;
        double esperado;
    } casos[] = {{240, 300}, {255, 315}};
    // With an offset of 30 above and below, 240 gives 300, just the minimum, and 255 gives 315,
    // which exceeds it.
    for (const auto& c : casos) {
        SalidaPrueba o;
        o.alto_linea = c.texto;
        clsTablePrint t = tabla(3);
        t.RowHeightMin = 300;
        t.setCellYOffset(30);
        EXPECT_DOUBLE_EQ(t.alturas(o).cuerpo, c.esperado) << c.texto;
    }
}

// A refused size leaves the earlier one in place: after setCols(0) fails there are still 2
// columns. Zero is allowed for rows, but not for columns or heading rows.
TEST(TablaImpresion, DimensionsAreCheckedAndEmptyTheTable) {
    clsTablePrint t = tabla(3);
    t.setRows(0);
    EXPECT_EQ(t.Rows(), 0);
    EXPECT_EQ(numero_error([&] { t.setCols(0); }), errores::ValorNoValido);
    EXPECT_EQ(t.Cols(), 2);
    EXPECT_EQ(numero_error([&] { t.setHeaderRows(0); }), errores::ValorNoValido);
    EXPECT_EQ(t.HeaderRows(), 1);
    EXPECT_EQ(numero_error([&] { t.setRows(-1); }), errores::ValorNoValido);

    t.setRows(2);
    t.setTextMatrix(-1, -1, QStringLiteral("x"));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(t.TextMatrix(r, c), "x");
    t.setColWidth(-1, 1000);
    EXPECT_DOUBLE_EQ(t.ColWidth(1), 1000);
    EXPECT_EQ(numero_error([&] { t.TextMatrix(2, 0); }), 9);
    EXPECT_EQ(numero_error([&] { t.setColWidth(2, 5); }), 9);
    // Without a footer at dimensioning time the footer cells do not exist.
    EXPECT_EQ(numero_error([&] { t.setFooterText(0, "p"); }), 9);

    // A new column count rebuilds the cells: the "x" texts are gone and the width of 1000 is back
    // to 15.
    t.setCols(3);
    EXPECT_EQ(t.TextMatrix(1, 1), "");
    EXPECT_DOUBLE_EQ(t.ColWidth(1), 15);
}

TEST(TablaImpresion, HeaderOnEveryPageOrOnPageOneOnly) {
    for (const bool cada_pagina : {true, false}) {
        SalidaPrueba o;
        // Thirty rows of at least 240 need 7200, more than two pages of 3000, so there are later
        // pages where the heading can be present or missing.
        clsTablePrint t = tabla(30);
        t.PrintHeaderOnEveryPage = cada_pagina;
        t.DrawTable(o, 0, 1);
        ASSERT_GT(o.paginas, 2);
        for (int p = 1; p <= o.paginas; ++p)
            EXPECT_EQ(o.en_pagina(p).contains("Cab0"), cada_pagina || p == 1) << p;
        // Every row once, in order.
        QStringList filas;
        for (const auto& x : o.textos)
            if (x.texto.startsWith("C0-")) filas << x.texto;
        ASSERT_EQ(filas.size(), 30);
        for (int r = 0; r < 30; ++r) EXPECT_EQ(filas[r], QStringLiteral("C0-%1").arg(r));
    }

    SalidaPrueba o;
    clsTablePrint t = tabla(3);
    // This is page 1 of the output, but with 2 as the last argument the heading is left out.
    t.DrawTable(o, 0, 2);
    EXPECT_FALSE(o.en_pagina(1).contains("Cab0"));
    EXPECT_TRUE(o.en_pagina(1).contains("C1-2"));
}

TEST(TablaImpresion, CancelStopsAfterTheFirstPageWithTheFontPutBack) {
    SalidaPrueba o;
    const Fuente antes = o.Font();
    clsTablePrint t = tabla(30);
    t.setFontMatrix(-1, -1, nueva_fuente(QFont("Serif", 14)));
    int avisos = 0;
    t.NewPage = [&](SalidaImpresion& s, bool&, bool& cancelar, qint32 ultima) {
        ++avisos;
        EXPECT_GE(ultima, 0);
        // The handler turns the page itself. That makes page 2 current, so a row drawn after the
        // cancel would be recorded there.
        s.NewPage();
        cancelar = true;
    };
    t.DrawTable(o, 0, 1);
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(o.en_pagina(2).isEmpty());
    EXPECT_EQ(o.Font(), antes);
}

TEST(TablaImpresion, RulesAreGreenAndAPageTooSmallStillTakesOneRow) {
    EXPECT_EQ(color_rgb(ColorRayaTabla), QColor(35, 122, 8));
    SalidaPrueba o;
    o.alto_pagina = 100;   // not even one row fits
    clsTablePrint t = tabla(4);
    // No page can hold a row of 240, yet the drawing has to end: with one row forced onto each
    // page after the first, the fourth row, C1-3, lands on page 5.
    t.DrawTable(o, 0, 1);
    ASSERT_FALSE(o.colores.empty());
    EXPECT_EQ(o.colores.front(), ColorRayaTabla);
    // Page 1 gets nothing; each later page one row.
    EXPECT_EQ(o.paginas, 5);
    EXPECT_TRUE(o.en_pagina(5).contains("C1-3"));
}

TEST(TablaImpresion, RowsPerPageAndEmptyTables) {
    SalidaPrueba o;
    clsTablePrint t = tabla(3);
    t.setMarginTop(500);
    t.setMarginBottom(500);
    // (3000 - 1000 - 240) / 240
    EXPECT_EQ(t.CalcNumRowsPerPage(o, true), 7);
    // The line height is the divisor in the sum above; at zero the answer is 0 rows.
    o.alto_linea = 0;
    EXPECT_EQ(t.CalcNumRowsPerPage(o, true), 0);

    SalidaPrueba v;
    clsTablePrint vacia = tabla(0);
    vacia.DrawTable(v, 0, 1);
    EXPECT_EQ(v.paginas, 1);
    EXPECT_EQ(v.en_pagina(1), QStringList({"Cab0", "Cab1"}));
}

TEST(TablaImpresion, MergedHeaderIsCentredOverItsColumns) {
    SalidaPrueba o;
    clsTablePrint t = tabla(1);
    // setCols rebuilds the cells, so the fonts, widths and heading texts are set again after it.
    t.setCols(3);
    t.setHeaderFont(-1, -1, nueva_fuente(QFont()));
    t.setFontMatrix(-1, -1, nueva_fuente(QFont()));
    t.setColWidth(-1, 1000);
    t.setColAlignment(-1, formato_texto::Derecha);
    t.setHeaderText(0, 0, "Junto");
    t.setHeaderText(0, 1, "Junto");
    t.setHeaderText(0, 2, "Solo");
    // Neighbouring headings with equal text are joined: the two "Junto" become one cell of 1000 +
    // 1000, and "Solo" stays apart.
    t.setMergeHeaderRow(0, true);
    t.CenterMergedHeader = true;
    t.DrawTable(o, 0, 1);
    int juntos = 0;
    for (const auto& x : o.textos) {
        if (x.texto == "Junto") {
            ++juntos;
            // The two low bits of the format carry the horizontal alignment. Centring replaces the
            // right alignment of the columns for the merged cell only.
            EXPECT_EQ(x.formato & 3, formato_texto::Centro);
            EXPECT_DOUBLE_EQ(x.rect.width(), 2000);
        }
        if (x.texto == "Solo") {
            EXPECT_EQ(x.formato & 3, formato_texto::Derecha);
        }
    }
    EXPECT_EQ(juntos, 1);
}

}  // namespace
}  // namespace tarnex
