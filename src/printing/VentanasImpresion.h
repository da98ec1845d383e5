#pragma once

namespace tarnex {

// Registers the windows of printing by name ("frmFormatosDocumentos").
void registra_ventanas_impresion();

}  // namespace tarnex
