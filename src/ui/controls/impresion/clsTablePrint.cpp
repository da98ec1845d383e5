/*
 * Holds a table's texts, fonts, pictures, widths, alignments and merge marks in flat arrays and
 * draws it page by page on a SalidaImpresion. Changing the number of rows, columns or header rows
 * rebuilds the arrays empty, so the counts must be set before the contents. DrawTable measures one
 * height each for body, header and footer rows, then fills pages from the output's CurrentY and
 * leaves CurrentY below what it drew. Merged cells are not stored as ranges: neighbours with equal
 * text are joined while drawing. A pointer to the font last set travels through the helpers to
 * avoid setting it again.
 */
#include "ui/controls/impresion/clsTablePrint.h"

#include "core/base/ErrorTarnex.h"

#include <algorithm>
#include <cmath>

namespace tarnex {

namespace {
constexpr long kSubindice = 9;

[[noreturn]] void fuera_de_rango() {
    throw ErrorTarnex(kSubindice, QStringLiteral("Subíndice fuera del intervalo"));
}

[[noreturn]] void valor_no_valido() {
    throw ErrorTarnex(errores::ValorNoValido, QStringLiteral("El valor de la propiedad no es válido"));
}

// Sets the output's font when the cell's is another object than the one set last. A cell
// without a font keeps the one in force.
void pon_fuente(SalidaImpresion& o, const Fuente& f, const QFont*& ultima) {
    // Fonts are compared by address, so two equal fonts held in separate objects are still set one
    // after the other.
    if (!f || f.get() == ultima) return;
    o.setFont(f);
    ultima = f.get();
}

// Writes one element, or the whole vector when i is negative. The caller must see to it that v
// holds n elements, since only i is checked against n.
template <typename T>
void fija_indice(std::vector<T>& v, qint32 i, qint32 n, const T& valor) {
    if (i >= n) fuera_de_rango();
    if (i < 0)
        std::fill(v.begin(), v.end(), valor);
    else
        v[static_cast<std::size_t>(i)] = valor;
}

// By value: an element of a vector<bool> is a proxy, and a reference to it would dangle.
template <typename T>
T lee_indice(const std::vector<T>& v, qint32 i) {
    // Reading has no wildcard: a negative index, which means all when writing, is an error here.
    if (i < 0 || static_cast<std::size_t>(i) >= v.size()) fuera_de_rango();
    return v[static_cast<std::size_t>(i)];
}
}  // namespace

clsTablePrint::clsTablePrint() {
    RedimMatrices();
}

// Gives each array the size the current counts call for and drops whatever was stored, even when a
// count is set to the value it already had. With 2 rows, 3 columns and 1 header row there are 6
// body cells and 3 header cells; widths return to 15 and merge marks to false.
void clsTablePrint::RedimMatrices() {
    const auto c = static_cast<std::size_t>(columnas_);
    const auto celdas = static_cast<std::size_t>(std::max(filas_, 0)) * c;
    textos_.assign(celdas, QString());
    fuentes_.assign(celdas, nullptr);
    imagenes_.assign(celdas, nullptr);
    alineaciones_.assign(c, 0);
    const auto cab = static_cast<std::size_t>(filas_cabecera_) * c;
    textos_cabecera_.assign(cab, QString());
    fuentes_cabecera_.assign(cab, nullptr);
    anchos_.assign(c, 15.0);
    combina_col_.assign(c, false);
    combina_col_cabecera_.assign(c, false);
    combina_fila_.assign(static_cast<std::size_t>(std::max(filas_, 0)), false);
    combina_fila_cabecera_.assign(static_cast<std::size_t>(filas_cabecera_), false);
    // The footer has one entry a column, and none at all without a footer. The footer accessors
    // report an empty array as an index out of range, and the measuring and drawing code tests for
    // it before indexing.
    if (con_pie_) {
        textos_pie_.assign(c, QString());
        fuentes_pie_.assign(c, nullptr);
    } else {
        textos_pie_.clear();
        fuentes_pie_.clear();
    }
}

void clsTablePrint::setRows(qint32 n) {
    // Zero rows are allowed: DrawTable then draws only the header and the footer. Columns and
    // header rows must be at least 1.
    if (n < 0) valor_no_valido();
    filas_ = n;
    RedimMatrices();
}

void clsTablePrint::setCols(qint32 n) {
    if (n < 1) valor_no_valido();
    columnas_ = n;
    RedimMatrices();
}

void clsTablePrint::setHeaderRows(qint32 n) {
    if (n < 1) valor_no_valido();
    filas_cabecera_ = n;
    RedimMatrices();
}

// Turns a body cell into its position in the row by row arrays, refusing negative indexes: with 4
// columns, row 2 and column 1 give 2 * 4 + 1 = 9.
std::size_t clsTablePrint::celda(qint32 row, qint32 col) const {
    if (row < 0 || col < 0 || row >= filas_ || col >= columnas_) fuera_de_rango();
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columnas_) +
           static_cast<std::size_t>(col);
}

