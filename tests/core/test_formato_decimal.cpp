/*
 * Passes doubles, an integer and comma-decimal text to the fixed-decimal formatters and compares
 * the exact output. Whatever form the value arrives in, the result has a decimal point, no
 * grouping and halves rounded away from zero.
 */
#include "core/text/FormatoDecimal.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(FormatoDecimal2, DosDecimalesConPuntoDesdeLosCentimos) {
    struct Caso {
        QVariant valor;
        const char* texto;
    };
    // 1.005 is held in binary slightly below the half, yet must give 1.01, so rounding the raw
    // double is not enough. The text -0,004 rounds to zero and must lose its sign; a null string
    // counts as zero.
    for (const Caso& c : {Caso{1234.5, "1234.50"}, Caso{0.0, "0.00"}, Caso{QString("1.234,5"), "1234.50"},
                          Caso{QString("0,06"), "0.06"}, Caso{1.005, "1.01"}, Caso{-3.1, "-3.10"},
                          Caso{0.1 + 0.2, "0.30"}, Caso{QString("-0,004"), "0.00"}, Caso{12345678901.23, "12345678901.23"},
                          Caso{QString(), "0.00"}})
        EXPECT_EQ(FormatoDecimal2(c.valor).toStdString(), c.texto) << c.valor.toString().toStdString();
}

TEST(FormatoDecimal, CuatroYOchoDecimales) {
    struct Caso {
        QVariant valor;
        const char* cuatro;
        const char* ocho;
    };
    // 2.03125 is exact in binary, so 2.0313 proves the half moves away from zero; half-to-even
    // would give 2.0312.
    for (const Caso& c : {Caso{0.0, "0.0000", "0.00000000"}, Caso{2.03125, "2.0313", "2.03125000"},
                          Caso{-0.125, "-0.1250", "-0.12500000"}, Caso{3, "3.0000", "3.00000000"},
                          Caso{QString("1.234,56"), "1234.5600", "1234.56000000"},
                          Caso{-0.00005, "-0.0001", "-0.00005000"}}) {
        EXPECT_EQ(FormatoDecimal4(c.valor).toStdString(), c.cuatro) << c.valor.toString().toStdString();
        EXPECT_EQ(FormatoDecimal8(c.valor).toStdString(), c.ocho) << c.valor.toString().toStdString();
    }
    // Two decimals: halves away from zero, no grouping at any size.
    for (const auto& [v, t] : {std::pair{-0.5, "-0.50"}, {1234567.891, "1234567.89"}, {-0.125, "-0.13"}})
        EXPECT_EQ(FormatoDecimal2(v).toStdString(), t);
}

}  // namespace
}  // namespace tarnex
