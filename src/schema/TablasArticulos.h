#pragma once

// What the articles window reads and writes that the base tables and the other steps lack: the
// families and offers tables, and the fields of the article record, added by the step
// "campos_articulos" to every company file.

namespace tarnex {

struct PasoEsquema;

PasoEsquema paso_campos_articulos();
// The offer fields and the discount matrix cells that the document lines read ("ofertas_descuentos").
PasoEsquema paso_ofertas_descuentos();
// Adds the tables to the base tables and the step to the chain.
void registra_tablas_articulos();

}  // namespace tarnex