std::size_t clsTablePrint::celda_cabecera(qint32 row, qint32 col) const {
    if (row < 0 || col < 0 || row >= filas_cabecera_ || col >= columnas_) fuera_de_rango();
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columnas_) +
           static_cast<std::size_t>(col);
}

void clsTablePrint::comprueba_columna(qint32 col) const {
    if (col >= columnas_) fuera_de_rango();
}

// Calls f(index) for the cell, or for every cell of the range a negative index names.
template <typename F>
void clsTablePrint::recorre(qint32 row, qint32 col, qint32 filas, F&& f) const {
    // Only the upper limits are checked, because a negative row or column stands for all of them.
    // With 3 rows and 4 columns, row -1 and column 2 visit positions 2, 6 and 10; with no rows,
    // row -1 visits nothing.
    if (row >= filas || col >= columnas_) fuera_de_rango();
    const qint32 f0 = row < 0 ? 0 : row, f1 = row < 0 ? filas - 1 : row;
    const qint32 c0 = col < 0 ? 0 : col, c1 = col < 0 ? columnas_ - 1 : col;
    for (qint32 r = f0; r <= f1; ++r)
        for (qint32 c = c0; c <= c1; ++c)
            f(static_cast<std::size_t>(r) * static_cast<std::size_t>(columnas_) +
              static_cast<std::size_t>(c));
}

QString clsTablePrint::TextMatrix(qint32 row, qint32 col) const {
    return textos_[celda(row, col)];
}
void clsTablePrint::setTextMatrix(qint32 row, qint32 col, const QString& texto) {
    recorre(row, col, filas_, [&](std::size_t i) { textos_[i] = texto; });
}
Fuente clsTablePrint::FontMatrix(qint32 row, qint32 col) const {
    return fuentes_[celda(row, col)];
}
void clsTablePrint::setFontMatrix(qint32 row, qint32 col, const Fuente& f) {
    // A range gets the same font object in every cell, so pon_fuente sets it once for a run of
    // them.
    recorre(row, col, filas_, [&](std::size_t i) { fuentes_[i] = f; });
}
Imagen clsTablePrint::PictureMatrix(qint32 row, qint32 col) const {
    return imagenes_[celda(row, col)];
}
void clsTablePrint::setPictureMatrix(qint32 row, qint32 col, const Imagen& p) {
    recorre(row, col, filas_, [&](std::size_t i) { imagenes_[i] = p; });
}
QString clsTablePrint::HeaderText(qint32 row, qint32 col) const {
    return textos_cabecera_[celda_cabecera(row, col)];
}
void clsTablePrint::setHeaderText(qint32 row, qint32 col, const QString& texto) {
    recorre(row, col, filas_cabecera_, [&](std::size_t i) { textos_cabecera_[i] = texto; });
}
Fuente clsTablePrint::HeaderFont(qint32 row, qint32 col) const {
    return fuentes_cabecera_[celda_cabecera(row, col)];
}
void clsTablePrint::setHeaderFont(qint32 row, qint32 col, const Fuente& f) {
    recorre(row, col, filas_cabecera_, [&](std::size_t i) { fuentes_cabecera_[i] = f; });
}

