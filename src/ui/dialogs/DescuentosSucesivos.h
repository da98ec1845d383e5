#pragma once

// Successive discounts: up to five percentages, each applied to what the previous one left, and
// the one percentage with the same effect. Every amount is rounded to the main currency's
// decimals before the next discount applies, as the window shows it.

#include <QString>
#include <array>
#include <optional>

namespace tarnex::descuentos {

struct Importes {
    QString suma;                   // gross less line discounts
    std::array<QString, 5> tras;    // what is left after each discount
};

// The amounts shown for the gross and line-discount texts and the five discount fields (empty or
// not a number counts as 0).
Importes calcula(const QString& bruto, const QString& lineales,
                 const std::array<QString, 5>& descuentos);

// The text a discount field shows once left: the percentage with the discount decimals; the empty
// text stays empty.
QString normaliza_descuento(const QString& texto);

// The equivalent percentage of a sum and the amount left after the fifth discount, in the main
// currency's format; nothing when the sum is 0 (it has no equivalent percentage).
std::optional<QString> equivalente(const Importes& importes);

}  // namespace tarnex::descuentos
