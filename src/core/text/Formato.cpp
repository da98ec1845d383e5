#include "core/text/Formato.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/text/Redondeo.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tarnex {

int moneda_o_principal(int moneda) {
    return moneda == formato::Pesetas || moneda == formato::Euros ? moneda : estado().MonedaPrincipal;
}

namespace {

constexpr std::array<std::uint64_t, 16> potencias10 = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
};

// |v| written with 15 significant digits, as the program has always judged a number's decimals:
// value = mantisa × 10^(exponente - 14), with mantisa between 10^14 and 10^15 - 1.
struct Decimal15 {
    std::uint64_t mantisa;
    int exponente;
};

Decimal15 decimal15(double v) {
    // "d.dddddddddddddde±xx"
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::uint64_t m = static_cast<std::uint64_t>(buf[0] - '0');
    for (int i = 2; i < 16; ++i) m = m * 10 + static_cast<std::uint64_t>(buf[i] - '0');
    int e = 0;
    for (const char* p = buf + 18; p < r.ptr; ++p) e = e * 10 + (*p - '0');
    if (buf[17] == '-') e = -e;
    return {m, e};
}

std::optional<Decimal15> decimal15_breve(double v);

// The same, found the short way where it can be (`decimal15_breve`): most values whose rounding
// the binary way leaves to the 15 digits are halves written with few digits.
Decimal15 decimal15_pronto(double v) {
    if (const std::optional<Decimal15> d = decimal15_breve(v)) return *d;
    return decimal15(v);
}

void agrega_entero(std::string& s, std::uint64_t n) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    s.append(buf, r.ptr);
}

// |v| × 10^decimales rounded to a whole number as `digitos_redondeados` rounds it, worked out in
// binary where that cannot differ from the decimal rule (`detalle::redondeo_binario`). Nothing
// when it could differ, and the caller takes the decimal way.
std::optional<std::uint64_t> redondeado_rapido(double v, int decimales) {
    if (decimales < 0 || decimales > 15) return std::nullopt;
    const double q = detalle::redondeo_binario(v, detalle::potencias10[decimales]);
    if (q < 0) return std::nullopt;
    return static_cast<std::uint64_t>(q);
}

// The mantissa of `d` with its last `quitar` digits rounded off, a half away from zero.
std::uint64_t sin_decimales(const Decimal15& d, int quitar) {
    if (quitar > 15) return 0;
    if (quitar == 15) return d.mantisa >= 500000000000000ULL ? 1 : 0;
    const std::uint64_t p = potencias10[static_cast<std::size_t>(quitar)];
    const std::uint64_t q = d.mantisa / p;
    return (d.mantisa % p) * 2 >= p ? q + 1 : q;
}

// Digits of |v| × 10^decimales rounded to a whole number, a half away from zero, judged on the 15
// significant digits; "0" when that is zero. v must be finite.
void digitos_redondeados(double v, int decimales, std::string& dig) {
    dig.clear();
    if (v == 0) {
        dig.push_back('0');
        return;
    }
    if (const auto q = redondeado_rapido(v, decimales)) {
        agrega_entero(dig, *q);
        return;
    }
    const Decimal15 d = decimal15_pronto(v);
    const int fraccion = 14 - d.exponente;  // decimals held by the mantissa
    if (fraccion <= decimales) {
        agrega_entero(dig, d.mantisa);
        dig.append(static_cast<std::size_t>(decimales - fraccion), '0');
        return;
    }
    agrega_entero(dig, sin_decimales(d, fraccion - decimales));
}

// Writes an integer part grouped in threes with "." at `p`: past its end.
char* escribe_agrupada(char* p, const char* dig, std::size_t n) {
    const std::size_t primero = n % 3 == 0 ? 3 : n % 3;
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= primero && (i - primero) % 3 == 0) *p++ = '.';
        *p++ = dig[i];
    }
    return p;
}

// Appends an integer part, grouped in threes with "." when asked.
void agrega_parte_entera(std::string& s, const char* dig, std::size_t n, bool agrupar) {
    if (!agrupar) {
        s.append(dig, n);
        return;
    }
    const std::size_t antes = s.size();
    s.resize(antes + n + (n - 1) / 3);
    escribe_agrupada(s.data() + antes, dig, n);
}

