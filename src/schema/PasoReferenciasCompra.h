#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "referencias_compra": supplier orders keep the supplier's own order number (`Su Pedido`)
// and purchase delivery notes the supplier's own note number (`Su Albaran`), Text(25), beside the
// older `Su Factura` that their headers were made with.
PasoEsquema paso_referencias_compra();

}  // namespace tarnex
