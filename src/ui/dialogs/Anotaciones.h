#pragma once

// The annotation lines of one record of a master table, kept in [Anotaciones] under the table's
// name and the record's code, and the grid gestures of the editor. Plain C++.

#include <QString>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

namespace anotaciones {

struct Linea {
    QString fecha;          // free text, stored as typed
    QString descripcion;
    bool operator==(const Linea&) const = default;
};

// What the editor shows of a table: its noun, key field and name field.
struct Entidad {
    QString nombre;          // "Cliente"
    QString campo_clave;     // "Codigo"
    QString campo_nombre;    // "Razon Social"
};

// The six tables whose records take annotations; nothing for any other.
std::optional<Entidad> entidad(const QString& fichero);

// The record's lines in their stored order (`Linea`), whatever the numbers; none when it has none.
std::vector<Linea> lee(BaseDatos& bd, const QString& fichero, const QString& codigo);

// Rewrites the record's lines, numbered 1 to n in the order given, in one transaction: on any
// failure nothing changes and the error reaches the caller.
void guarda(BaseDatos& bd, const QString& fichero, const QString& codigo,
            const std::vector<Linea>& lineas);

// Grid gestures on the lines (there is always at least one); each returns the new current line
// (0-based).
// A new empty line just below `actual`.
int inserta(std::vector<Linea>& lineas, int actual);
// Removes `actual`; the only line is emptied instead.
int elimina(std::vector<Linea>& lineas, int actual);

// The most characters a cell takes: 20 in the date column, 50 in the description.
int largo_maximo(int columna);

}  // namespace anotaciones
}  // namespace tarnex
