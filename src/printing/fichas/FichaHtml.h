#pragma once

// Record cards as HTML: one file in the program folder, one page per record, each page one
// format height below the one before. The first page of a run writes the file anew with its
// head; every later page is added at its end without touching the pages before it. The values
// are the printer card's, so the preview shows what the paper will.

#include "printing/fichas/ImpresionFicha.h"

#include <QString>

namespace tarnex::impresion {

// Writes the card of the record `codigo` (0: `codigo_inicial`) as page `pagina` of the run named
// after `codigo_inicial`; with `prueba` the format alone, with placeholders, into the designer's
// preview file. True when the page is on disk; false for a missing format or a file that could
// not be written (nothing is written then).
// Right-aligned texts are measured as on paper.
bool ficha_html(qint32 formato, qint32 codigo_inicial, bool prueba, qint32 pagina, qint32 codigo,
                const MedidaTexto& medida = {});
// The same for articles, keyed by their reference; an empty `codigo` stands for `codigo_inicial`.
bool ficha_articulo_html(qint32 formato, const QString& codigo_inicial, bool prueba,
                         qint32 pagina, const QString& codigo,
                         const MedidaTexto& medida = {});

// The full path of the file that a run of that table named after that code writes, and of the
// designer's preview of a format.
QString ruta_ficha_html(const QString& tabla, const QString& codigo);
QString ruta_prueba_ficha_html(qint32 formato);

// The designer's "Vista Previa": the format with placeholders, shown in the preview window. A
// missing format or a file that could not be written shows nothing.
bool vista_previa_ficha(qint32 formato);

}  // namespace tarnex::impresion
