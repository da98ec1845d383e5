#pragma once

// The company's four tax types: the first four records of [Tipos de Impuestos] in key order,
// with their name, tax rate and equivalence-surcharge rate as texts.

#include <QString>
#include <array>

namespace tarnex {

class BaseDatos;

struct TipoImpuestoEmpresa {
    QString nombre, iva, recargo;
    bool operator==(const TipoImpuestoEmpresa&) const = default;
};
using CuatroTipos = std::array<TipoImpuestoEmpresa, 4>;

// The four types as shown (rates as plain numbers: "5,2"). Fewer than four records, or a Null
// name or rate, is error 3021 / 94.
CuatroTipos lee_tipos(BaseDatos& bd);
// Writes the four types over the first four records (inside the caller's transaction); a rate
// that is not a number is error 13 and nothing is written.
void escribe_tipos(BaseDatos& bd, const CuatroTipos& tipos);

// The promoters percentage ("Promotores", "10" when empty).
QString valor_promotores();

}  // namespace tarnex
