#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "indices_contadores": every counter field of a company file gets the index that lets a new
// row find its number without reading the whole table (files made before counters had one).
PasoEsquema paso_indices_contadores();

}  // namespace tarnex
