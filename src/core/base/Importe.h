#pragma once

// Exact money. An `Importe` is a whole count of 10^-12 units of its currency: enough that a line's
// net after a percentage discount, and a rate's base after the prompt-payment discount, are held
// without loss, and the sum of any number of them is exact. A `Tasa` is a percentage as a whole
// count of 10^-6 of a percent. Products are worked out on the full integers and rounded once.
//
// Rounding is half away from zero on the exact value (2.675 to two decimals is 2.68, -2.675 is
// -2.68), the rule `redondea` applies to a double's decimal digits; an amount read from a double
// through `a_importe` (core/text/FormatoImporte.h) rounds as `redondea` does. Conversions to and
// from double and text belong at the edges: reading a stored column, showing a field, writing a
// file. A result that does not fit throws ErrorTarnex 6 ("Desbordamiento").

#include "core/base/ErrorTarnex.h"

#include <QtGlobal>

#include <array>
#include <compare>
#include <cstdint>

namespace tarnex {

class Tasa {
public:
    static constexpr int Decimales = 6;

    constexpr Tasa() = default;
    static constexpr Tasa de_cuenta(qint64 cuenta) { return Tasa(cuenta); }
    // `unidades` × 10^-decimales (decimales 0 to 6): de_unidades(52, 1) is 5,2 %.
    static Tasa de_unidades(qint64 unidades, int decimales);

    constexpr qint64 cuenta() const { return cuenta_; }
    constexpr bool es_cero() const { return cuenta_ == 0; }
    // The nearest double (5,2 gives the double 5.2).
    double a_doble() const;

    constexpr Tasa operator-() const { return Tasa(-cuenta_); }
    friend constexpr bool operator==(Tasa, Tasa) = default;
    friend constexpr auto operator<=>(Tasa, Tasa) = default;

private:
    constexpr explicit Tasa(qint64 c) : cuenta_(c) {}
    qint64 cuenta_ = 0;
};

class Importe {
public:
    using Entero = __int128;
    static constexpr int Decimales = 12;

    constexpr Importe() = default;
    static constexpr Importe de_cuenta(Entero cuenta) { return Importe(cuenta); }
    // `unidades` × 10^-decimales (decimales 0 to 12): de_unidades(261, 2) is 2,61.
    static Importe de_unidades(qint64 unidades, int decimales);

    constexpr Entero cuenta() const { return cuenta_; }
    constexpr bool es_cero() const { return cuenta_ == 0; }
    constexpr int signo() const { return cuenta_ > 0 ? 1 : (cuenta_ < 0 ? -1 : 0); }
    constexpr Importe abs() const { return cuenta_ < 0 ? Importe(-cuenta_) : *this; }

    // Rounded to `decimales` (0 to 12; outside, clamped), half away from zero.
    Importe redondeado(int decimales) const;
    // Rounded to `decimales`, as a whole count of 10^-decimales (2,605 at 2 gives 261).
    qint64 unidades(int decimales) const;
    // The nearest double to the exact value; for an amount of up to 15 significant digits, the
    // double whose decimal text is that amount (2,61 gives 2.61).
    double a_doble() const;

    // This × tasa / 100, rounded once to `decimales`: the amount of a percentage of this.
    Importe porcentaje(Tasa tasa, int decimales = Decimales) const;
    // This × tasa / 100 with no division by 100: this × a factor (a "1,5" factor as a Tasa of 1,5).
    Importe por(Tasa factor, int decimales = Decimales) const;
    // This as a percentage of `todo`, rounded to `decimales` (0 to 6): 20 of 1000 is 2 %. A zero
    // `todo` gives 0.
    Tasa como_porcentaje_de(Importe todo, int decimales = Tasa::Decimales) const;
    // The same as an amount, rounded once to `decimales` (0 to 12), for a rate shown at more
    // decimals than a Tasa keeps.
    Importe como_porcentaje_exacto_de(Importe todo, int decimales = Decimales) const;

    constexpr Importe operator-() const { return Importe(-cuenta_); }
    Importe& operator+=(Importe o);
    Importe& operator-=(Importe o);
    friend Importe operator+(Importe a, Importe b) { return a += b; }
    friend Importe operator-(Importe a, Importe b) { return a -= b; }
    friend constexpr bool operator==(Importe, Importe) = default;
    friend constexpr auto operator<=>(Importe a, Importe b) { return a.cuenta_ <=> b.cuenta_; }

private:
    constexpr explicit Importe(Entero c) : cuenta_(c) {}
    Entero cuenta_ = 0;
};

namespace detalle {
// n / d rounded half away from zero (d > 0): the one rounding of the money types.
Importe::Entero divide_redondeando(Importe::Entero n, Importe::Entero d);
[[noreturn]] void desbordamiento();
inline constexpr Importe::Entero LimiteImporte = static_cast<Importe::Entero>(1000000000000000000LL) *
                                                   static_cast<Importe::Entero>(1000000000000000000LL);
// 10^n as a whole count, for any n that fits.
constexpr Importe::Entero potencia_diez(int n) {
    Importe::Entero p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
// 10^0 to 10^27: every scale the money types and their text conversions move between.
inline constexpr auto potencias_diez = [] {
    std::array<Importe::Entero, 28> a{};
    for (int i = 0; i < static_cast<int>(a.size()); ++i) a[static_cast<std::size_t>(i)] = potencia_diez(i);
    return a;
}();
}  // namespace detalle

namespace detalle {
double doble_de_cuenta(Importe::Entero cuenta);
}

inline double Importe::a_doble() const {
    // Most amounts (below 2^53 units, about 9,007 of the currency) are exact doubles: one division.
    constexpr Entero Exacto = static_cast<Entero>(1) << 53;
    if (cuenta_ == 0) return 0.0;  // many of a breakdown's figures: no division
    if (cuenta_ < Exacto && cuenta_ > -Exacto) return static_cast<double>(static_cast<std::int64_t>(cuenta_)) / 1e12;
    return detalle::doble_de_cuenta(cuenta_);
}

inline Importe& Importe::operator+=(Importe o) {
    cuenta_ += o.cuenta_;
    if (cuenta_ >= detalle::LimiteImporte || cuenta_ <= -detalle::LimiteImporte) detalle::desbordamiento();
    return *this;
}

inline Importe& Importe::operator-=(Importe o) {
    cuenta_ -= o.cuenta_;
    if (cuenta_ >= detalle::LimiteImporte || cuenta_ <= -detalle::LimiteImporte) detalle::desbordamiento();
    return *this;
}

}  // namespace tarnex
