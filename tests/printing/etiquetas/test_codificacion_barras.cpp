#include "printing/etiquetas/CodificacionBarras.h"

#include <gtest/gtest.h>

namespace tarnex::impresion {
namespace {

QString codigos(std::initializer_list<int> c) {
    QString r;
    for (int x : c) r += QChar(static_cast<char16_t>(x));
    return r;
}

TEST(CodificacionBarras, Codigo128) {
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {"abc", codigos({124, 97, 98, 99, 122, 126})},
        {"ABC", codigos({124, 65, 66, 67, 33, 126})},
        {"", codigos({124, 33, 126})},
        {"   ", codigos({124, 33, 126})},
        {"0", codigos({124, 48, 49, 126})},
        // An inner blank is the character 174 and counts 0; outer blanks go.
        {" 12 34 ", codigos({124, 49, 50, 174, 51, 52, 56, 126})},
        // Values 91 to 102 take the characters 161 to 172.
        {"z", codigos({124, 122, 161, 126})},
        // A control character counts below zero: a negative sum checks as 0 (174).
        {QString(QChar(1)) + QChar(1) + QChar(1) + QChar(1) + QChar(1) + QChar(1) + QChar(1) +
             QChar(1) + QChar(1) + QChar(1) + QChar(1) + QChar(1) + QChar(1) + QChar(1),
         QString(QChar(124)) + QString(14, QChar(1)) + QChar(174) + QChar(126)},
        {"H9", codigos({124, 72, 57, 161, 126})},
        // "{" to "~" are values 91 to 94 sent as 161 to 164: a raw "|" would draw a start symbol.
        {"a{b", codigos({124, 97, 161, 98, 66, 126})},
        {"|~", codigos({124, 162, 164, 107, 126})},
        {"XXXXXX", codigos({124, 88, 88, 88, 88, 88, 88, 76, 126})},
    };
    for (const auto& c : casos) EXPECT_EQ(codigo_barras_128(c.texto), c.esperado) << c.texto.toStdString();
    EXPECT_EQ(codifica_128("abc"), "|abcz~");
}

TEST(CodificacionBarras, Codigo128DeMilCaracteresNoDesborda) {
    const QString t(1000, QChar(255));
    const QString r = codigo_barras_128(t);
    ASSERT_EQ(r.size(), 1003);
    // 104 + 185 x (1 + ... + 1000) = 92,592,604, 33 modulo 103: the character 65.
    EXPECT_EQ(r.at(1001).unicode(), 33 + 32);
}

TEST(CodificacionBarras, Ean13) {
    EXPECT_EQ(ean13_con_digito_control("400638133393"), "4006381333931");
    EXPECT_EQ(ean13_con_digito_control(" 12345 "), "123453");
    EXPECT_EQ(ean13_con_digito_control(""), "0");
    EXPECT_EQ(ean13_con_digito_control("XXXX"), "XXXX0");
    EXPECT_EQ(codifica_ean13("XXXXXX"), "XXXXXX0");
    // Letters weigh nothing but keep their place.
    EXPECT_EQ(ean13_con_digito_control("A1"), "A17");
}

}  // namespace
}  // namespace tarnex::impresion
