/*
 * Fills a clsTablePrint from a grid, or from a run of its rows, ready to be drawn. The number of
 * rows and columns is settled first, then the table is sized, and only then are cells copied by
 * moving the grid's current row and column, which stay on the last cell read. Fonts go through one
 * shared object per thread, so neighbouring cells that look alike can use the same one. Column
 * widths come last, when the sum needed for scaling is known.
 */
#include "ui/controls/impresion/mdlTPHelper.h"

#include "ui/controls/impresion/VistaRejilla.h"
#include "ui/controls/impresion/clsTablePrint.h"

#include <algorithm>
#include <vector>

namespace tarnex {

namespace {
// One per thread: a print running on a worker shares nothing with the interface's.
thread_local Fuente fuente_compartida;

// A code outside 0 to 9 keeps `actual`, the alignment the table already has for that column.
qint32 alineacion_tabla(qint32 codigo, qint32 actual) {
    if (codigo >= 0 && codigo <= 2) return formato_texto::Izquierda;
    if (codigo >= 3 && codigo <= 5) return formato_texto::Centro;
    if (codigo >= 6 && codigo <= 8) return formato_texto::Derecha;
    if (codigo == 9) return formato_texto::Izquierda;
    return actual;
}

bool misma_fuente(const QFont& a, const QFont& b) {
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.bold() == b.bold() &&
           a.italic() == b.italic() && a.underline() == b.underline() &&
           a.strikeOut() == b.strikeOut();
}
}  // namespace

// The grid's current cell must be set before the call. A change of look makes a new object instead
// of altering the old one, which earlier cells may still hold.
Fuente fuente_celda(VistaRejilla& grid) {
    const QFont f = grid.CellFont(grid.Row(), grid.Col());
    if (fuente_compartida && misma_fuente(*fuente_compartida, f)) return fuente_compartida;
    QFont nueva;
    nueva.setFamily(f.family());
    if (f.pointSizeF() > 0) nueva.setPointSizeF(f.pointSizeF());
    nueva.setBold(f.bold());
    nueva.setItalic(f.italic());
    nueva.setUnderline(f.underline());
    nueva.setStrikeOut(f.strikeOut());
    fuente_compartida = nueva_fuente(nueva);
    return fuente_compartida;
}

void volcar_rejilla_en_tabla(clsTablePrint& tabla, VistaRejilla& grid, double escala,
                             qint32 primera, qint32 filas) {
    const qint32 fijas = grid.FixedRows();
    primera = std::clamp(primera, 0, grid.Rows() - fijas);
    // With 100 rows, 1 of them fixed, `primera` 90 and `filas` 20, the run would end at 110, past
    // the 99 body rows, so 9 are taken.
    if (filas < 0 || primera + filas > grid.Rows() - fijas) filas = grid.Rows() - fijas - primera;
    qint32 columnas = grid.Cols();
    if (escala <= 0) {
        // Without fitting, the columns that fit in the printer's width; the first one always.
        const double ancho = Printer().ScaleWidth();
        // With 10000 twips of page and three columns of 4000, the third brings the sum to 12000
        // and `caben` stays at 2.
        double total = 0;
        qint32 caben = 0;
        for (qint32 j = 0; j < grid.Cols(); ++j) {
            total += grid.ColWidth(j);
            if (total > ancho && j > 0) break;
            caben = j + 1;
        }
        columnas = caben;
    }

    // The dimensions go before any cell, as setting them empties the table.
    tabla.setHasFooter(false);
    tabla.setRows(filas);
    tabla.setCols(columnas);
    tabla.setHeaderRows(fijas);
    tabla.setLineThickness(grid.GridLineWidth());
    tabla.setHeaderLineThickness(static_cast<qint16>(grid.GridLineWidth() * 2));
    tabla.RowHeightMin = grid.RowHeightMin();
    tabla.FooterRowHeightMin = grid.RowHeightMin();
    tabla.HeaderRowHeightMin = grid.RowHeightMin();
    tabla.setCellXOffset(60);
    tabla.setCellYOffset(30);
    tabla.CenterMergedHeader = false;
    tabla.ResizeCellsToPicHeight = true;
    tabla.PrintHeaderOnEveryPage = true;

    // A new object to start from, so that the setBold below cannot reach a font handed out before
    // this call.
    fuente_compartida = nueva_fuente(QFont());
    double total = 0;
    for (qint32 k = 0; k < fijas; ++k) {
        for (qint32 j = 0; j < columnas; ++j) {
            grid.setRow(k);
            grid.setCol(j);
            tabla.setHeaderFont(k, j, fuente_celda(grid));
            if (k == 0) {
                tabla.setColAlignment(j, alineacion_tabla(grid.ColAlignment(j), tabla.ColAlignment(j)));
                total += grid.ColWidth(j);
            }
            tabla.setHeaderText(k, j, grid.Text());
            tabla.HeaderFont(k, j)->setBold(true);
        }
        tabla.setMergeHeaderRow(k, grid.MergeRow(k));
    }

    // Row by row, as the grid is read in blocks of rows; the cells of a column that look alike
    // share one font object.
    std::vector<Fuente> ultimas(static_cast<std::size_t>(std::max(columnas, 0)));
    for (qint32 k = 0; k < filas; ++k) {
        // With 1 fixed row and `primera` 40, table row 0 is grid row 41.
        const qint32 fila = fijas + primera + k;
        grid.setRow(fila);
        for (qint32 j = 0; j < columnas; ++j) {
            grid.setCol(j);
            // Compared column by column: where neighbouring columns differ in look, the single
            // shared font would change at every cell.
            Fuente& ultima = ultimas[static_cast<std::size_t>(j)];
            if (!ultima || !misma_fuente(*ultima, grid.CellFont(fila, j))) ultima = fuente_celda(grid);
            tabla.setFontMatrix(k, j, ultima);
            const QImage imagen = grid.CellPicture(fila, j);
            if (!imagen.isNull()) tabla.setPictureMatrix(k, j, std::make_shared<const QImage>(imagen));
            tabla.setTextMatrix(k, j, grid.Text());
        }
        tabla.setMergeRow(k, grid.MergeRow(fila));
    }
    const double ancho_pagina = Printer().ScaleWidth();
    for (qint32 j = 0; j < columnas; ++j) {
        double ancho = grid.ColWidth(j);
        // With a scale of 9000, columns of 1000 and 2000 become 3000 and 6000. The test on `total`
        // also keeps the division away from zero.
        if (escala > 0 && total > 0)
            ancho = escala * ancho / total;
        else if (columnas == 1 && ancho > ancho_pagina)
            ancho = ancho_pagina;
        tabla.setColWidth(j, ancho);
        tabla.setMergeCol(j, grid.MergeCol(j));
        tabla.setMergeHeaderCol(j, grid.MergeCol(j));
    }
}

}  // namespace tarnex
