#pragma once

// The annotation lines of one record of a master table, kept in [Anotaciones] under the table's
// name and the record's code, in line order: a date text of at most 20 characters and a
// description of at most 50. The annotations window and the masters' annotations tabs both read
// and write them here. Plain C++.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;

struct LineaAnotacion {
    QString fecha;          // free text, stored as typed
    QString descripcion;
    bool operator==(const LineaAnotacion&) const = default;
};

inline constexpr int LargoDescripcionAnotacion = 50;
inline constexpr int LargoFechaAnotacion = 20;

// The lines stored for the record, in their stored order whatever their numbers; none when it
// has none.
std::vector<LineaAnotacion> lee_anotaciones(BaseDatos& bd, const QString& fichero,
                                            const QString& codigo);
// Replaces the record's lines by these, numbered from 1, each text cut to its column. Runs in the
// caller's transaction.
void escribe_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo,
                         const std::vector<LineaAnotacion>& lineas);
void borra_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo);

// A description cut into lines of at most `ancho` characters: each cut after the last blank of
// the first `ancho` characters (the blank stays at the end of its line), or at `ancho` when they
// hold no blank.
QStringList parte_descripcion(const QString& texto, int ancho = LargoDescripcionAnotacion);

// The annotations window's own pieces.
namespace anotaciones {

// What the window shows of a table: its noun, key field and name field.
struct Entidad {
    QString nombre;          // "Cliente"
    QString campo_clave;     // "Codigo"
    QString campo_nombre;    // "Razon Social"
};

// The six tables whose records take annotations; nothing for any other.
std::optional<Entidad> entidad(const QString& fichero);

// Rewrites the record's lines, numbered 1 to n in the order given, in one transaction of its
// own: a text longer than its column is refused, and on any failure nothing changes and the
// error reaches the caller.
void guarda(BaseDatos& bd, const QString& fichero, const QString& codigo,
            const std::vector<LineaAnotacion>& lineas);

// Grid gestures on the lines (there is always at least one); each returns the new current line
// (0-based).
// A new empty line just below `actual`.
int inserta(std::vector<LineaAnotacion>& lineas, int actual);
// Removes `actual`; the only line is emptied instead.
int elimina(std::vector<LineaAnotacion>& lineas, int actual);

// The most characters a cell takes: 20 in the date column, 50 in the description.
int largo_maximo(int columna);

}  // namespace anotaciones
}  // namespace tarnex
