#pragma once

// The edges of exact money (core/base/Importe.h): amounts read from doubles and text, and their
// display and file texts.

#include "core/base/Importe.h"
#include "core/text/Redondeo.h"

#include <cstdint>

#include <QString>
#include <QStringView>
#include <optional>

namespace tarnex {

// `v` rounded exactly as `redondea(v, decimales)` rounds it (its 15 significant digits, a half away
// from zero), as an exact amount; `decimales` 0 to 12. A value that is not finite, or of 10^15 or
// more, throws ErrorTarnex 6 ("Desbordamiento").
Importe a_importe(double v, int decimales = Importe::Decimales);

namespace detalle {
inline constexpr std::int64_t potencias_enteras[13] = {1LL,          10LL,          100LL,          1000LL,
                                                       10000LL,      100000LL,      1000000LL,      10000000LL,
                                                       100000000LL,  1000000000LL,  10000000000LL,  100000000000LL,
                                                       1000000000000LL};
}  // namespace detalle

// The same for the amounts of every line: worked out inline where the binary value cannot be
// judged otherwise than its 15 digits, else as a_importe.
inline Importe a_importe_rapido(double v, int decimales) {
    if (decimales >= 0 && decimales <= Importe::Decimales) {
        const double q = detalle::redondeo_binario(v, detalle::potencias10[decimales]);
        if (q >= 0) {
            const auto n = static_cast<std::int64_t>(q);
            return Importe::de_cuenta(static_cast<Importe::Entero>(v < 0 ? -n : n) *
                                      detalle::potencias_enteras[Importe::Decimales - decimales]);
        }
    }
    return a_importe(v, decimales);
}
// A percentage the same way, at most six decimals (5.2 gives 5,2 %).
Tasa a_tasa(double v, int decimales = Tasa::Decimales);

// Display text of the amount with the decimals of format kind `tipo`, as `formatea` writes a
// number of that kind ("1.234,56").
QString formatea(const Importe& v, int tipo);
// The amount rounded to `decimales` for a file: no grouping, every decimal written, at least one
// digit before the separator ("1234.50", "-0.35", "0.00"); `separador` "." or ",".
QString texto_decimal(const Importe& v, int decimales, QChar separador = QLatin1Char('.'));
// An amount in the program's number format ("1.234,56", "-3,1"), as `lee_numero` reads it, or
// nothing when the text is no number (the empty text included).
std::optional<Importe> lee_importe(QStringView texto);

}  // namespace tarnex
