#pragma once

// The step that indexes the rectifying invoices by the invoice they credit (`facOriginal`), so
// that what still counts of an invoice is read through an index at any size.

namespace tarnex {

void registra_paso_abonos_facturas();

}  // namespace tarnex
