#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "series_Emitidas": a header not yet issued holds no issued series (Null, never ''), the
// series and number fields take no default, and the unique index of issued numbers leaves those
// headers out. With '' and 0 as defaults every draft after the first issue repeated ('', 0).
PasoEsquema paso_series_emitidas();

}  // namespace tarnex