// A real number with a fixed count of decimals: `decimales` are written, then trailing zeros are
// dropped down to `minimo` (kind 9 writes two to six).
QString fijo(double v, int decimales, bool agrupar, int minimo) {
    thread_local std::string dig;
    thread_local std::string s;
    digitos_redondeados(v, decimales, dig);
    const bool negativo = v < 0 && dig != "0";
    const std::size_t d = static_cast<std::size_t>(decimales);
    if (dig.size() < d + 1) dig.insert(0, d + 1 - dig.size(), '0');
    std::size_t fin = dig.size();
    std::size_t escritos = d;
    while (escritos > static_cast<std::size_t>(minimo) && dig[fin - 1] == '0') {
        --fin;
        --escritos;
    }
    s.clear();
    if (negativo) s.push_back('-');
    const std::size_t entera = dig.size() - d;
    agrega_parte_entera(s, dig.data(), entera, agrupar);
    if (escritos > 0) {
        s.push_back(',');
        s.append(dig.data() + entera, escritos);
    }
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

QString texto_unidades(std::uint64_t n, int decimales, bool negativo) {
    // 20 integer digits with their 6 separators, a comma, 15 decimals and the sign.
    char16_t buf[48];
    char16_t* const fin = buf + sizeof buf / sizeof buf[0];
    char16_t* p = fin;
    for (int i = 0; i < decimales; ++i) {
        *--p = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    }
    if (decimales > 0) *--p = u',';
    int cifras = 0;
    do {
        if (cifras > 0 && cifras % 3 == 0) *--p = u'.';
        *--p = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
        ++cifras;
    } while (n != 0);
    if (negativo) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fin - p);
}

