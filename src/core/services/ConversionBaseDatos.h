#pragma once

#include <QString>

namespace tarnex {

// Brings a company database made by an older version up to date by compacting it into a new file
// ("REPARADO_" + name), checking the result (its integrity, and every table with all its rows) and
// only then putting it in place of the old file, which is kept as "COPIA_" + name. While the swap
// runs the old file is called "ORIGINAL_" + name. Leftovers of an earlier, interrupted run are
// cleared first. Nothing happens while the file is in use in this run (an open recordset, or any
// other holder of its connection). Shows no message: a failure leaves the company file as it was.
void convierte_base_datos(const QString& fichero);

}  // namespace tarnex