qint32 clsTablePrint::ColAlignment(qint32 col) const {
    return lee_indice(alineaciones_, col);
}
void clsTablePrint::setColAlignment(qint32 col, qint32 formato) {
    fija_indice(alineaciones_, col, columnas_, formato);
}
double clsTablePrint::ColWidth(qint32 col) const {
    return lee_indice(anchos_, col);
}
void clsTablePrint::setColWidth(qint32 col, double ancho) {
    fija_indice(anchos_, col, columnas_, ancho);
}
QString clsTablePrint::FooterText(qint32 col) const {
    return lee_indice(textos_pie_, col);
}
void clsTablePrint::setFooterText(qint32 col, const QString& texto) {
    // Without this test an index of 0 would pass the check against columnas_ and write into an
    // empty vector.
    if (textos_pie_.empty()) fuera_de_rango();
    fija_indice(textos_pie_, col, columnas_, texto);
}
Fuente clsTablePrint::FooterFont(qint32 col) const {
    return lee_indice(fuentes_pie_, col);
}
void clsTablePrint::setFooterFont(qint32 col, const Fuente& f) {
    if (fuentes_pie_.empty()) fuera_de_rango();
    fija_indice(fuentes_pie_, col, columnas_, f);
}

bool clsTablePrint::MergeRow(qint32 row) const {
    return lee_indice(combina_fila_, row);
}
void clsTablePrint::setMergeRow(qint32 row, bool b) {
    // Merge marks are set one at a time; a negative index is refused here instead of meaning all
    // rows.
    if (row < 0 || row >= filas_) fuera_de_rango();
    combina_fila_[static_cast<std::size_t>(row)] = b;
}
bool clsTablePrint::MergeHeaderRow(qint32 row) const {
    return lee_indice(combina_fila_cabecera_, row);
}
void clsTablePrint::setMergeHeaderRow(qint32 row, bool b) {
    if (row < 0 || row >= filas_cabecera_) fuera_de_rango();
    combina_fila_cabecera_[static_cast<std::size_t>(row)] = b;
}
bool clsTablePrint::MergeCol(qint32 col) const {
    return lee_indice(combina_col_, col);
}
void clsTablePrint::setMergeCol(qint32 col, bool b) {
    if (col < 0 || col >= columnas_) fuera_de_rango();
    combina_col_[static_cast<std::size_t>(col)] = b;
}
bool clsTablePrint::MergeHeaderCol(qint32 col) const {
    return lee_indice(combina_col_cabecera_, col);
}
void clsTablePrint::setMergeHeaderCol(qint32 col, bool b) {
    if (col < 0 || col >= columnas_) fuera_de_rango();
    combina_col_cabecera_[static_cast<std::size_t>(col)] = b;
}

// Finds the height shared by all rows of each kind, taken from the tallest cell. Each cell's font
// is put in force before its text is measured, so the output is left with another font and ultima
// must go on to the drawing helpers with it.
clsTablePrint::Alturas clsTablePrint::calcula_alturas(SalidaImpresion& o, const QFont*& ultima) {
    Alturas a;
    // The minimum applies to the whole row, margins included, so they are taken off here and added
    // back at the end. With a minimum of 300 and a margin of 30 the start is 240: a text 200 high
    // still gives 300, one 270 high gives 330.
    double cuerpo = RowHeightMin - 2 * margen_y_;
    double cabecera = HeaderRowHeightMin - 2 * margen_y_;
    double pie = FooterRowHeightMin - 2 * margen_y_;
    for (qint32 c = 0; c < columnas_; ++c) {
        // A body height given in AltoCuerpo makes measuring the rows pointless, so the loop runs
        // zero times; header and footer are still measured.
        for (qint32 r = 0; r < (AltoCuerpo ? 0 : filas_); ++r) {
            const std::size_t i = celda(r, c);
            pon_fuente(o, fuentes_[i], ultima);
            cuerpo = std::max(cuerpo, o.TextHeight(textos_[i]));
            // Pictures count in twips like the texts: at 15 twips a pixel, one 20 pixels high
            // needs 300.
            if (ResizeCellsToPicHeight && imagenes_[i])
                cuerpo = std::max(cuerpo, imagenes_[i]->height() * TwipsPorPixel);
        }
        for (qint32 h = 0; h < filas_cabecera_; ++h) {
            const std::size_t i = celda_cabecera(h, c);
            pon_fuente(o, fuentes_cabecera_[i], ultima);
            cabecera = std::max(cabecera, o.TextHeight(textos_cabecera_[i]));
        }
        if (con_pie_ && !textos_pie_.empty()) {
            const auto i = static_cast<std::size_t>(c);
            pon_fuente(o, fuentes_pie_[i], ultima);
            pie = std::max(pie, o.TextHeight(textos_pie_[i]));
        }
    }
    a.cuerpo = AltoCuerpo ? *AltoCuerpo : cuerpo + 2 * margen_y_;
    a.cabecera = cabecera + 2 * margen_y_;
    a.pie = pie > 0 ? pie + 2 * margen_y_ : pie;
    return a;
}

