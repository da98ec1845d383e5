#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "TraspasosEmpresaNueva": the table [Traspasos Empresa Nueva], one row for each pending
// delivery note, receipt or payment that the new year's company took from this one when it was
// made, naming that company and the number the item has there. While the copy's run lives its
// rows name its lock (`Cerrojo`, a Memo: the whole path).
PasoEsquema paso_traspasos_empresa_nueva();

}  // namespace tarnex
