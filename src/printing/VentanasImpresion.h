#pragma once

namespace tarnex {

// Registers the windows of printing by name ("frmFormatosDocumentos"), the print engine the
// documents area calls, and the default document formats of the template.
void registra_ventanas_impresion();

}  // namespace tarnex
