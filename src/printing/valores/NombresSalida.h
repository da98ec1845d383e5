#pragma once

// Names of the files that the print engines write (PDF in "tmp", HTML renderings) and that the
// print selection finds again: the writer and the reader call the same routine with the same
// kind and number, so the name only has to come out the same both times. Bare names, no folder.

#include <QString>
#include <QVariant>

namespace tarnex::impresion {

// The kind up to its first blank, lower-cased, without its last letter (two for "albaranes"):
// "Facturas de Venta" gives "factura", "Formato_Documento_" "formato_documento". An empty or
// blank-led kind gives the empty stem.
QString raiz_nombre_salida(const QString& tipo);

// The PDF of a document or a record with a numeric code. A sales invoice that was issued is
// named by its issued series and number ("factura_F24-15.pdf"); one that was not, or that does
// not exist, is a draft ("factura_Borrador_12.pdf").
QString nombre_pdf_documento(const QString& tipo, const QString& numero);
// The PDF of a record whose code is a text ("articuloAB-127.pdf").
QString nombre_pdf_listado(const QString& tipo, const QString& codigo);
// An HTML rendering: the stem and the value's display text without "/", "\" and ":".
QString nombre_htm(const QString& tipo, const QVariant& valor);

}  // namespace tarnex::impresion
