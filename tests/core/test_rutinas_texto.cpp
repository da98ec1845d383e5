#include "core/text/RutinasTexto.h"

#include <gtest/gtest.h>

using namespace tarnex;

TEST(RutinasTexto, SingularAndGenderOfEntityWords) {
    const std::pair<const char*, const char*> singulares[] = {
        {"Facturas", "Factura"},
        {"Albaranes", "Albaran"},
        {"Pedidos", "Pedido"},
        {"Clientes", "Client"},
        {"Partes", "Part"},
        {"Proveedores", "Proveedor"},
        {"ALBARANES", "ALBARAN"},
        {"s", ""},
        {"", ""},
    };
    for (const auto& [plural, singular] : singulares)
        EXPECT_EQ(singular_palabra(plural), singular) << plural;

    EXPECT_EQ(singular_nombre("Albaranes de Compra"), "Albaran de Compra");
    EXPECT_EQ(singular_nombre("Facturas de Venta"), "Factura de Venta");
    EXPECT_EQ(singular_nombre("Facturas Rectificativas de Venta"),
              "Factura Rectificativas de Venta");
    EXPECT_EQ(singular_nombre("Presupuestos"), "Presupuesto");

    for (const char* f : {"Facturas", "Notas", "Zonas", "FAMILIAS"})
        EXPECT_FALSE(es_masculino(f)) << f;
    for (const char* m : {"Clientes", "Albaranes", "Articulos", "Pedidos", ""})
        EXPECT_TRUE(es_masculino(m)) << m;
}

TEST(RutinasTexto, CodeOfAListItem) {
    EXPECT_EQ(codigo_de_texto("12 - Transferencia"), 12);
    EXPECT_EQ(codigo_de_texto("7 - Madrid"), 7);
    EXPECT_EQ(codigo_de_texto("7- Madrid"), 0);  // no blank before the dash: empty code
    EXPECT_EQ(codigo_de_texto("AB - Madrid"), 0);
    EXPECT_EQ(codigo_de_texto("1.234 - Madrid"), 1234);
    EXPECT_EQ(codigo_de_texto("99999999999 - Madrid"), 0);
    // Texts without the separator give 0 instead of failing.
    EXPECT_EQ(codigo_de_texto("Madrid"), 0);
    EXPECT_EQ(codigo_de_texto("- Madrid"), 0);
    EXPECT_EQ(codigo_de_texto(""), 0);
}

TEST(RutinasTexto, PartsAroundPointsAndBrackets) {
    EXPECT_EQ(texto_antes_punto("2024.1"), "2024");
    EXPECT_EQ(texto_antes_punto("FACTURA.RPT.BAK"), "FACTURA");
    EXPECT_EQ(texto_antes_punto(".5"), "");
    EXPECT_EQ(texto_antes_punto("2024"), "");

    const std::pair<const char*, const char*> sin_parentesis[] = {
        {"Madrid (28)", "Madrid"},
        {"Madrid  (28)", "Madrid"},
        {"abc)", ""},
        {"Madrid", "Madrid"},
        {"", ""},
        {"a (b) c (d)", "a"},
        {"Madrid (28) ", "Madrid (28) "},
    };
    for (const auto& [texto, queda] : sin_parentesis)
        EXPECT_EQ(quita_parentesis(texto), queda) << texto;

    const std::pair<const char*, const char*> entre[] = {
        {"Madrid (28)", "28"},
        {"Madrid", "Madri"},
        {"", ""},
        {"(", ""},
        {"abc(", ""},
        {"()", ""},
        {"a (b) c (d)", "b) c (d"},
    };
    for (const auto& [texto, dentro] : entre)
        EXPECT_EQ(texto_entre_parentesis(texto), dentro) << texto;
}

TEST(RutinasTexto, RemoveCharacters) {
    EXPECT_EQ(QuitarCaracteres("B-12.345", "-."), "B12345");
    EXPECT_EQ(QuitarCaracteres("B-12.345", ""), "B-12.345");
    EXPECT_EQ(QuitarCaracteres("Año añejo", "a"), "Año ñejo");
    EXPECT_EQ(QuitarCaracteres("", "-"), "");
}

// Each number and width as QString::arg writes it with zeros: a negative number, one wider than its
// field and the ends of the range among them.
TEST(RutinasTexto, DigitsWithLeadingZerosAsArgWritesThem) {
    const std::pair<qint32, int> casos[] = {{0, 7},        {7, 7},         {2600001, 7},   {9999999, 7},
                                            {10000000, 7}, {123456789, 7}, {-1, 7},        {-2600001, 7},
                                            {26, 2},       {5, 2},         {123, 2},       {0, 1},
                                            {99999, 5},    {100000, 5},    {2147483647, 7}, {-2147483647 - 1, 7},
                                            {42, 10},      {2147483647, 10}};
    for (const auto& [n, ancho] : casos)
        EXPECT_EQ(con_ceros(n, ancho), QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0'))) << n << " " << ancho;
}
