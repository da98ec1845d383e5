#pragma once

#include <QString>

namespace tarnex {

class BaseDatos;

// A purchase order or delivery-note line records the document's supplier among the article's
// three usual suppliers (`Proveedor 1` to `Proveedor 3`): into the first slot holding 0, unless
// one slot holds it already. A Null slot counts as taken. Nothing happens for an empty or
// non-numeric supplier text (a whole number is needed), a supplier 0, an article that does not
// exist, or three taken slots. One transaction, or a savepoint of the caller's; the slot is
// written only while it still holds 0, so two copies recording at once keep both suppliers.
// Failures reach the caller as ErrorTarnex.
void actualiza_proveedores_articulo(BaseDatos& bd, const QString& articulo,
                                    const QString& proveedor);

}  // namespace tarnex
