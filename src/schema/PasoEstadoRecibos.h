#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "estado_inicial_recibos": a company whose state for new receipts and payments was never
// chosen starts them "Pendiente". A blank state left every receipt out of the pending lists and
// remittance searches, and the options window, which offers only "Pagado" and "Pendiente",
// showed it as "Pagado" and stored that at the next save. Receipts already stored are left as
// they are: a blank one may have been collected or not.
PasoEsquema paso_estado_recibos();

}  // namespace tarnex
