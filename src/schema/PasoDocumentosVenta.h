#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "documentos_venta_64": `Documento` of every document header is 64 characters wide (a mark
// such as "En Facturas Rectificativas de Venta nº 2400008" did not fit in 40), and the headers
// and lines of budgets, pro-forma invoices, customer orders and delivery notes hold every column
// their window stores.
PasoEsquema paso_documentos_venta();

}  // namespace tarnex
