#pragma once

// The steps that give an older company file what the issued records keep: the version each
// stored line belongs to, the seal and line identity of client receipts, and the seals of the
// receipts it holds already.

namespace tarnex {

void registra_pasos_registros();

}  // namespace tarnex
