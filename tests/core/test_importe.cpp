#include "core/base/Importe.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tarnex {
namespace {

Importe I(qint64 unidades, int decimales) { return Importe::de_unidades(unidades, decimales); }

// Reading a double rounds as `redondea` does, and the exact rounding agrees with it.
TEST(Importe, RoundsHalfAwayFromZeroAsRedondea) {
    struct Caso {
        double valor;
        int decimales;
        qint64 unidades;
    };
    for (const Caso& c : {Caso{2.675, 2, 268}, Caso{1.005, 2, 101}, Caso{0.125, 2, 13}, Caso{-2.675, 2, -268},
                          Caso{-1.005, 2, -101}, Caso{-0.004, 2, 0}, Caso{0.0049999, 2, 0}, Caso{1.5, 0, 2},
                          Caso{-1.5, 0, -2}, Caso{2.5, 0, 3}, Caso{0.1 + 0.2, 2, 30}, Caso{1234567.895, 2, 123456790},
                          Caso{99999999999.995, 2, 10000000000000}, Caso{-99999999999.995, 2, -10000000000000},
                          Caso{27.009, 3, 27009}, Caso{3704.68175, 2, 370468}, Caso{3704.68175, 4, 37046818},
                          Caso{1e-13, 12, 0}, Caso{12345678901.2345, 4, 123456789012345}}) {
        const Importe i = a_importe(c.valor, c.decimales);
        EXPECT_EQ(i.unidades(c.decimales), c.unidades) << c.valor << " a " << c.decimales;
        EXPECT_EQ(i.a_doble(), redondea(c.valor, c.decimales)) << c.valor << " a " << c.decimales;
        // Rounding the full value exactly gives what reading it rounded gives.
        EXPECT_EQ(a_importe(c.valor).redondeado(c.decimales), i) << c.valor;
    }
}

// The same over many values where the binary way leaves the rounding to the 15 digits: halves of
// the last decimal as products and differences leave them (a little above or below), their
// neighbours, both signs, at the counts of decimals of the program's kinds.
TEST(Importe, HalvesOfEveryKindRoundAsRedondea) {
    std::vector<double> valores;
    for (int i = 1; i < 4000; ++i) {
        const double milesimas = i * 7 / 1000.0 + 0.0005;
        const double neto = i * 0.05 - i * 0.05 * 10 / 100;  // a line's net after a 10 % discount
        for (double v : {milesimas, neto, i * 2.675 / 100, std::nextafter(milesimas, 0.0), std::nextafter(neto, 1e300)}) {
            valores.push_back(v);
            valores.push_back(-v);
        }
    }
    for (double v : valores)
        for (int d : {0, 1, 2, 3, 4, 6}) {
            const Importe i = a_importe(v, d);
            ASSERT_EQ(i.a_doble(), redondea(v, d)) << v << " a " << d;
            ASSERT_EQ(i, a_importe(v).redondeado(d)) << v << " a " << d;
        }
}

// The double of an amount is its count with every trailing zero dropped, divided once by the
// power of ten left: the nearest double to the value, or for a count of more than 53 bits that
// no zeros shorten, that count's double divided. The quick ways must give the same bits.
TEST(Importe, ItsDoubleIsTheCountWithItsZerosDroppedDividedOnce) {
    const auto largo = [](Importe::Entero c) {
        int d = Importe::Decimales;
        while (d > 0 && c != 0 && c % 10 == 0) {
            c /= 10;
            --d;
        }
        return static_cast<double>(c) / std::pow(10.0, d);
    };
    std::vector<Importe::Entero> cuentas = {0, 1, -1, 5, 999999999999, 1000000000000, 2610000000000};
    constexpr qint64 Dos53 = 1LL << 53;
    for (qint64 base : {Dos53 - 1, Dos53, Dos53 + 1, Dos53 * 10 - 7, Dos53 * 100 + 3, Dos53 * 1000 + 11,
                        std::numeric_limits<qint64>::max() / 10})
        for (qint64 p : {1LL, 10LL, 100LL, 1000LL, 10000LL})
            for (qint64 m : {base / p, base / p + 1, base / p - 1})
                for (int signo : {1, -1}) cuentas.push_back(static_cast<Importe::Entero>(m) * p * signo);
    cuentas.push_back(std::numeric_limits<qint64>::max());
    cuentas.push_back(std::numeric_limits<qint64>::min() + 1);
    cuentas.push_back(static_cast<Importe::Entero>(std::numeric_limits<qint64>::max()) * 1000);  // 128 bits
    quint64 x = 88172645463325252ULL;  // xorshift: any bits, any zeros
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const qint64 v = static_cast<qint64>(x >> (i % 40));
        const qint64 ceros[] = {1, 10, 100, 1000, 10000, 1000000, 10000000000LL};
        const qint64 p = ceros[i % 7];
        cuentas.push_back(static_cast<Importe::Entero>(v / p) * p * (i % 2 ? -1 : 1));
    }
    for (const Importe::Entero c : cuentas) {
        const double esperado = largo(c);
        ASSERT_EQ(Importe::de_cuenta(c).a_doble(), esperado) << static_cast<double>(c);
    }
}

