#pragma once

// The step that gives the work reports the job type and the price per hour with its currency,
// which the totals, the computed fields and the print engines read.

namespace tarnex {

void registra_pasos_partes_trabajo();

}  // namespace tarnex
