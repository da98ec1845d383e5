#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "TraspasosEmpresaNueva": the table [Traspasos Empresa Nueva], one row for each pending
// delivery note, receipt or payment that the new year's company took from this one when it was
// made, naming that company and the number the item has there. While the copy's run lives its
// rows name its lock (`Cerrojo`, a Memo: the whole path).
PasoEsquema paso_traspasos_empresa_nueva();

// Step "TraspasosRecibidos": the table [Traspasos Recibidos], one row for each carry of pending
// items into this company (the new year's copy that made it, an import of another company's
// pending items), written in the carry's own transaction here and naming its run's lock
// (`Cerrojo`) and the company it came from (`Origen`): a run that died between the marks in the
// old company and this company's commit is told by it whether its items arrived.
PasoEsquema paso_traspasos_recibidos();

}  // namespace tarnex