namespace {

// The room escribe_plano needs for digits whose first lies at 10^exponente: the sign, "0,",
// the 15 digits and a zero for every place between them and the comma.
std::size_t largo_plano(const Decimal15& d) { return 20 + static_cast<std::size_t>(std::abs(d.exponente)); }

// The 15 significant digits with "," and no grouping, the trailing zeros of the fraction dropped
// (1234,5), written at `p`: their length.
int escribe_plano(const Decimal15& d, bool negativo, char* p) {
    char* const inicio = p;
    char man[24];
    const auto r = std::to_chars(man, man + sizeof man, d.mantisa);
    int largo = static_cast<int>(r.ptr - man);
    while (largo > 1 && man[largo - 1] == '0') --largo;
    const int entera = d.exponente + 1;
    if (negativo) *p++ = '-';
    if (entera <= 0) {
        *p++ = '0';
        *p++ = ',';
        p = std::fill_n(p, -entera, '0');
        p = std::copy_n(man, largo, p);
    } else if (entera >= largo) {
        p = std::copy_n(man, largo, p);
        p = std::fill_n(p, entera - largo, '0');
    } else {
        p = std::copy_n(man, entera, p);
        *p++ = ',';
        p = std::copy_n(man + entera, largo - entera, p);
    }
    return static_cast<int>(p - inicio);
}

// The shortest text of up to 15 significant digits, with "," and no grouping: 1234,5.
QString texto_plano(double v) {
    if (v == 0) return QStringLiteral("0");
    const Decimal15 d = decimal15(v);
    std::string s(largo_plano(d), '\0');
    s.resize(static_cast<std::size_t>(escribe_plano(d, v < 0, s.data())));
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// No fractional part among the 15 significant digits.
bool es_entero(const Decimal15& d) {
    if (d.exponente >= 14) return true;
    if (d.exponente < 0) return false;
    // A last digit other than 0 says so without dividing by the power (most fractions).
    if (d.mantisa % 10 != 0) return false;
    return d.mantisa % potencias10[static_cast<std::size_t>(14 - d.exponente)] == 0;
}

bool es_entero(double v) { return v == 0 || es_entero(decimal15(v)); }

// A value kept in single precision, read as the short decimal it was shown as (0.1f is 0.1).
double de_simple(float f) {
    if (!std::isfinite(f)) return f;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
}

int decimales_de_tipo(int tipo) {
    const EstadoPrograma& e = estado();
    switch (tipo) {
        case formato::Pesetas:
            return e.DecPesetas;
        case formato::Euros:
            return e.DecEuros;
        case formato::Cantidades:
            return e.DecCantidades;
        case formato::Descuento:
            return e.DecDescuento;
        case formato::TotalDocumento:
            return e.DecTotalDocumento;
        case formato::SumasDocumento:
            return e.DecSumasDocumento;
        case formato::CincoDecimales:
            return 5;
        case formato::TresDecimales:
            return 3;
        default:
            return 0;
    }
}

QString formatea_real(double v, std::optional<int> tipo, bool agrupado) {
    if (!std::isfinite(v)) return {};
    if (!tipo) {
        if (es_entero(v)) return agrupado ? fijo(v, 0, true, 0) : texto_plano(v);
        return texto_plano(v);
    }
    if (!agrupado) return fijo(v, 2, false, 2);
    if (*tipo == formato::DosASeisDecimales) return fijo(v, 6, true, 2);
    const int d = decimales_de_tipo(*tipo);
    return texto_fijo(v, d);
}

// |n| with at least `ceros` digits, the sign before the zeros.
QString entero_con_ceros(qint64 n, int ceros, const char* cola = nullptr) {
    char buf[48];
    char* p = buf;
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (n < 0) *p++ = '-';
    char dig[24];
    const auto r = std::to_chars(dig, dig + sizeof dig, m);
    const int largo = static_cast<int>(r.ptr - dig);
    for (int i = largo; i < ceros && p < buf + 24; ++i) *p++ = '0';
    for (const char* q = dig; q < r.ptr; ++q) *p++ = *q;
    if (cola)
        while (*cola) *p++ = *cola++;
    return QString::fromLatin1(buf, p - buf);
}

QString formatea_entero(qint64 n, std::optional<int> tipo, qint16 digitos, bool agrupado) {
    if (digitos != 0) {
        if (!agrupado) return entero_con_ceros(n, 1, ",00");
        return entero_con_ceros(n, std::min<int>(std::max<int>(digitos, 1), 20));
    }
    return entero_con_ceros(n, tipo == formato::Codigo ? 5 : 1);
}

QString texto_fecha(const QDate& f) {
    if (es_fecha_cero(f)) return {};
    const int a = f.year();
    if (a < 1 || a > 9999) return f.toString(u"dd-MM-yyyy");
    const int dia = f.day(), mes = f.month();
    const char16_t t[10] = {
        char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10),     u'-',
        char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10),     u'-',
        char16_t(u'0' + a / 1000), char16_t(u'0' + a / 100 % 10), char16_t(u'0' + a / 10 % 10),
        char16_t(u'0' + a % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

QString texto_fecha_hora(const QDateTime& f) {
    if (!f.isValid()) return {};
    // Day 0 at midnight is the zero date; day 0 with a time is a time of day, shown as that day.
    if (f.date() == fecha_base())
        return f.time() == QTime(0, 0) ? QString() : f.date().toString(u"dd-MM-yyyy");
    return texto_fecha(f.date());
}

}  // namespace

int decimales_de_formato(int tipo) {
    return decimales_de_tipo(tipo);
}

QString formatea_codigo_postal(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    if (valor.typeId() == QMetaType::QString) {
        // A text column: as stored, but "0" (or "00000") is the empty code too.
        const QString t = valor.toString();
        bool numero = false;
        return t.trimmed().toLongLong(&numero) == 0 && (numero || t.trimmed().isEmpty()) ? QString() : t;
    }
    return valor.toLongLong() == 0 ? QString() : formatea(valor, formato::Codigo);
}

QString formatea(const QVariant& valor, std::optional<int> tipo, qint16 digitos, bool agrupado) {
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
        case QMetaType::QString:
            return valor.toString();
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
        case QMetaType::Double:
            return formatea_real(valor.toDouble(), tipo, agrupado);
        case QMetaType::Float:
            return formatea_real(de_simple(valor.toFloat()), tipo, agrupado);
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return formatea_entero(valor.toLongLong(), tipo, digitos, agrupado);
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong u = valor.toULongLong();
            if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                return QString::number(u);
            return formatea_entero(static_cast<qint64>(u), tipo, digitos, agrupado);
        }
        case QMetaType::QDate:
            return texto_fecha(valor.toDate());
        case QMetaType::QDateTime:
            return texto_fecha_hora(valor.toDateTime());
        case QMetaType::QTime: {
            const QTime h = valor.toTime();
            return texto_fecha_hora(h.isValid() ? QDateTime(fecha_base(), h) : QDateTime());
        }
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:  // a byte: its digits
            return QString::number(valor.toInt());
        case QMetaType::QChar:
            return QString(valor.toChar());
        case QMetaType::QByteArray:
            return QString::fromUtf8(valor.toByteArray());
        default:
            return valor.toString();
    }
}

