#pragma once

#include "core/widgets/Impresora.h"

namespace tarnex {

class clsTablePrint;
class VistaRejilla;

// Copies a grid into a print table: the fixed rows become the header rows (bold), the others the
// body rows, with texts, fonts, pictures, alignments, widths and merges. A width scale above zero
// fits every column into that many twips; otherwise the grid's widths are kept, and the columns
// that do not fit in the printer's width are left out (the first one is always taken, cut to the
// page).
// `primera` and `filas` take only that run of body rows (0 is the first row below the fixed ones;
// -1 rows: to the end), for a long grid drawn a page at a time.
void volcar_rejilla_en_tabla(clsTablePrint& tabla, VistaRejilla& grid, double escala,
                             qint32 primera = 0, qint32 filas = -1);

// The font of the grid's current cell, as a shared object: the same object as last time while
// the look does not change.
Fuente fuente_celda(VistaRejilla& grid);

}  // namespace tarnex
