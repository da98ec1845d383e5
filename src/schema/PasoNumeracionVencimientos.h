#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "NumeracionVencimientos": the table [Numeracion Vencimientos], for each dues table the last
// receipt or payment number given, so that a number is never given again once its due is deleted.
// A company of an earlier version starts from the highest number each table stores.
PasoEsquema paso_numeracion_vencimientos();

}  // namespace tarnex