clsTablePrint::Alturas clsTablePrint::alturas(SalidaImpresion& objOutput) {
    // Starting from null makes the first cell that has a font set it, whatever the output holds.
    // The output's font is not put back afterwards.
    const QFont* ultima = nullptr;
    return calcula_alturas(objOutput, ultima);
}

// Counts the whole rows that fit on a full page between the margins, regardless of CurrentY. With
// a page of 15000, margins of 500 each, one header row of 400, a footer of 400 and rows of 300,
// 13200 / 300 gives 44. A missing bWithFooter follows the table's own setting, and a row height of
// zero or less gives 0.
qint32 clsTablePrint::CalcNumRowsPerPage(SalidaImpresion& objOutput, bool bWithHeader,
                                         std::optional<bool> bWithFooter) {
    const bool con_pie = bWithFooter.value_or(con_pie_);
    const Alturas a = alturas(objOutput);
    double disponible = objOutput.ScaleHeight() - margen_inf_ - margen_sup_;
    if (bWithHeader) disponible -= filas_cabecera_ * a.cabecera;
    if (con_pie) disponible -= a.pie;
    if (a.cuerpo <= 0) return 0;
    return static_cast<qint32>(std::floor(disponible / a.cuerpo));
}

// Adds up the widths of the columns before col, so col equal to the column count gives the table's
// right edge: a left margin of 500 and widths of 1000 and 2000 give 3500.
double clsTablePrint::x_columna(qint32 col) const {
    double x = margen_izq_;
    for (qint32 c = 0; c < col; ++c) x += anchos_[static_cast<std::size_t>(c)];
    return x;
}

// The text vertically centred in its cell, cut at the cell's edges.
void clsTablePrint::dibuja_texto(SalidaImpresion& o, QRectF rect, const QString& texto,
                                 qint32 formato) {
    if (texto.isEmpty()) return;
    // This call only measures. In a cell 300 high, a text 200 high moves the top down by 50;
    // setTop leaves the bottom edge where it was.
    const double alto = o.DrawText(rect, texto,
                                   formato_texto::CalcularRectangulo | formato_texto::SinPrefijo);
    rect.setTop(rect.top() + std::trunc((rect.height() - alto) / 2));
    o.DrawText(rect, texto, formato | formato_texto::SinPrefijo);
}

// Works in two steps for each cell: skip it when a neighbour to come continues the merge,
// otherwise walk back to where the equal texts begin. In a merged row holding A, A, B, the first A
// is skipped, the second is drawn across both columns and B stands alone.
void clsTablePrint::dibuja_cabecera(SalidaImpresion& o, double top, double alto,
                                    const QFont*& ultima) {
    o.DrawWidth = grosor_cabecera_;
    for (qint32 h = 0; h < filas_cabecera_; ++h) {
        for (qint32 c = 0; c < columnas_; ++c) {
            const QString& texto = textos_cabecera_[celda_cabecera(h, c)];
            // A span is drawn once, at its last row and column.
            if (combina_col_cabecera_[static_cast<std::size_t>(c)] && h + 1 < filas_cabecera_ &&
                textos_cabecera_[celda_cabecera(h + 1, c)] == texto)
                continue;
            if (combina_fila_cabecera_[static_cast<std::size_t>(h)] && c + 1 < columnas_ &&
                textos_cabecera_[celda_cabecera(h, c + 1)] == texto)
                continue;
            qint32 f = h, c0 = c;
            if (combina_col_cabecera_[static_cast<std::size_t>(c)])
                while (f > 0 && textos_cabecera_[celda_cabecera(f - 1, c)] == texto) --f;
            if (combina_fila_cabecera_[static_cast<std::size_t>(h)])
                while (c0 > 0 && textos_cabecera_[celda_cabecera(h, c0 - 1)] == texto) --c0;
            const double izq = x_columna(c0) + margen_x_;
            const double der = x_columna(c) + anchos_[static_cast<std::size_t>(c)] - margen_x_;
            // The rectangle starts at the first row of the span and covers all of it: rows 0 and 1
            // at 400 each give a height of 800 from top.
            const double y = top + f * alto;
            pon_fuente(o, fuentes_cabecera_[celda_cabecera(h, c)], ultima);
            // Centring applies only when the text really covers several columns; otherwise the
            // alignment of the column where the span ends is used.
            const qint32 formato = (c0 < c && CenterMergedHeader)
                                       ? formato_texto::Centro
                                       : alineaciones_[static_cast<std::size_t>(c)];
            dibuja_texto(o, QRectF(izq, y, der - izq, (h - f + 1) * alto), texto, formato);
        }
    }
}

