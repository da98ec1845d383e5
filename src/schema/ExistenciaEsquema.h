#pragma once

#include <QString>

namespace tarnex {

// Whether the company file (FicheroEmpresa when `fichero` is empty) has a table of that name, or
// the table a field of that name; names compare without regard to letter case, as the engine
// does. Any failure (no file, no table) answers false.
bool ExisteTabla(const QString& tabla, const QString& fichero = {});
bool ExisteCampo(const QString& tabla, const QString& campo, const QString& fichero = {});

}  // namespace tarnex
