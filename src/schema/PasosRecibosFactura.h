#pragma once

// The step that ties each client receipt to its invoice and to its place in the invoice's
// payment plan, as the invoice windows read the receipts of one invoice.

namespace tarnex {

void registra_pasos_recibos_factura();

}  // namespace tarnex
