#pragma once

// The article prices a purchase line updates: the last purchase price, the price of the
// supplier's slots, the average purchase price and, with `PvpAutomatico`, the nine sale prices
// from their margins. Plain functions over one line, run by every purchase writer inside its
// transaction, and the figures they are made of, for the tests and the reversal.

#include "documents/compras/LineasCompras.h"

#include <QString>
#include <optional>

namespace tarnex {

class BaseDatos;

// N: the line's price less its discount, unless "DescuentoPrecioCompra" leaves it out.
double precio_neto_compra(double precio, double descuento, const OpcionesCompra& o);

// The new average after a line of q units at N brought the stock to T, with A the stored
// average: 0 when T is 0, N when A is 0, else (r(T − q)·A + N·r(q)) / T.
double medio_tras_entrada(double a, double t, double q, double n);

// The average taken back for an article whose lines (Σq, ΣN·q) left, the stock now s:
// (a·(s + Σq) − Σneto) / s, 0 when s ≤ 0.
double medio_tras_devolucion(double a, double s, double suma_q, double suma_neto);

// Sale price of a tariff with margin `b` from the net price N and the line price P; nothing when
// the tariff keeps its price (margin 0 without "DescuentoPrecioVenta", or a commercial margin of
// 100 % or more, which has no price).
std::optional<double> pvp_desde_compra(double b, double n, double p, const OpcionesCompra& o);

// One line's update of its article (`articulo` missing: nothing). `entrada` is what the line's
// stock entry gave (nothing for an article whose stock does not move: the average stays). A line
// whose price is 0 changes no price.
void actualiza_precios_compra(BaseDatos& bd, const LineaCompra& linea, qint32 proveedor,
                              const EntradaCompra* entrada, const OpcionesCompra& o);

}  // namespace tarnex
