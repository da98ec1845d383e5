#pragma once

#include <QString>

namespace tarnex {

class BaseDatos;

// Brings the line table "Lineas " + `tipo` of the company file to the current widths: [Articulo]
// text of 25 and [Descripcion] text of 60, both with the empty text as default. An [Articulo]
// already 25 or wider means the table is done and it is left alone, and a field already wider
// than its target is never narrowed. Every value, index and field place is kept: the change is
// one table rebuild that lands whole or not at all. Nothing is shown; a missing table, company
// file or a failure leaves everything as it was. Returns whether the table has the widths now.
bool ampliar_campos_lineas(const QString& tipo);
// The same on a database already open (an upgrade step's, inside its transaction).
bool ampliar_campos_lineas(BaseDatos& bd, const QString& tipo);

}  // namespace tarnex
