#pragma once

// The carrier of the headers made after the carrier was widened (periodic invoices, both
// rectifying invoices, tickets) was still Text(40): this step gives them the 250 of the others.

namespace tarnex {

void registra_paso_transportista_tardio();

}  // namespace tarnex
