#pragma once

// One record printed with a record-card format: one job of one page on the page it is handed
// (the printer the user chose, or a PDF printer): the format's page size on this job alone, its
// three pictures, then its items in `Linea` order: fixed texts, lines, boxes and field values.
// A test print (`prueba`) shows the fields' placeholders; the company's data stay real.

#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/lienzo/Lienzo.h"

#include <QString>
#include <functional>

namespace tarnex::impresion {

// Width of a text for right alignment, centimetres; empty: the page's own measure in the item's
// font, as the PDF of the card measures it, so that paper and export agree.
using MedidaTexto = std::function<double(const QString&)>;

// Prints the record `codigo` of the format's table with the card format `formato`, as one job
// (ended here). A missing format prints nothing and shows nothing; with no printer installed
// the no-printer notice is shown once and nothing is drawn. A key that no record has still
// prints the card, its record fields empty.
ResultadoImpresion imprime_ficha(Lienzo& lienzo, qint32 formato, qint32 codigo, bool prueba,
                                 const MedidaTexto& medida = {});
// The same for a record keyed by text (an article's reference).
ResultadoImpresion imprime_ficha_articulo(Lienzo& lienzo, qint32 formato,
                                          const QString& referencia, bool prueba,
                                          const MedidaTexto& medida = {});

// The same on the program's current printer (the one the user chose).
ResultadoImpresion imprime_ficha(qint32 formato, qint32 codigo, bool prueba);
ResultadoImpresion imprime_ficha_articulo(qint32 formato, const QString& referencia, bool prueba);

}  // namespace tarnex::impresion
