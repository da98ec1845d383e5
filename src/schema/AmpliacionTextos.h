#pragma once

// Widening of text fields by the upgrade steps: one rebuild of the table in the step's
// transaction, every row, index and field place kept.

#include "core/data/BaseDatos.h"

#include <QString>
#include <vector>

namespace tarnex::esquema {

struct Ampliacion {
    QString campo;
    int ancho = 0;
    // The widened field reads "" by default (false: it keeps the default it had).
    bool predeterminado_vacio = true;
};

// Makes each field a text of at least its width. A field already that wide (or a Memo) keeps
// its definition: nothing is ever narrowed, which would fail on one long value at every
// opening. A field the table lacks fails (3265) and changes nothing. Returns whether the table
// was rebuilt.
bool amplia_textos(BaseDatos& bd, const QString& tabla, const std::vector<Ampliacion>& campos);

// Whether the field is a text of at least `ancho` (or a Memo).
bool tiene_ancho(BaseDatos& bd, const QString& tabla, const QString& campo, int ancho);

}  // namespace tarnex::esquema
