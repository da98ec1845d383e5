#pragma once

// The options a company file keeps for itself, read into a program state: what opening the
// company reads, and what a write to a company that is not the open one reads of that company.

#include <QVariant>

#include <cmath>
#include <limits>

namespace tarnex {

class BaseDatos;
class Recordset;
struct EstadoPrograma;

// A stored or typed option as a number; Null and text that is not a number are errors, as a value
// that a number was expected from.
double numero_opcion(const QVariant& v);
// A whole number of type T, rounded half to even as the old conversions did; out of T's range is
// an overflow error.
[[noreturn]] void desborda_opcion();
template <typename T>
T entero_opcion(const QVariant& v) {
    const double d = std::nearbyint(numero_opcion(v));
    if (!std::isfinite(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
        desborda_opcion();
    return static_cast<T>(d);
}

// The flags, cash boxes, receipts' first state and decimals of the [Datos Empresa] record `rs`
// of `bd`. `buscar_numero_serie`: a company not yet upgraded may lack "Preguntar Numero Serie".
void lee_opciones_registro(Recordset& rs, bool buscar_numero_serie, BaseDatos& bd, EstadoPrograma& e);

// The shared tax rates from [Tipos de Impuestos]: the first four tax types in key order fill
// slots 3, 2, 1 and 4 of TiposIVA and TiposRE; a company with fewer types leaves the missing slots
// at 0. Slot 0 is always 0. A failing read leaves the slots not reached yet as they were.
void lee_tipos_impuestos(BaseDatos& bd, EstadoPrograma& e);

// Everything of the above that `bd` keeps, and its main currency, into `e`. A file without a
// [Datos Empresa] record leaves `e` as it was.
void lee_opciones_fichero(BaseDatos& bd, EstadoPrograma& e);

}  // namespace tarnex
