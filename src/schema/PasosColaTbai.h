#pragma once

// The step that gives a company file what durable TicketBAI sending keeps in it: the queue of
// signed messages, the kind, date and state of each attempt in the history, the state and the
// agency's codes on each issued header, and the Bizkaia LROE batches.

namespace tarnex {

void registra_pasos_cola_tbai();

}  // namespace tarnex
