#pragma once

// Amounts at a fixed count of decimals: their rounding and their texts, for passes that round or
// write many of them.
//
// Rounding of many amounts to one count of decimals, exactly as `redondea` rounds them, with the
// power of ten taken once. Where the binary value cannot be judged otherwise than its 15
// significant digits (below 10^13 once scaled, and not within their reach of a half) the rounding
// is worked out inline in binary; any other value goes to `redondea`.

#include "core/text/Formato.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace tarnex {

namespace detalle {

inline constexpr double potencias10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// |v| × escala rounded to a whole number, a half away from zero, when the 15-digit rule cannot
// give another whole number: the scaled value below 10^13 and its fraction farther from a half
// than the 15 digits reach (6e-15 of it, taken as 1e-14). -1 when it could, or v is not finite.
inline double redondeo_binario(double v, double escala) {
    const double x = std::fabs(v) * escala;
    if (!(x < 1e13)) return -1;
    // The nearest whole number by adding and taking away 1.5 × 2^52 (exact below 2^51, in the
    // default rounding), without the two conversions' latency; x less it is exact, and the
    // fraction's distance from a half is 0.5 less its size, exactly, on either side of the half.
    constexpr double Desplaza = 6755399441055744.0;
    const double entera = (x + Desplaza) - Desplaza;
    const double resto = x - entera;
    if (!(0.5 - std::fabs(resto) > x * 1e-14)) return -1;
    return entera;
}

}  // namespace detalle

// The text `formatea(v, tipo)` writes for a real number of a kind with `decimales` decimals (every
// kind but 9, which writes two to six): grouped, every decimal written. Where the rounding is
// worked out in binary the text is written straight from the whole number of units.
QString texto_fijo(double v, int decimales);
// A whole count of units written with `decimales` of them after the comma, grouped by ".".
QString texto_unidades(std::uint64_t n, int decimales, bool negativo);
// |v| × 10^decimales rounded to a whole number as `redondea` and `texto_fijo` round it (its 15
// significant digits, a half away from zero), `decimales` 0 to 15; nothing for a value that is
// not finite or a count past 64 bits.
std::optional<std::uint64_t> unidades_redondeadas(double v, int decimales);

class RedondeoFijo {
public:
    explicit RedondeoFijo(int decimales)
        : decimales_(decimales < 0 ? 0 : decimales),
          escala_(decimales_ <= 15 ? detalle::potencias10[decimales_] : 0) {}

    int decimales() const { return decimales_; }

    double operator()(double v) const {
        if (escala_ != 0 && v != 0) {
            const double q = detalle::redondeo_binario(v, escala_);
            if (q == 0) return 0.0;
            if (q > 0) {
                // q and the power are exact, so the quotient is the nearest double to q / 10^d.
                const double r = q / escala_;
                return v < 0 ? -r : r;
            }
        }
        return redondea(v, decimales_);
    }

private:
    int decimales_;
    double escala_;
};

}  // namespace tarnex
