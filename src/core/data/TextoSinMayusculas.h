#pragma once

// Text compared without regard to letter case for every letter, not only for ASCII as SQLite's
// own NOCASE and LIKE do ("PEÑA" equals "peña"): the collation and the LIKE function that every
// connection of the program installs.

#include <sqlite3.h>

namespace tarnex::detalle {

// The NOCASE collation: case-folded comparison; pure ASCII keeps SQLite's built-in order
// (lower-case fold, then length).
int compara_sin_mayusculas(void*, int n1, const void* a, int n2, const void* b);

// like(pattern, text[, escape]): "%" and "_" (and the escape character), every letter case-blind.
void funcion_like(sqlite3_context* ctx, int argc, sqlite3_value** args);

}  // namespace tarnex::detalle
