#pragma once

// A document, or a format without a document (test mode), rendered as one HTML file in "tmp":
// blocks placed absolutely in centimetres on one long page, the header band once, a row per
// detail line (wrapped descriptions, delivery-note groups, the two passes of a service report)
// and the footer band below the last row that runs into it. The texts come from the field-value
// layer that the printer uses, so the preview shows what the paper will.

#include <QString>
#include <QStringList>
#include <optional>

namespace tarnex::impresion {

// The file of a rendering: "tmp/" + `nombre_htm` of the format's kind and the number, or of
// "Formato_Documento_" and the format code in test mode. Empty when the format is missing.
QString ruta_documento_html(qint32 formato, qint32 numero, bool prueba);

// The lines of a rendering, without writing any file (with or without the file's head); nothing
// when there is no format of that code. A document whose totals cannot be computed throws
// ErrorTarnex with the reason.
std::optional<QStringList> lineas_documento_html(qint32 formato, qint32 numero, bool prueba,
                                                 bool cabeza = true);

// Renders into the file of `ruta_documento_html`. `modo` 1 writes a new file with its head; any
// other value adds the rendering to the end of the existing file, without a head. The file is
// written under a temporary name and renamed into place. True when it was written; false for a
// missing format or a file that could not be written, and then no older file of that name is
// left for a preview to show.
bool documento_html(qint32 formato, qint32 numero, bool prueba, qint32 modo = 1);

// Shows an HTML file in the preview window "frmNavegador", modally, with that caption; a page
// `ancho_pagina` cm wide (when known) opens fitted to that width.
void muestra_navegador(const QString& titulo, const QString& ruta, double ancho_pagina = 0);

// The designer's preview: the format in test mode, shown as "Vista Previa". A missing format or
// a file that could not be written is told in a message, and nothing is shown.
bool vista_previa_formato(qint32 formato);

}  // namespace tarnex::impresion