void clsTablePrint::dibuja_cuerpo(SalidaImpresion& o, qint32 primera, qint32 ultima_fila,
                                  double top, double alto, const QFont*& ultima) {
    o.DrawWidth = grosor_;
    const double derecha = x_columna(columnas_);
    // The rules come first, one along the top of each row, so that pictures and texts are drawn
    // over them.
    for (qint32 r = primera; r <= ultima_fila; ++r) {
        const double y = top + (r - primera) * alto;
        o.Line(margen_izq_, y, derecha, y, ColorRayaTabla);
    }
    for (qint32 c = 0; c < columnas_; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        const double xc = x_columna(c);
        for (qint32 r = primera; r <= ultima_fila; ++r) {
            const std::size_t i = celda(r, c);
            const QString& texto = textos_[i];
            const bool combina_fila = combina_fila_[static_cast<std::size_t>(r)];
            // Merging down stops at the last row of this page, and the walk back below stops at
            // the first. If rows 3 to 6 hold the same text and the page ends at row 4, the text is
            // drawn across rows 3 and 4 here and again across 5 and 6 on the next page.
            if (combina_col_[ci] && r < ultima_fila && textos_[celda(r + 1, c)] == texto) continue;
            if (combina_fila && c + 1 < columnas_ && textos_[celda(r, c + 1)] == texto) continue;
            qint32 f = r, c0 = c;
            if (combina_col_[ci])
                while (f > primera && textos_[celda(f - 1, c)] == texto) --f;
            if (combina_fila)
                while (c0 > 0 && textos_[celda(r, c0 - 1)] == texto) --c0;
            const double izq = x_columna(c0) + margen_x_;
            const double der = xc + anchos_[ci] - margen_x_;
            const double y = top + (f - primera) * alto;
            const double alto_celda = (r - f + 1) * alto;
            // Font, picture and alignment come from the cell where the span ends; those of the
            // cells skipped before it are not drawn.
            pon_fuente(o, fuentes_[i], ultima);

            if (const Imagen& img = imagenes_[i]; img && !img->isNull()) {
                double w = img->width() * TwipsPorPixel;
                double h = img->height() * TwipsPorPixel;
                // Width and height are limited separately, so a picture too large for its cell
                // loses its proportions.
                w = std::min(w, anchos_[ci] - 2 * margen_x_);
                double desplaza = (alto_celda - h) / 2;
                // A negative offset means the picture is taller than the cell: 600 in a cell of
                // 450 gives -75, so the height becomes 450 and the offset 0.
                if (desplaza < 0) {
                    h = alto_celda;
                    desplaza = 0;
                }
                double x = izq;
                switch (alineaciones_[ci]) {
                    case formato_texto::Centro: x = xc + (anchos_[ci] - w) / 2; break;
                    case formato_texto::Derecha: x = xc + anchos_[ci] - margen_x_ - w; break;
                    default: break;
                }
                try {
                    o.PaintPicture(*img, x, y + desplaza, w, h);
                } catch (const std::exception&) {
                    // A picture that cannot be drawn leaves the text alone.
                }
            }
            // The text follows the picture in the same cell area, so where they overlap the text
            // lies on top.
            dibuja_texto(o, QRectF(izq, y, der - izq, alto_celda), texto, alineaciones_[ci]);
        }
    }
}

