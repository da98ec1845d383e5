#pragma once

// The label engines: one label of a label format at a row and a column of a sheet, on the
// printer's current page or into the HTML label sheet of the work folder "tmp". The caller owns
// the sheet: it keeps the row, the column and the page, starts new printer pages and ends the
// job; for HTML it passes the new-file flag with the first label and shows the sheet after the
// last one.

#include "printing/document_printer/ImpresionDocumento.h"

#include <QString>

namespace tarnex::impresion {

class Lienzo;

// Draws the label on the page the canvas is on; never starts a page or ends the job. With
// `Pagina Predeterminada` false the job gets the format's page size, which a job already
// begun keeps as it is. False when nothing was drawn: no such format, or no printer (after
// "No existe ninguna impresora instalada en este equipo."). A text is printed in its lines (a
// memo wrapped), each cut at the label's right edge; a line that would run below the label's
// bottom margin is left out, never printed over the label below.
bool imprime_etiqueta(Lienzo& lienzo, qint32 formato, const QString& clave, int fila,
                      int columna, bool prueba, const QString& talla = {},
                      const QString& color = {});

// Writes the label into the sheet "tmp/" + `nombre_etiquetas`: created anew (head included)
// with `nuevo`, else added to. `clave_registro` empty takes `clave_fichero`. Returns the sheet's
// full path, or the empty text when nothing was written (no such format, the file cannot be
// written).
QString etiqueta_html(qint32 formato, const QString& clave_fichero, int fila, int columna,
                      bool prueba, int pagina, bool nuevo, const QString& clave_registro = {},
                      const QString& talla = {}, const QString& color = {});

// What keeps the bar codes of labels of that format from printing whole and readable: one text
// for each record and bar-code item that cannot be drawn within its label or cannot be made in its
// symbology, naming the record ("El código del artículo TOR8 no se puede representar en EAN-13
// (hacen falta 12 cifras, o 13 con su dígito
// de control)."). With `prueba`, for the format's test pattern (the designer).
QStringList avisos_codigos_barras(qint32 formato, const QStringList& claves, bool prueba = false);
// The texts (fixed texts and fields) of labels of that format that run past their label's edge
// or, in lines, below its bottom, where they will be cut: one for each record and item ("El campo
// Descripcion del artículo TOR8 no cabe en la etiqueta."). With `prueba`, for the format's test
// pattern.
QStringList avisos_textos_etiqueta(qint32 formato, const QStringList& claves, bool prueba = false);
// The message that tells them: of each list the first ten, how many more, and what the labels
// will lack.
QString texto_avisos_etiquetas(const QStringList& barras, const QStringList& textos);

// The sheet's file name: after the format in a test ("formato_etiqueta3.htm"), else after the
// table and the key of the sheet's first label ("cliente27.htm").
QString nombre_etiquetas(const QString& fichero, qint32 formato, const QString& clave_fichero,
                         bool prueba);

// The label designer's samples: eight labels of the format in test mode from the sheet's first
// place, across, then down, then on a new page.
// Into the sheet "tmp/formato_etiqueta<code>.htm": its path, or the empty text when nothing
// was written.
QString hoja_prueba_etiquetas(qint32 formato);
// As one printer job, ended here.
ResultadoImpresion imprime_prueba_etiquetas(Lienzo& lienzo, qint32 formato);

}  // namespace tarnex::impresion
