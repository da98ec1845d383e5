#pragma once

#include "schema/PasoEsquema.h"

#include <QStringList>

namespace tarnex {

// Step "indice_busqueda": articles, clients and suppliers get a search index over their text
// columns, filled from the rows they hold, so that a search of the search dialog reads only the
// rows that can hold the text.
PasoEsquema paso_indice_busqueda();

// Step "indice_notas": the notes (Memo fields) of those tables join their search index, which is
// filled again from the rows, so that a search in the notes reads only the rows that can hold the
// text too.
PasoEsquema paso_indice_notas();

// Step "orden_busqueda": in those tables, beside each index of a single text field, an index of
// that field and the table's key (named after it by `indice_orden_busqueda`), so that a search
// that starts with a text sorts its matches by the key from the index alone.
PasoEsquema paso_orden_busqueda();

// Step "indices_inicio": beside each of those indexes of a field and the key, its start index
// (sql_indice_inicio), so that a search that starts with a text of its length reads its first
// page in key order without sorting every match.
PasoEsquema paso_indices_inicio();
QString indice_orden_busqueda(const QString& indice);

// The tables that get one.
QStringList tablas_indice_busqueda();

}  // namespace tarnex