void clsTablePrint::dibuja_pie(SalidaImpresion& o, double top, double alto, const QFont*& ultima) {
    o.DrawWidth = grosor_pie_;
    if (textos_pie_.empty()) return;
    for (qint32 c = 0; c < columnas_; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        const double izq = x_columna(c) + margen_x_;
        pon_fuente(o, fuentes_pie_[ci], ultima);
        dibuja_texto(o, QRectF(izq, top, anchos_[ci] - 2 * margen_x_, alto), textos_pie_[ci],
                     alineaciones_[ci]);
    }
}

// Draws from row lRowToStart on, starting at CurrentY. The heights are measured once, before the
// first page, and hold for all pages. lStartPage matters when the header is not repeated: the
// header then appears only on a page numbered 1.
void clsTablePrint::DrawTable(SalidaImpresion& o, qint32 lRowToStart, qint32 lStartPage) {
    const Fuente entrada = o.Font();
    const QFont* ultima = entrada.get();
    const Alturas a = calcula_alturas(o, ultima);
    const double alto_cabecera = filas_cabecera_ * a.cabecera;

    qint32 pagina = lStartPage;
    // Holds the last row drawn, so it starts one before the first row wanted; each page goes on
    // from ultima_fila + 1.
    qint32 ultima_fila = lRowToStart - 1;
    bool pagina_nueva = EmpiezaEnPaginaNueva;

    // With no rows there is nothing to divide into pages: header and footer go at the current
    // position and no page is started.
    if (filas_ == 0) {
        double top = o.CurrentY;
        if (PrintHeaderOnEveryPage || pagina == 1) {
            dibuja_cabecera(o, top, a.cabecera, ultima);
            top += alto_cabecera;
        }
        if (con_pie_) {
            dibuja_pie(o, top, a.pie, ultima);
            top += a.pie;
        }
        o.CurrentY = top;
        o.setFont(entrada);
        return;
    }

    for (;;) {
        double disponible = o.ScaleHeight() - o.CurrentY - margen_inf_;
        // A fresh page always takes one row, so that a row taller than a page cannot stop the
        // drawing from ending.
        if (disponible >= a.cuerpo || pagina_nueva) {
            const bool con_cabecera = PrintHeaderOnEveryPage || pagina == 1;
            if (con_cabecera) disponible -= alto_cabecera;
            const qint32 primera = ultima_fila + 1;
            // With 2000 left, a header of 400 and rows of 300, 1600 / 300 gives 5 rows. A row
            // height of zero or less cannot be divided by, so all rows are taken at once.
            qint32 filas = a.cuerpo > 0
                               ? static_cast<qint32>(std::max(0.0, std::floor(disponible / a.cuerpo)))
                               : filas_;
            if (filas == 0 && pagina_nueva) filas = 1;
            // The sum is made in 64 bits because the row count added to the current row could
            // overflow 32, and it is then cut to the last row.
            ultima_fila = static_cast<qint32>(
                std::min<qint64>(static_cast<qint64>(ultima_fila) + filas, filas_ - 1));
            double top = o.CurrentY;
            if (con_cabecera) {
                dibuja_cabecera(o, top, a.cabecera, ultima);
                top += alto_cabecera;
            }
            dibuja_cuerpo(o, primera, ultima_fila, top, a.cuerpo, ultima);
            double y = top + (ultima_fila - primera + 1) * a.cuerpo;
            // The footer belongs to the end of the table, not to each page: it is drawn right
            // under the last row.
            if (ultima_fila >= filas_ - 1 && con_pie_) {
                dibuja_pie(o, y, a.pie, ultima);
                y += a.pie;
            }
            o.CurrentY = y;
        }
        if (ultima_fila >= filas_ - 1) break;

        bool margen_fijado = false;
        bool cancelar = false;
        // A handler takes over the page change completely, so it has to start the page itself. It
        // receives the last row drawn and answers through two flags: whether it has placed
        // CurrentY, and whether to stop.
        if (NewPage)
            NewPage(o, margen_fijado, cancelar, ultima_fila);
        else
            o.NewPage();
        if (cancelar) break;
        // CurrentY goes to the top margin unless the handler has already chosen where the table
        // continues, for instance below a heading of its own.
        if (!margen_fijado) o.CurrentY = margen_sup_;
        ++pagina;
        pagina_nueva = true;
    }
    // Finishing and cancelling both leave the loop by break, so the caller's font is put back in
    // either case.
    o.setFont(entrada);
}

}  // namespace tarnex
