#pragma once

// The steps that give a company file what VERI*FACTU keeps in it: the sealed records of the
// AEAT's chain ([Registros VeriFactu]), which are also the queue of what is still to be declared,
// and on each issued header its tax QR and the state of its last record.

namespace tarnex {

void registra_pasos_verifactu();

}  // namespace tarnex
