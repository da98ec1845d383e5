#pragma once

// The step that gives an older company file what the issued records keep: the version each
// stored line belongs to, and the seal and line identity of client receipts.

namespace tarnex {

void registra_pasos_registros();

}  // namespace tarnex
