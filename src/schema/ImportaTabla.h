#pragma once

#include <QString>

namespace tarnex {

// Copies every row of `tabla` from the database file `origen` into the table of the same name of
// `destino`: a row whose key the destination lacks is added, one whose key it has is overwritten
// column by column (columns named alike, letter case included; the others keep their value, or
// their default on a new row). Nothing of the destination is deleted but the dependent rows of a
// copied row: a print format brings exactly its source items, an article its components, special
// prices, bar codes and serial numbers, copied by column name. "Tabla Descuentos" has no key:
// the source's first row is written over the destination's first row.
//
// The whole import is one transaction of the destination: a failure undoes it, shows the
// standard error message and returns false. The source is only read.
bool importa_tabla(const QString& origen, const QString& destino, const QString& tabla);

}  // namespace tarnex
