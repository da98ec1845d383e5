#pragma once

namespace tarnex {

// Registers the windows of the main window's area by name ("frmGestion", "frmInicio",
// "frmAcerca", "frmAcercaFinal", "frmAccesosDirectos", "FrmPuestoRed"). Called once at start-up.
void registra_ventanas_principal();

}  // namespace tarnex
