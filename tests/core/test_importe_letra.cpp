/*
 * Checks how an amount is written out, in words by importe_en_letra and in figures by
 * texto_importe_monedas. The first test runs a table of amounts through the words and compares
 * each text exactly. The second sets the currency fields of the program state and the stored
 * captions, calling the same function after each change, so its later blocks build on what the
 * earlier ones left set.
 */
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/text/ImporteLetra.h"
#include "core/config/Configuracion.h"

#include <cmath>

using namespace tarnex;

namespace {
class ImporteLetra : public pruebas::PruebaTarnex {};
}  // namespace

// The doubled and leading blanks belong to the expected text: 200 has two blanks before EUROS and
// 1000 starts with one, so tidying the spaces breaks these cases.
TEST_F(ImporteLetra, AmountsInWordsKeepEveryBlank) {
    struct {
        double importe;
        // 1 is pesetas and 2 euros. It also decides the gender of the words: 21 gives VEINTIUNA
        // PESETAS, but 21000 keeps VEINTIUN before MIL.
        qint16 moneda;
        const char* letras;
    } casos[] = {
        {0, 2, "CERO EUROS"},
        {1, 2, "UN EUROS"},
        {16, 2, "DIECISEIS EUROS"},
        {15, 2, "QUINCE EUROS"},
        {21, 2, "VEINTIUN EUROS"},
        {31, 2, "TREINTA Y UN EUROS"},
        {40, 2, "CUARENTA EUROS"},
        {100, 2, "CIEN EUROS"},
        {101, 2, "CIENTO UN EUROS"},
        {200, 2, "DOSCIENTOS  EUROS"},
        {1000, 2, " MIL  EUROS"},
        {1100, 2, " MIL CIEN EUROS"},
        {21000, 2, "VEINTIUN MIL  EUROS"},
        {100000, 2, "CIEN MIL  EUROS"},
        {111111, 2, "CIENTO ONCE MIL CIENTO ONCE EUROS"},
        {1000000, 2, "UN MILLON  EUROS"},
        {1500000, 2, "UN MILLON QUINIENTOS  MIL  EUROS"},
        {21000000, 2, "VEINTIUN MILLONES  EUROS"},
        {1000000000, 2, " MIL  MILLONES  EUROS"},
        {2000000000, 2, "DOS MIL  MILLONES  EUROS"},
        {999999999999, 2,
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS "
         "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE EUROS"},
        {0.5, 2, "CERO EUROS CINCUENTA CENTIMOS"},
        {100.05, 2, "CIEN EUROS CINCO CENTIMOS"},
        {1234567.89, 2,
         "UN MILLON DOSCIENTOS TREINTA Y CUATRO MIL QUINIENTOS SESENTA Y SIETE EUROS OCHENTA Y "
         "NUEVE CENTIMOS"},
        // rounded to cents before the split
        {0.999, 2, "UN EUROS"},
        {0.125, 2, "CERO EUROS TRECE CENTIMOS"},
        {2.675, 2, "DOS EUROS SESENTA Y OCHO CENTIMOS"},
        {19.999, 2, "VEINTE EUROS"},
        {-12.5, 2, "MENOS DOCE EUROS CINCUENTA CENTIMOS"},
        {-0.001, 2, "CERO EUROS"},
        // pesetas
        {1, 1, "UNA PESETAS"},
        {21, 1, "VEINTIUNA PESETAS"},
        {200, 1, "DOSCIENTAS  PESETAS"},
        {21000, 1, "VEINTIUN MIL  PESETAS"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(importe_en_letra(c.importe, c.moneda), QString::fromUtf8(c.letras)) << c.importe;
    EXPECT_EQ(importe_en_letra(45, 2, true), "CUARENTA Y CINCO");
    // Not a number gives an empty text, without even the currency name.
    EXPECT_EQ(importe_en_letra(std::nan(""), 2), "");
}

TEST_F(ImporteLetra, CaptionInOneOrBothCurrencies) {
    auto& e = estado();
    e.MonedaDual = true;
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.DecPesetas = 0;
    e.RelacionMonedas = 166.386;
    // 100 x 166.386 = 16638.6, shown as 16.639 because pesetas have no decimals here.
    EXPECT_EQ(texto_importe_monedas(100.0), "100,00 (16.639 pts.)");
    SaveSetting("Opciones", "TextoMonedaSecundaria", "ptas");
    EXPECT_EQ(texto_importe_monedas(100.0), "100,00 (16.639 ptas)");
    EXPECT_EQ(texto_importe_monedas(QString("abc")), "");
    EXPECT_EQ(texto_importe_monedas(QVariant()), "");

    e.MonedaPrincipal = 1;
    EXPECT_EQ(texto_importe_monedas(16638.6), "16.639 (100,00 euros)");
    // This setting names the euros even while pesetas are the main currency.
    SaveSetting("Opciones", "TextoMonedaPrincipal", "€");
    EXPECT_EQ(texto_importe_monedas(16638.6), "16.639 (100,00 €)");

    e.MonedaDual = false;
    e.MonedaPrincipal = 2;
    EXPECT_EQ(texto_importe_monedas(100.0), "100,00");
}