namespace {

// decimal15 without writing 15 rounded digits, which is most of what a real number's text costs;
// nothing where the rounding could come out otherwise.
std::optional<Decimal15> decimal15_breve(double v) {
    // |v| from 10^-8 to below 10^15 scaled to 15 whole digits by an exact power of ten (up to
    // 10^22), in one rounding: within half its last place of the exact product, which is below
    // 2^50. Both the product's halves of a whole number and the scaled value are multiples of
    // that place, so the scaled value's nearest whole number is the exact product's unless it
    // lies on a half itself; and it lies between 10^14 and 10^15 when the product does but at
    // 10^14 itself.
    const double a = std::fabs(v);
    if (a >= 1e-8 && a < 1e15) {
        const auto escalado = [a](int e) {
            const int k = 14 - e;
            return a * (k <= 15 ? detalle::potencias10[k] : detalle::potencias10[k - 7] * 1e7);
        };
        // ilogb(a) of a normal number, from its exponent's bits.
        const int k2 = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
        int e = std::clamp(k2 >= 0 ? k2 * 30103 / 100000 : -((-k2 * 30103 + 99999) / 100000), -8, 14);
        double x = escalado(e);
        if (x >= 1e15 && e < 14) x = escalado(++e);
        else if (x <= 1e14 && e > -8) x = escalado(--e);
        if (x > 1e14 && x < 1e15) {
            // floor(x) without a call: the nearest whole number by adding and taking away
            // 1.5 × 2^52 (exact, x is below 2^50), one less where that lies above x.
            constexpr double Desplaza = 6755399441055744.0;
            const double cercana = (x + Desplaza) - Desplaza;
            const double entera = cercana > x ? cercana - 1 : cercana;
            const double fraccion = x - entera;
            if (fraccion != 0.5) {
                const auto m = static_cast<std::uint64_t>(entera) + (fraccion > 0.5 ? 1 : 0);
                if (m == 1000000000000000ULL) return Decimal15{100000000000000ULL, e + 1};
                return Decimal15{m, e};
            }
        }
    }
    // The shortest text that reads back as v: up to 15 digits they are its rounding (v lies
    // within half its last place, far below half the 15th digit's); of 16 or 17, rounding them
    // again gives those of v but where they lie too close to the half.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const char* p = buf;
    std::uint64_t m = static_cast<std::uint64_t>(*p++ - '0');
    int cifras = 1;
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p, ++cifras) m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    if (p >= r.ptr || *p != 'e' || cifras > 17) return std::nullopt;
    ++p;
    const bool negativo = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int e = 0;
    for (; p < r.ptr; ++p) e = e * 10 + (*p - '0');
    if (negativo) e = -e;
    if (cifras <= 15) return Decimal15{m * potencias10[static_cast<std::size_t>(15 - cifras)], e};
    if (cifras == 16) m *= 10;
    // 17 digits: the last two in units of the 17th, v within 11.1 of them.
    const std::uint64_t resto = m % 100;
    m /= 100;
    if (resto >= 50 - 15 && resto <= 50 + 15) return std::nullopt;
    if (resto > 50 && ++m == 1000000000000000ULL) return Decimal15{100000000000000ULL, e + 1};
    return Decimal15{m, e};
}

}  // namespace

int texto_real_breve(double v, char* destino) {
    char* p = destino;
    if (!std::isfinite(v)) return 0;
    if (v == 0) {
        *p = '0';
        return 1;
    }
    const std::optional<Decimal15> breve = decimal15_breve(v);
    const Decimal15 d = breve ? *breve : decimal15(v);
    if (es_entero(d)) {
        // fijo(v, 0, true, 0) for a whole number held exactly; any other goes the long way.
        const double a = std::fabs(v);
        if (!(a < 1e15) || a != std::trunc(a)) return -1;
        char dig[24];
        const auto r = std::to_chars(dig, dig + sizeof dig, static_cast<std::uint64_t>(a));
        if (v < 0) *p++ = '-';
        p = escribe_agrupada(p, dig, static_cast<std::size_t>(r.ptr - dig));
        return static_cast<int>(p - destino);
    }
    // texto_plano with the digits already at hand.
    if (d.exponente + 1 < -16) return -1;
    return escribe_plano(d, v < 0, p);
}

