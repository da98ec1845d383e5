#pragma once

// The composition of a composite article as the editor shows it: reference, description, cost,
// quantity, price and discount of each line, and the totals computed in single precision.

#include <QString>
#include <array>
#include <vector>

namespace tarnex {

class BaseDatos;

using LineaComposicion = std::array<QString, 6>;

// A column's text for a value: cost and price with the main currency's decimals, quantity with
// the quantity decimals, discount with the discount decimals.
QString texto_columna_composicion(int columna, double valor);

// The stored lines of the article in `Linea` order, with each component's average cost.
std::vector<LineaComposicion> lee_composicion(BaseDatos& bd, const QString& articulo);
// The line of a component typed in: its description, cost, quantity 1 when `cantidad` is empty,
// and its first price.
LineaComposicion linea_de_articulo(const QString& referencia, const QString& cantidad);

struct TotalesComposicionTextos {
    std::vector<QString> importes;   // one per line
    QString cantidades, coste, total, otra_moneda;
};
TotalesComposicionTextos totales_composicion(const std::vector<LineaComposicion>& lineas);

// Replaces the article's stored lines by those with a reference or a description, numbered 1 to
// n (inside the caller's transaction).
void escribe_composicion(BaseDatos& bd, const QString& articulo,
                         const std::vector<LineaComposicion>& lineas);

}  // namespace tarnex
