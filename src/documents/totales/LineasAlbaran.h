#pragma once

// A delivery-note reference line: an invoice line whose `Articulo` is "ALBARA" (delivery-note
// pull) or "ALBARAN" (bulk invoicing) followed by the note's number stands for the whole note.
// Readers know it by its first six characters, exactly "Albara" or "ALBARA".

#include <QString>
#include <QVariant>

namespace tarnex {

// "albaran" for a reference line, else "normal".
QString tipo_linea(const QString& articulo);
// True for a reference line; false for null, the empty text and anything else.
bool es_linea_albaran(const QVariant& articulo);
// The delivery note's number; 0 when none can be read.
qint32 numero_de_linea_albaran(const QString& articulo);
// The document holds at least one reference line. A database failure shows the standard error
// message and answers with what was found until then.
bool factura_con_albaranes(const QString& tabla_lineas, qint32 numero);

}  // namespace tarnex
