#pragma once

// The steps: one gives a company file what durable TicketBAI sending keeps in it: the queue of
// signed messages, the kind, date and state of each attempt in the history, the state and the
// agency's codes on each issued header, and the Bizkaia LROE batches; then the step that widens
// the stored signature and QR to hold them whole and gives tickets those columns.

namespace tarnex {

void registra_pasos_cola_tbai();

}  // namespace tarnex
