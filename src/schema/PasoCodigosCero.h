#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "codigos_cero": works, sales agents and zones get a row with code 0, which is what an
// empty code field stores. Documents, receipts and clients that name none then show a name
// instead of the missing-code marker, and leaving such a field no longer offers to create
// code 0. Lists filled with `CargarCombo` leave code 0 out, so they do not change.
PasoEsquema paso_codigos_cero();

// The name of those rows.
inline QString nombre_codigo_cero() { return QStringLiteral("[Sin Seleccionar]"); }

}  // namespace tarnex
