#pragma once

#include "schema/PasoEsquema.h"

#include <QString>
#include <functional>

namespace tarnex {

// Step "serie_Rectificativas": rectifying sales invoices get an issued series of their own. The
// series master marks it (`Rectificativas`), and a company without one gains the row "R" + the
// year's two digits (another code when that one is taken) as a series of "Facturas de Venta", the
// kind whose series rectifying invoices are issued in. A series marked already is kept.
PasoEsquema paso_serie_rectificativas();

// The code the step gives the series: the first of "R", "RE" and "FR" followed by the two digits
// of `anio` that `libre` accepts; empty when none is.
QString codigo_serie_rectificativas(int anio, const std::function<bool(const QString&)>& libre);

}  // namespace tarnex
