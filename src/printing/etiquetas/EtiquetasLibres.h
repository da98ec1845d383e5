#pragma once

// Free labels: up to four typed lines on a sheet laid out by the user's label settings
// (section "Etiquetas", millimetres; a setting that reads as 0 takes its default).

#include <QStringList>

namespace tarnex::impresion {

class Lienzo;

// Labels across and down the sheet: the usable length over the label's, rounded down with 1e-4
// of slack so an exact fit counts in full. Labels wider than the sheet give 0, margins wider
// than the sheet a negative count.
qint16 columnas_etiquetas_libres();
qint16 filas_etiquetas_libres();

// Draws one label at a row and a column (from 1) on the canvas's current page, in the settings'
// font. A line prints only when it ends above the label's bottom margin, and is cut where it
// would pass the label's right margin.
void imprime_etiqueta_libre(Lienzo& lienzo, const QStringList& lineas, int fila, int columna);
// The typed lines that will be cut so or left out, one text each ("La línea 2 no cabe en la
// etiqueta."), told before the print.
QStringList avisos_etiquetas_libres(const QStringList& lineas);

// `copias` labels from that start, across, down, then on a new sheet started only for a label
// that goes on it, and the job ended. Nothing is drawn and no job starts for fewer than one
// copy. The pages printed (0 for none); ErrorImpresion when the printer did not take the job.
int imprime_etiquetas_libres(Lienzo& lienzo, const QStringList& lineas, int copias, int fila,
                             int columna);

}  // namespace tarnex::impresion
