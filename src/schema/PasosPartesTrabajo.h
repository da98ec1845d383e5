#pragma once

// The steps that give the work reports the job type and the price per hour with its currency,
// which the totals, the computed fields and the print engines read, and their number under the
// name the documents look it up by (`Numero Parte`).

namespace tarnex {

void registra_pasos_partes_trabajo();

}  // namespace tarnex
