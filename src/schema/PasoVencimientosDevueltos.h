#pragma once

// The step that lets what a credit or a cancellation changed of an invoice's dues be given back
// as it was, and only where it still reads as they left it: a settled due keeps the amount and
// the payment day the settlement wrote ([Vencimientos Saldados]), and the dues a cancellation took
// away are kept whole ([Vencimientos Anulados]) until the agency took the cancellation, so that a
// cancellation the agency refuses brings them back.

namespace tarnex {

void registra_paso_vencimientos_devueltos();

}  // namespace tarnex
