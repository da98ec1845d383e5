#pragma once

#include <QString>

namespace tarnex {

// Composite articles are sold as one line but made of component articles ([Articulos Compuestos]).

// Warns, with one message per component, when putting `cantidad` units of the composite `articulo`
// on a sales line would leave a component's stock below its minimum. Changes nothing. Errors
// (ErrorTarnex) reach the calling window's command.
void AvisoStockCompuesto(const QString& articulo, double cantidad);

// The print format `formato` prints the components below the line of `articulo`: the format has
// "Detalle Compuesto" set and the article is composite. False when either does not exist.
bool ImprimirDetalleCompuesto(const QString& articulo, qint32 formato);

}  // namespace tarnex
