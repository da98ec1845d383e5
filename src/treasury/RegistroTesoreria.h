#pragma once

namespace tarnex {

// Registers the treasury windows by name: receipts and payments, a receipt's bank account and
// the direct-debit emission.
void registra_tesoreria();

}  // namespace tarnex
