#pragma once

#include <QString>

namespace tarnex {

// Brings a company database made by an older version up to date by compacting it into a new file
// ("REPARADO_" + name), checking the result (its integrity, and every table with all its rows) and
// only then writing it into the live file through SQLite's backup API, the old content kept as
// "COPIA_" + name; no other program writes from the counting to the end. Leftovers of an earlier,
// interrupted run ("REPARADO_", "ORIGINAL_" + name) are cleared first. Nothing happens while the
// file is in use in this run (an open recordset, or any other holder of its connection). Shows no
// message: a failure leaves the company file as it was.
// With `SiFormatoAntiguo` a file already in the engine's current format only gets its copy, byte
// for byte: the compaction would change nothing of its format.
enum class Compactacion { Siempre, SiFormatoAntiguo };
void convierte_base_datos(const QString& fichero, Compactacion modo = Compactacion::Siempre);

// Whether the file is an SQLite database in the engine's current file format (schema format 4,
// what the engine writes and what a compaction leaves).
bool en_formato_actual(const QString& ruta);

}  // namespace tarnex