double redondea(double valor, int decimales) {
    if (!std::isfinite(valor) || valor == 0) return valor;
    if (decimales < 0) decimales = 0;
    // Below 10^13 the 15 digits always hold more decimals than asked for, so something is dropped;
    // the nearest double to q / 10^d is the division's own result (both exact, correctly rounded).
    if (decimales <= 15) {
        const double escala = detalle::potencias10[decimales];
        const double q = detalle::redondeo_binario(valor, escala);
        if (q == 0) return 0.0;
        if (q > 0) {
            const double r = q / escala;
            return valor < 0 ? -r : r;
        }
    }
    const Decimal15 d = decimal15_pronto(valor);
    const int fraccion = 14 - d.exponente;  // decimals held by the mantissa
    if (fraccion <= decimales) return valor;  // no digit to drop
    if (decimales <= 15) {
        // A count held exactly over an exact power: the nearest double to their quotient, as
        // its text reads back.
        const std::uint64_t q = sin_decimales(d, fraccion - decimales);
        if (q == 0) return 0.0;
        if (q <= (std::uint64_t{1} << 53)) {
            const double r = static_cast<double>(q) / detalle::potencias10[decimales];
            return valor < 0 ? -r : r;
        }
    }
    thread_local std::string dig;
    digitos_redondeados(valor, decimales, dig);
    if (dig == "0") return 0.0;
    dig += 'e';
    dig += '-';
    agrega_entero(dig, static_cast<std::uint64_t>(decimales));
    double r = 0;
    std::from_chars(dig.data(), dig.data() + dig.size(), r);
    return valor < 0 ? -r : r;
}

std::optional<std::uint64_t> unidades_redondeadas(double v, int decimales) {
    if (decimales < 0 || decimales > 15 || !std::isfinite(v)) return std::nullopt;
    if (v == 0) return 0;
    const double q = detalle::redondeo_binario(v, detalle::potencias10[decimales]);
    if (q >= 0) return static_cast<std::uint64_t>(q);
    const Decimal15 d = decimal15_pronto(v);
    const int fraccion = 14 - d.exponente;  // decimals held by the mantissa
    if (fraccion >= decimales) return sin_decimales(d, fraccion - decimales);
    // The mantissa and its zeros, below 10^19 with four of them.
    if (decimales - fraccion > 4) return std::nullopt;
    return d.mantisa * potencias10[static_cast<std::size_t>(decimales - fraccion)];
}

QString texto_fijo(double v, int decimales) {
    // `fijo(v, decimales, true, decimales)` from the whole number of units: the digits written
    // straight into the text, right to left.
    if (const std::optional<std::uint64_t> q = unidades_redondeadas(v, decimales))
        return texto_unidades(*q, decimales, v < 0 && *q != 0);
    if (!std::isfinite(v)) return {};
    return fijo(v, decimales, true, decimales);
}

std::optional<double> lee_numero(QStringView texto) {
    // Most texts have no spaces at either end: trimmed only where one has.
    const QStringView t =
        !texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()) ? texto.trimmed() : texto;
    const qsizetype n = t.size();
    if (n == 0) return std::nullopt;
    // A number starts with a sign, a digit or the decimal comma: any other text is none.
    if (const char16_t c = t[0].unicode(); !(c == u'+' || c == u'-' || c == u',' || (c >= u'0' && c <= u'9')))
        return std::nullopt;
    // The digits gathered for from_chars; a short number (nearly all) also as a whole number
    // and its count of decimals, whose quotient is the same correctly rounded double.
    // Every character written stands for one read: a text of up to 62 fits the buffer on the stack.
    char corto[64];
    std::string largo;
    std::size_t k = 0;
    const bool cabe = n <= 62;
    const auto pon = [&](char c) {
        if (cabe)
            corto[k++] = c;
        else
            largo.push_back(c);
    };
    bool negativo = false;
    std::uint64_t entero = 0;
    int cifras = 0, decimales = 0;
    bool exponente = false;
    qsizetype i = 0;
    if (t[0] == u'+' || t[0] == u'-') {
        if (t[0] == u'-') {
            pon('-');
            negativo = true;
        }
        ++i;
    }
    auto es_digito = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    bool con_digitos = false;
    for (; i < n; ++i) {
        if (es_digito(i)) {
            pon(static_cast<char>(t[i].unicode()));
            entero = entero * 10 + static_cast<std::uint64_t>(t[i].unicode() - u'0');
            ++cifras;
            con_digitos = true;
        } else if (t[i] == u'.' && con_digitos) {
            continue;  // thousands separator
        } else {
            break;
        }
    }
    if (i < n && t[i] == u',') {
        pon('.');
        for (++i; es_digito(i); ++i) {
            pon(static_cast<char>(t[i].unicode()));
            entero = entero * 10 + static_cast<std::uint64_t>(t[i].unicode() - u'0');
            ++cifras;
            ++decimales;
            con_digitos = true;
        }
    }
    if (!con_digitos) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        exponente = true;
        pon('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            pon(static_cast<char>(t[i++].unicode()));
        if (!es_digito(i)) return std::nullopt;
        for (; es_digito(i); ++i) pon(static_cast<char>(t[i].unicode()));
    }
    if (i != n) return std::nullopt;
    // Up to 15 digits the whole number is exact in a double, and so is 10^decimales.
    if (!exponente && cifras <= 15) {
        const double r = static_cast<double>(entero) / detalle::potencias10[decimales];
        return negativo ? -r : r;
    }
    const char* p = cabe ? corto : largo.data();
    const char* fin = p + (cabe ? k : largo.size());
    double v = 0;
    const auto r = std::from_chars(p, fin, v);
    if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Nearest whole number, a half to the even neighbour.
