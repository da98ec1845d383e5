#pragma once

// The fields of the supplier record that the base tables and the other steps lack (type, client
// code, commercial, bank, shipping and various), added by the step "campos_proveedores" to every
// company file.

namespace tarnex {

struct PasoEsquema;

PasoEsquema paso_campos_proveedores();
// Adds the step to the chain.
void registra_tablas_proveedores();

}  // namespace tarnex
