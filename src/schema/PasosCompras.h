#pragma once

// The step that gives purchase notes the column of the supplier's own note number (`Su Nota`),
// which the purchase window stores beside the invoices' `Su Factura`, and the purchase lines an
// index by article.

namespace tarnex {

void registra_pasos_compras();

}  // namespace tarnex
