#pragma once

// The discount table: one row of 100 percentages, C00 to C99, the first digit the party's table
// number, the second the article's (0: the suppliers row). Field i of the window is column
// "C" + (i mod 10) + (i div 10).

#include <QString>
#include <QStringList>

namespace tarnex {

class BaseDatos;

QString campo_descuento(int indice);
// The 100 cells of the table's first row as shown (discount decimals; Null empty).
QStringList lee_tabla_descuentos(BaseDatos& bd);
// Writes the 100 texts (each read as a number, empty as 0) into the first row. 3021 without it.
void escribe_tabla_descuentos(BaseDatos& bd, const QStringList& textos);

}  // namespace tarnex