double redondeo_par(double v) {
    const double abajo = std::floor(v);
    const double resto = v - abajo;
    if (resto > 0.5) return abajo + 1;
    if (resto < 0.5) return abajo;
    return std::fmod(abajo, 2.0) == 0 ? abajo : abajo + 1;
}

namespace {

// The whole number of type T nearest to v; nothing when it does not fit.
template <typename T>
std::optional<T> entero_de(double v) {
    const double r = redondeo_par(v);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

template <typename T>
std::optional<T> a_entero_de(QStringView texto) {
    const auto v = lee_numero(texto);
    if (!v) return std::nullopt;
    return entero_de<T>(*v);
}

[[noreturn]] void falla_tipos() {
    throw ErrorTarnex(errores::ConversionNoValida, QStringLiteral("No coinciden los tipos"));
}

}  // namespace

double a_doble(const QString& texto) {
    return lee_numero(texto).value_or(0.0);
}

double a_simple(const QString& texto) {
    QStringView t(texto);
    if (t.size() >= 2 && t.startsWith(u"--")) t = t.mid(2);
    const auto v = lee_numero(t);
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return 0.0;
    return *v;
}

qint16 a_entero(const QString& texto) {
    return a_entero_de<qint16>(texto).value_or(0);
}

qint32 a_largo(const QString& texto) {
    return a_entero_de<qint32>(texto).value_or(0);
}

quint8 a_byte(const QString& texto) {
    if (texto.isEmpty()) return 0;
    const auto v = lee_numero(texto);
    if (!v) falla_tipos();
    const auto b = entero_de<quint8>(*v);
    if (!b) throw ErrorTarnex(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
    return *b;
}

QDate a_fecha(const QString& texto) {
    if (texto.isEmpty()) return {};
    const auto f = lee_fecha_hora(texto);
    if (!f) falla_tipos();
    if (es_fecha_cero(f->fecha)) return {};
    return f->fecha;
}

// ---- Dates and times typed by the user ----

namespace {

bool es_digito(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool solo_digitos(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!es_digito(c)) return false;
    return true;
}

int valor_digitos(QStringView s) {
    int v = 0;
    for (QChar c : s) v = v * 10 + (c.unicode() - u'0');
    return v;
}

// Spanish month names as typed: the long name, the short one and its first three letters.
int mes_de_nombre(QStringView nombre) {
    static const std::array<QStringList, 12> nombres = [] {
        std::array<QStringList, 12> n;
        const QLocale es(QLocale::Spanish, QLocale::Spain);
        for (int m = 1; m <= 12; ++m) {
            const QString largo = es.monthName(m, QLocale::LongFormat).toLower();
            QString corto = es.monthName(m, QLocale::ShortFormat).toLower();
            if (corto.endsWith(u'.')) corto.chop(1);
            n[static_cast<std::size_t>(m - 1)] = QStringList{largo, corto, largo.left(3)};
        }
        return n;
    }();
    const QString buscado = nombre.toString().toLower();
    for (int m = 0; m < 12; ++m)
        if (nombres[static_cast<std::size_t>(m)].contains(buscado)) return m + 1;
    return 0;
}

int anio_de(QStringView s) {
    if (s.size() > 4) return -1;
    const int a = valor_digitos(s);
    if (a < 30) return 2000 + a;  // two-digit years as the regional settings read them
    if (a < 100) return 1900 + a;
    return a;
}

std::optional<QDate> lee_fecha(QStringView s) {
    // Components are runs of digits or of letters; any run of "-", "/", "." and blanks separates.
    QStringView partes[4];
    int cuantas = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto es_separador = [](QChar c) { return c == u'-' || c == u'/' || c == u'.' || c.isSpace(); };
    while (i < n) {
        if (cuantas > 0) {
            if (!es_separador(s[i])) return std::nullopt;
            while (i < n && es_separador(s[i])) ++i;
            if (i == n) return std::nullopt;
        }
        if (cuantas == 3) return std::nullopt;
        const qsizetype ini = i;
        if (es_digito(s[i])) {
            while (i < n && es_digito(s[i])) ++i;
        } else if (s[i].isLetter()) {
            while (i < n && s[i].isLetter()) ++i;
        } else {
            return std::nullopt;
        }
        partes[cuantas++] = s.mid(ini, i - ini);
    }
    if (cuantas < 2) return std::nullopt;

    int dia, mes, anio;
    QStringView pd = partes[0], pm = partes[1];
    if (cuantas == 3 && solo_digitos(partes[0]) && partes[0].size() >= 3) {
        // year first: 2024-03-05
        anio = anio_de(partes[0]);
        pm = partes[1];
        pd = partes[2];
    } else {
        anio = cuantas == 3 ? (solo_digitos(partes[2]) ? anio_de(partes[2]) : -1) : hoy().year();
    }
    if (!solo_digitos(pd) || pd.size() > 2) return std::nullopt;
    dia = valor_digitos(pd);
    if (solo_digitos(pm)) {
        if (pm.size() > 2) return std::nullopt;
        mes = valor_digitos(pm);
    } else {
        mes = mes_de_nombre(pm);
    }
    const QDate f(anio, mes, dia);
    if (anio < 100 || !f.isValid()) return std::nullopt;
    return f;
}

// "h:mm" or "h:mm:ss", then an optional AM/PM ("a. m.", "PM"...).
std::optional<QTime> lee_hora(QStringView s) {
    int campos[3] = {0, 0, 0};
    int cuantos = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (cuantos < 3) {
        const qsizetype ini = i;
        while (i < n && es_digito(s[i])) ++i;
        if (i == ini || i - ini > 2) return std::nullopt;
        campos[cuantos++] = valor_digitos(s.mid(ini, i - ini));
        if (i < n && s[i] == u':' && cuantos < 3) {
            ++i;
            continue;
        }
        break;
    }
    if (cuantos < 2) return std::nullopt;
    QString marca;
    for (; i < n; ++i)
        if (!s[i].isSpace() && s[i] != u'.') marca.append(s[i].toLower());
    int h = campos[0];
    if (!marca.isEmpty()) {
        if ((marca != u"am" && marca != u"pm") || h > 12) return std::nullopt;
        if (h == 12) h = 0;
        if (marca == u"pm") h += 12;
    }
    const QTime t(h, campos[1], campos[2]);
    if (!t.isValid()) return std::nullopt;
    return t;
}

}  // namespace

std::optional<FechaHoraLeida> lee_fecha_hora(QStringView texto) {
    const QStringView t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    FechaHoraLeida r;
    QStringView parte_fecha = t;
    const qsizetype dos_puntos = t.indexOf(u':');
    if (dos_puntos >= 0) {
        qsizetype ini = dos_puntos;
        while (ini > 0 && es_digito(t[ini - 1])) --ini;
        const auto hora = lee_hora(t.mid(ini));
        if (!hora) return std::nullopt;
        r.hora = *hora;
        parte_fecha = t.left(ini);
        if (!parte_fecha.isEmpty() && !parte_fecha.back().isSpace()) return std::nullopt;
        parte_fecha = parte_fecha.trimmed();
    }
    if (!parte_fecha.isEmpty()) {
        const auto f = lee_fecha(parte_fecha);
        if (!f) return std::nullopt;
        r.fecha = *f;
    }
    return r;
}

}  // namespace tarnex
