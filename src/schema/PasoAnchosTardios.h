#pragma once

// Widths the later documents need: the carrier of the headers made after the carrier was widened
// (periodic invoices, both rectifying invoices, tickets) was still Text(40), and a supplier
// payment's description, Text(50), could not hold "Pago su Facturas Rectificativas de Compra nº "
// with the supplier's own number. One step gives them 250 and 100; another gives the invoice
// history's line fields the widths of the invoice lines they copy.

namespace tarnex {

void registra_paso_anchos_tardios();

}  // namespace tarnex
