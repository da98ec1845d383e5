/*
 * Carries amounts between doubles or text and the decimal counts held by Importe and Tasa. On the
 * way in, unidades_de rounds the double to a count of the requested decimals, and a_importe and
 * a_tasa scale that count up to the type's own decimals. On the way out, the amount is rounded
 * while still exact, then written by the general formatea or digit by digit.
 */
#include "core/text/FormatoImporte.h"

#include "core/text/Formato.h"
#include "core/text/Redondeo.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace tarnex {

namespace {

using Entero = Importe::Entero;

inline Entero potencia(int n) {
    return n >= 0 && n < static_cast<int>(detalle::potencias_diez.size()) ? detalle::potencias_diez[static_cast<std::size_t>(n)]
                                                                     : detalle::potencia_diez(n);
}

// The count of 10^-decimales that `redondea(v, decimales)` stands for, |v| below 10^15.
Entero unidades_de(double v, int decimales) {
    if (v == 0) return 0;
    // Three ways from quick to slow: a negative q, or an empty result from the second, passes the
    // value on to the next. The first two yield a magnitude, so the sign is put back from v.
    const double q = detalle::redondeo_binario(v, detalle::potencias10[decimales]);
    if (q >= 0) {
        const Entero n = static_cast<Entero>(static_cast<std::int64_t>(q));
        return v < 0 ? -n : n;
    }
    if (const std::optional<std::uint64_t> u = unidades_redondeadas(v, decimales)) {
        const auto n = static_cast<Entero>(*u);
        return v < 0 ? -n : n;
    }
    // The 15 significant digits, as `redondea` judges them: |v| = m × 10^(e - 14).
    char buf[40];
    // The fixed layout d.dddddddddddddde±xx puts the decimals at 2 to 15, the exponent's sign at
    // 17 and its digits from 18; fabs keeps a minus from shifting them.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    Entero m = buf[0] - '0';
    for (int i = 2; i < 16; ++i) m = m * 10 + (buf[i] - '0');
    int e = 0;
    for (const char* p = buf + 18; p < r.ptr; ++p) e = e * 10 + (*p - '0');
    if (buf[17] == '-') e = -e;
    // Moves m to units of the last decimal: 2.675 with two decimals gives m = 267500000000000 and
    // a shift of -12, so 267.5 becomes 268. Beyond 16 places down, m is far below half a unit and
    // counts as 0.
    const int desplazamiento = e - 14 + decimales;
    Entero n;
    if (desplazamiento >= 0)
        n = m * potencia(desplazamiento);
    else if (-desplazamiento > 16)
        n = 0;
    else
        n = detalle::divide_redondeando(m, potencia(-desplazamiento));
    return v < 0 ? -n : n;
}

}  // namespace

Importe a_importe(double v, int decimales) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) detalle::desbordamiento();
    const int d = decimales < 0 ? 0 : (decimales > Importe::Decimales ? Importe::Decimales : decimales);
    return Importe::de_cuenta(unidades_de(v, d) * potencia(Importe::Decimales - d));
}

Tasa a_tasa(double v, int decimales) {
    // NaN needs the finite test, since it would pass the comparison. Below 10^12, six decimals
    // keep the count within 64 bits.
    if (!std::isfinite(v) || std::fabs(v) >= 1e12) detalle::desbordamiento();
    const int d = decimales < 0 ? 0 : (decimales > Tasa::Decimales ? Tasa::Decimales : decimales);
    return Tasa::de_cuenta(static_cast<qint64>(unidades_de(v, d) * potencia(Tasa::Decimales - d)));
}

QString formatea(const Importe& v, int tipo) {
    // Rounded here exactly; the double of a count of up to 15 digits writes back the same digits.
    const int d = tipo == formato::DosASeisDecimales ? 6 : decimales_de_formato(tipo);
    return formatea(QVariant(v.redondeado(d).a_doble()), tipo);
}

QString texto_decimal(const Importe& v, int decimales, QChar separador) {
    const int d = decimales < 0 ? 0 : (decimales > Importe::Decimales ? Importe::Decimales : decimales);
    const Entero u = detalle::divide_redondeando(v.cuenta(), potencia(Importe::Decimales - d));
    // The sign is taken after rounding, so -0.001 with two decimals gives "0.00", not "-0.00".
    const bool negativo = u < 0;
    Entero a = negativo ? -u : u;
    // Digits right to left: the decimals, then at least one whole digit.
    char buf[64];
    char* p = buf + sizeof buf;
    for (int i = 0; i < d; ++i) {
        *--p = static_cast<char>('0' + static_cast<int>(a % 10));
        a /= 10;
    }
    if (d > 0) *--p = static_cast<char>(separador.unicode());
    do {
        *--p = static_cast<char>('0' + static_cast<int>(a % 10));
        a /= 10;
    } while (a != 0);
    if (negativo) *--p = '-';
    return QString::fromLatin1(p, static_cast<qsizetype>(buf + sizeof buf - p));
}

std::optional<Importe> lee_importe(QStringView texto) {
    const std::optional<double> v = lee_numero(texto);
    if (!v) return std::nullopt;
    // Empty means unreadable text only; a number of 10^15 or more still throws from a_importe.
    return a_importe(*v);
}

}  // namespace tarnex
