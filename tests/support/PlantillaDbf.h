#pragma once

#include <QString>
#include <tuple>
#include <vector>

namespace tarnex::pruebas {

// An empty dBASE table as the accounting program ships it: each column's name, type, width and
// decimals. False when the file cannot be written.
bool escribe_plantilla_dbf(const QString& fichero,
                           const std::vector<std::tuple<const char*, char, int, int>>& columnas);

}  // namespace tarnex::pruebas
