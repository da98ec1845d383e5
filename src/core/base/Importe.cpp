#include "core/base/Importe.h"

#include <optional>

namespace tarnex {

namespace {

using Entero = Importe::Entero;

using detalle::potencias_diez;

int acota(int decimales, int maximo) {
    return decimales < 0 ? 0 : (decimales > maximo ? maximo : decimales);
}

Entero multiplica(Entero a, Entero b) {
    Entero r;
    if (__builtin_mul_overflow(a, b, &r) || r >= detalle::LimiteImporte * 100 || r <= -detalle::LimiteImporte * 100)
        detalle::desbordamiento();
    return r;
}

constexpr double potencias_dobles[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A whole count of 10^-decimales as a double: with the trailing zeros dropped, a count below 2^53
// and its power are exact doubles, so their quotient is the nearest double to the value.
double doble_de(Entero cuenta, int decimales) {
    if (cuenta == 0) return 0.0;
    if (cuenta < static_cast<Entero>(INT64_MAX) && cuenta > static_cast<Entero>(INT64_MIN)) {
        const std::int64_t c = static_cast<std::int64_t>(cuenta);
        // Below 2^53 the count is an exact double already: the quotient is the same nearest double
        // as with its trailing zeros dropped. Above, dropping the fewest zeros that bring it below
        // 2^53 (at most four in 64 bits) gives that double too, when it has them.
        constexpr std::uint64_t Exacto = 1ULL << 53;
        const std::uint64_t a = c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
        if (a < Exacto) return static_cast<double>(c) / potencias_dobles[decimales];
        const auto sin_ceros = [&](std::int64_t p, int k) -> std::optional<double> {
            if (k > decimales || c % p != 0) return std::nullopt;
            return static_cast<double>(c / p) / potencias_dobles[decimales - k];
        };
        std::optional<double> r;
        if (a < Exacto * 10)
            r = sin_ceros(10, 1);
        else if (a < Exacto * 100)
            r = sin_ceros(100, 2);
        else if (a < Exacto * 1000)
            r = sin_ceros(1000, 3);
        else
            r = sin_ceros(10000, 4);
        if (r) return *r;
        // Otherwise 64-bit steps, the fewest decimals tried first.
        static constexpr std::int64_t p64[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL,
                                               10000000LL, 100000000LL, 1000000000LL, 10000000000LL,
                                               100000000000LL, 1000000000000LL};
        for (int d = 0; d < decimales; ++d) {
            const std::int64_t p = p64[decimales - d];
            if (c % p == 0) return static_cast<double>(c / p) / potencias_dobles[d];
        }
        return static_cast<double>(c) / potencias_dobles[decimales];
    }
    while (decimales > 0 && cuenta % 10 == 0) {
        cuenta /= 10;
        --decimales;
    }
    return static_cast<double>(cuenta) / potencias_dobles[decimales];
}

}  // namespace

namespace detalle {

Entero divide_redondeando(Entero n, Entero d) {
    const bool negativo = n < 0;
    const Entero a = negativo ? -n : n;
    Entero q;
    Entero resto;
    // Most amounts fit 64 bits, where the division is a single instruction.
    if (a <= static_cast<Entero>(UINT64_MAX) && d <= static_cast<Entero>(UINT64_MAX)) {
        const auto a64 = static_cast<std::uint64_t>(a), d64 = static_cast<std::uint64_t>(d);
        q = a64 / d64;
        resto = a64 % d64;
#if defined(__x86_64__)
    } else if (d <= static_cast<Entero>(UINT64_MAX) && static_cast<std::uint64_t>(a >> 64) < static_cast<std::uint64_t>(d)) {
        // A product of an amount and a rate over a power of ten: the quotient fits 64 bits, so one
        // 128-by-64-bit division gives it and the remainder.
        const auto alto = static_cast<std::uint64_t>(a >> 64), bajo = static_cast<std::uint64_t>(a);
        std::uint64_t q64, r64;
        asm("divq %4" : "=a"(q64), "=d"(r64) : "a"(bajo), "d"(alto), "rm"(static_cast<std::uint64_t>(d)));
        q = q64;
        resto = r64;
#endif
    } else {
        q = a / d;
        resto = a - q * d;  // one 128-bit division, not two
    }
    if (resto * 2 >= d) ++q;
    return negativo ? -q : q;
}

void desbordamiento() {
    throw ErrorTarnex(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
}

}  // namespace detalle

Tasa Tasa::de_unidades(qint64 unidades, int decimales) {
    const int d = acota(decimales, Decimales);
    return Tasa(static_cast<qint64>(multiplica(unidades, potencias_diez[Decimales - d])));
}

double Tasa::a_doble() const {
    return doble_de(cuenta_, Decimales);
}

Importe Importe::de_unidades(qint64 unidades, int decimales) {
    const int d = acota(decimales, Decimales);
    return Importe(multiplica(unidades, potencias_diez[Decimales - d]));
}

Importe Importe::redondeado(int decimales) const {
    const int d = acota(decimales, Decimales);
    if (d == Decimales) return *this;
    const Entero p = potencias_diez[Decimales - d];
    return Importe(detalle::divide_redondeando(cuenta_, p) * p);
}

qint64 Importe::unidades(int decimales) const {
    const int d = acota(decimales, Decimales);
    const Entero q = detalle::divide_redondeando(cuenta_, potencias_diez[Decimales - d]);
    if (q > INT64_MAX || q < INT64_MIN) detalle::desbordamiento();
    return static_cast<qint64>(q);
}

double detalle::doble_de_cuenta(Entero cuenta) {
    return doble_de(cuenta, Importe::Decimales);
}

Importe Importe::porcentaje(Tasa tasa, int decimales) const {
    // Nothing of something, or something of nothing (no commission, no prompt-payment discount).
    if (tasa.es_cero() || cuenta_ == 0) return Importe();
    const int d = acota(decimales, Decimales);
    // An amount of few decimals (a line's gross) over the whole scale: the division by 10^8 is
    // exact before the product, which then needs no rounding and fits without a check.
    if (d == Decimales && cuenta_ < static_cast<Entero>(INT64_MAX) && cuenta_ > static_cast<Entero>(INT64_MIN)) {
        const std::int64_t c = static_cast<std::int64_t>(cuenta_);
        constexpr std::int64_t divisor = 100000000LL;  // 10^(Tasa::Decimales + 2)
        if (c % divisor == 0) return Importe(static_cast<Entero>(c / divisor) * tasa.cuenta());
    }
    // cuenta × tasa is in 10^-(12 + 6) units of a percent: 10^-(20 - d) of the result at d decimals.
    const Entero producto = multiplica(cuenta_, tasa.cuenta());
    return Importe(detalle::divide_redondeando(producto, potencias_diez[Tasa::Decimales + 2 + Decimales - d]) *
                   potencias_diez[Decimales - d]);
}

Importe Importe::por(Tasa factor, int decimales) const {
    const int d = acota(decimales, Decimales);
    const Entero producto = multiplica(cuenta_, factor.cuenta());
    return Importe(detalle::divide_redondeando(producto, potencias_diez[Tasa::Decimales + Decimales - d]) *
                   potencias_diez[Decimales - d]);
}

namespace {

// parte × 100 / todo in 10^-d of a percent, rounded once (todo not zero).
Entero cociente_porcentual(Entero parte, Entero todo, int d) {
    Entero n = multiplica(parte, 100 * potencias_diez[d]);
    if (todo < 0) {
        todo = -todo;
        n = -n;
    }
    return detalle::divide_redondeando(n, todo);
}

}  // namespace

Tasa Importe::como_porcentaje_de(Importe todo, int decimales) const {
    if (todo.cuenta_ == 0) return {};
    const int d = acota(decimales, Tasa::Decimales);
    const Entero q = cociente_porcentual(cuenta_, todo.cuenta_, d);
    if (q > INT64_MAX / 1000000 || q < INT64_MIN / 1000000) detalle::desbordamiento();
    return Tasa::de_cuenta(static_cast<qint64>(q * potencias_diez[Tasa::Decimales - d]));
}

Importe Importe::como_porcentaje_exacto_de(Importe todo, int decimales) const {
    if (todo.cuenta_ == 0) return {};
    const int d = acota(decimales, Decimales);
    Entero r = 0;
    if (__builtin_mul_overflow(cociente_porcentual(cuenta_, todo.cuenta_, d), potencias_diez[Decimales - d], &r) ||
        r >= detalle::LimiteImporte || r <= -detalle::LimiteImporte)
        detalle::desbordamiento();
    return Importe(r);
}

}  // namespace tarnex
