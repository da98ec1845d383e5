#pragma once

// Annotation lines of a master record in [Anotaciones]: a date text and a description of at most
// 50 characters, kept under the record's table name and code, in line order.

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

class BaseDatos;

struct LineaAnotacion {
    QString fecha;
    QString descripcion;
    bool operator==(const LineaAnotacion&) const = default;
};

inline constexpr int LargoDescripcionAnotacion = 50;
inline constexpr int LargoFechaAnotacion = 20;

// The lines stored for the record, in their stored order whatever their numbers.
std::vector<LineaAnotacion> lee_anotaciones(BaseDatos& bd, const QString& fichero,
                                            const QString& codigo);
// Replaces the record's lines by these, numbered from 1. Runs in the caller's transaction.
void escribe_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo,
                         const std::vector<LineaAnotacion>& lineas);
void borra_anotaciones(BaseDatos& bd, const QString& fichero, const QString& codigo);

// A description cut into lines of at most `ancho` characters: each cut after the last blank of
// the first `ancho` characters (the blank stays at the end of its line), or at `ancho` when they
// hold no blank.
QStringList parte_descripcion(const QString& texto, int ancho = LargoDescripcionAnotacion);

}  // namespace tarnex
