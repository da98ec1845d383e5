#include "core/text/FormatoDecimal.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

TEST(FormatoDecimal2, DosDecimalesConPuntoDesdeLosCentimos) {
    struct Caso {
        QVariant valor;
        const char* texto;
    };
    for (const Caso& c : {Caso{1234.5, "1234.50"}, Caso{0.0, "0.00"}, Caso{QString("1.234,5"), "1234.50"},
                          Caso{QString("0,06"), "0.06"}, Caso{1.005, "1.01"}, Caso{-3.1, "-3.10"},
                          Caso{0.1 + 0.2, "0.30"}, Caso{QString("-0,004"), "0.00"}, Caso{12345678901.23, "12345678901.23"},
                          Caso{QString(), "0.00"}})
        EXPECT_EQ(FormatoDecimal2(c.valor).toStdString(), c.texto) << c.valor.toString().toStdString();
}

}  // namespace
}  // namespace tarnex
