#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "indice_ControlPersonal": the time clock finds an employee's latest event by its code
// without reading every event of every employee.
PasoEsquema paso_indice_control_personal();

}  // namespace tarnex