TEST(Importe, ExactRoundingOfExactValues) {
    struct Caso {
        Importe valor;
        int decimales;
        Importe esperado;
    };
    for (const Caso& c : {Caso{I(2675, 3), 2, I(268, 2)}, Caso{I(-2675, 3), 2, I(-268, 2)},
                          Caso{I(26749999999, 10), 2, I(267, 2)}, Caso{I(5, 12), 11, I(1, 11)},
                          Caso{I(-5, 12), 11, I(-1, 11)}, Caso{I(4, 12), 11, Importe()},
                          Caso{I(1, 0), 12, I(1, 0)}, Caso{I(-995, 3), 0, I(-1, 0)}})
        EXPECT_EQ(c.valor.redondeado(c.decimales), c.esperado) << c.valor.a_doble();
}

// Sums are exact where doubles drift, and products are rounded once.
TEST(Importe, SumsAndPercentagesAreExact) {
    Importe suma;
    for (int i = 0; i < 1000; ++i) suma += a_importe(0.1);
    EXPECT_EQ(suma, I(100, 0));
    // A 10 % line discount on 1,25 leaves 1,125 exactly; 21 % of it is 0,23625, 0,24 at the cent.
    const Importe neto = I(125, 2) - I(125, 2).porcentaje(a_tasa(10));
    EXPECT_EQ(neto, I(1125, 3));
    EXPECT_EQ(neto.porcentaje(a_tasa(21)), I(23625, 5));
    EXPECT_EQ(neto.porcentaje(a_tasa(21), 2), I(24, 2));
    EXPECT_EQ((-neto).porcentaje(a_tasa(21), 2), I(-24, 2));
    EXPECT_EQ(I(1000, 0).porcentaje(a_tasa(5.2), 2), I(52, 0));
    // A half of a cent that only the full product shows is not lost to an earlier rounding.
    EXPECT_EQ(I(1, 2).porcentaje(a_tasa(50), 2), I(1, 2));
    EXPECT_EQ(I(20, 0).como_porcentaje_de(I(1000, 0), 2), a_tasa(2));
    EXPECT_EQ(I(1, 0).como_porcentaje_de(I(3, 0), 2), a_tasa(33.33));
    EXPECT_EQ(I(-1, 0).como_porcentaje_de(I(3, 0), 2), a_tasa(-33.33));
    EXPECT_EQ(I(1, 0).como_porcentaje_de(Importe(), 2), Tasa());
    EXPECT_EQ(I(3, 0).por(a_tasa(1.5)), I(45, 1));
}

