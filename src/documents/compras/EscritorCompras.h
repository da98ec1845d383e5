#pragma once

// The purchase family under the document service: the writer that stores supplier orders,
// purchase delivery notes, invoices, notes and rectifying invoices from the typed model.

#include "documents/servicio/ServicioDocumentos.h"

namespace tarnex {

// The purchase kinds' writer, handed to the document service.
const EscritorDocumentos& escritor_compras();

}  // namespace tarnex
