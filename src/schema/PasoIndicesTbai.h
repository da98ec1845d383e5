#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "indices_Tbai": the TicketBAI sender takes its next message by its state, and a document's
// history is read by its number, without reading every message ever sent (accepted ones stay).
PasoEsquema paso_indices_tbai();

}  // namespace tarnex
