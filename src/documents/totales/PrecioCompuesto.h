#pragma once

#include <QString>
#include <QVariant>

namespace tarnex {

// The sale price of a composite article marked for recalculation, from its components' prices in
// the tariff `PrecioAplicado` + 1, their quantities and discounts, then the article's variable (%)
// and fixed increments. 0 for a null code, an article that is not such a composite, or one without
// components. `opcion` changes nothing (callers pass it). Negative increments count as numbers.
double precio_compuesto(const QVariant& articulo, bool opcion = true);

}  // namespace tarnex
