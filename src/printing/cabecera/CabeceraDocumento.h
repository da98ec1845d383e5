#pragma once

// The header band of a document format, on a page of the printer engines and as HTML blocks.
// Both read the same items in the same order and take their texts from the same catalogue.

#include "printing/valores/CamposCabecera.h"
#include "printing/lienzo/Lienzo.h"

#include <QImage>
#include <QStringList>

namespace tarnex::impresion {

// Draws the header band of the document's format on the current page: pictures 1 to 3, then
// every header item in its order. Leaves the position, font and colour of the last item.
void imprime_cabecera_documento(Lienzo& lienzo, ContextoDocumento& ctx);

// Appends the header band as HTML blocks: picture 1, then every header item.
void cabecera_documento_html(QStringList& lineas, ContextoDocumento& ctx);

// A picture of a format: the stored path (relative to the program folder when it is not
// absolute) read as a regular image file under the size limit; a null image otherwise.
QString ruta_imagen(const QString& guardada);
QImage carga_imagen(const QString& guardada);

// The width of a text in the font of an item, in centimetres, as the printer prints it.
double ancho_en_fuente(const QString& texto, const FuenteLienzo& fuente);
// The height of one line in that font, in centimetres, as the printer prints it.
double alto_en_fuente(const FuenteLienzo& fuente);
// The font of an item.
FuenteLienzo fuente_elemento(const formatos::ElementoFormato& e, const FuenteLienzo& previa);

}  // namespace tarnex::impresion