// A product past 64 bits over a power of ten whose quotient fits 64 bits takes one narrow division:
// it must round as the full 128-bit division does, at the half, on either side of it and of the
// quotient's top, and with either sign.
TEST(Importe, WideProductsOverAPowerOfTenRoundAsTheFullDivision) {
    using E = Importe::Entero;
    const auto referencia = [](E n, E d) {
        const E a = n < 0 ? -n : n;
        E q = a / d;
        if ((a - q * d) * 2 >= d) ++q;
        return n < 0 ? -q : q;
    };
    std::vector<E> numeradores;
    for (const int k : {8, 10, 14, 18}) {
        const E d = detalle::potencias_diez[static_cast<std::size_t>(k)];
        for (const E q : {(E(1) << 64) / d + 1, E(123456789) << 40, E(UINT64_MAX) - 1, E(UINT64_MAX)})
            for (const E r : {E(0), d / 2 - 1, d / 2, d / 2 + 1, d - 1})
                numeradores.push_back(q * d + r);
    }
    for (const E n : numeradores)
        for (const int k : {8, 10, 14, 18, 19}) {
            const E d = detalle::potencias_diez[static_cast<std::size_t>(k)];
            for (const E s : {n, -n}) {
                SCOPED_TRACE(k);
                EXPECT_TRUE(detalle::divide_redondeando(s, d) == referencia(s, d));
            }
        }
    // As a percentage: 21 % of 12.345,678901234567 at the cent, and of its negative.
    const Importe x = Importe::de_cuenta(E(12345678901234567LL));
    EXPECT_EQ(x.porcentaje(a_tasa(21), 2), I(259259, 2));
    EXPECT_EQ((-x).porcentaje(a_tasa(21), 2), I(-259259, 2));
    EXPECT_EQ(x.porcentaje(Tasa(), 2), Importe());
    EXPECT_EQ(Importe().porcentaje(a_tasa(21), 2), Importe());
}

TEST(Importe, LargeAmountsAndOverflowAreRefusedNotWrapped) {
    const Importe grande = a_importe(999999999999999.0 / 10, 1);  // 15 digits
    EXPECT_EQ(grande.unidades(1), 999999999999999);
    EXPECT_EQ(grande.porcentaje(a_tasa(21), 2).unidades(2), 2099999999999998);
    for (double v : {std::numeric_limits<double>::infinity(), std::nan(""), 1e15, -1e300}) {
        try {
            (void)a_importe(v);
            ADD_FAILURE() << v;
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), errores::Desbordamiento);
        }
    }
    // A count that no whole number of 64 bits holds is refused, not cut.
    Importe mucho = I(9000000000000000000LL, 0);
    EXPECT_THROW((void)mucho.unidades(2), ErrorTarnex);
    EXPECT_THROW(
        {
            for (int i = 0; i < 200; ++i) mucho += mucho;
        },
        ErrorTarnex);
}

TEST(Importe, TextsAtTheEdges) {
    struct Caso {
        Importe valor;
        int decimales;
        const char* fichero;
    };
    for (const Caso& c : {Caso{I(261, 2), 2, "2.61"}, Caso{I(-35, 2), 2, "-0.35"}, Caso{Importe(), 2, "0.00"},
                          Caso{I(-4, 3), 2, "0.00"}, Caso{I(1125, 3), 2, "1.13"}, Caso{I(123456789012345, 2), 2, "1234567890123.45"},
                          Caso{I(7, 0), 0, "7"}, Caso{I(-20314, 4), 4, "-2.0314"}})
        EXPECT_EQ(texto_decimal(c.valor, c.decimales).toStdString(), c.fichero);
    EXPECT_EQ(texto_decimal(I(1125, 3), 2, QLatin1Char(',')).toStdString(), "1,13");
    EXPECT_EQ(formatea(I(123456789, 3), formato::Euros).toStdString(), formatea(123456.789, formato::Euros).toStdString());
    EXPECT_EQ(formatea(I(-2675, 3), formato::Euros), formatea(-2.675, formato::Euros));
    EXPECT_EQ(lee_importe(u"1.234,56"), I(123456, 2));
    EXPECT_EQ(lee_importe(u"-0,005"), I(-5, 3));
    EXPECT_FALSE(lee_importe(u"").has_value());
    EXPECT_FALSE(lee_importe(u"doce").has_value());
    EXPECT_EQ(a_tasa(5.2).a_doble(), 5.2);
    EXPECT_EQ(I(261, 2).a_doble(), 2.61);
}

}  // namespace
}  // namespace tarnex
