#pragma once

#include "schema/PasoEsquema.h"

#include <QStringList>

namespace tarnex {

// Step "indice_busqueda": articles, clients and suppliers get a search index over their text
// columns, filled from the rows they hold, so that a search of the search dialog reads only the
// rows that can hold the text.
PasoEsquema paso_indice_busqueda();

// The tables that get one.
QStringList tablas_indice_busqueda();

}  // namespace tarnex
