#pragma once

// The step that gives the six dues tables every column the receipts and payments window shows:
// the bank's country on all of them, the accounting mark and the account on the note tables, and
// what the agent and employee payments lacked.

namespace tarnex {

void registra_pasos_vencimientos();

}  // namespace tarnex
