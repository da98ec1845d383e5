#include "core/text/CodigosBancarios.h"

#include <gtest/gtest.h>

using namespace tarnex;

// Expected check digits were worked out apart from this code, with the MOD 97-10 routines of
// python-stdnum (stdnum.iso7064.mod_97_10, stdnum.iban, stdnum.eu.at_02) and by hand.

TEST(CodigosBancarios, CalcularIBAN) {
    struct Caso {
        const char* cuenta;
        const char* pais;
        const char* esperado;
    };
    const Caso casos[] = {
        {"21000418450200051332", "ES", "ES91"},
        {"00491500051234567892", "ES", "ES60"},
        {"01821234810123456789", "ES", "ES08"},
        {"00000000000000000000", "ES", "ES82"},
        // Spaces anywhere in the account are ignored; the country code comes back upper case.
        {"1234 5678 06 1234567890", "es", "ES68"},
        {"12345678061234567890", "eS", "ES68"},
        // Only spaces: the same as an empty number before the country digits.
        {"    ", "ES", "ES82"},
        // Small check digits keep their leading zero; the largest are 98.
        {"00491500050000000006", "ES", "ES06"},
        {"21000418450000000037", "ES", "ES02"},
        {"21000418450000000055", "ES", "ES98"},
        // No country: the digits alone, computed with 000000 after the account.
        {"12345678061234567890", "", "84"},
        {"21000418450200051332", "", "10"},
        // One letter pads to six digits (140000); three letters give six already (142825).
        {"21000418450200051332", "E", "E78"},
        {"21000418450200051332", "ESP", "ESP66"},
        // The whole account takes part, even past the 23 characters a Spanish one needs.
        {"123456780612345678901234", "ES", "ES06"},
        // Nothing to compute with: a letter in the account, or a country character that does
        // not give digits.
        {"2100041845020005133A", "ES", "ZZZZ"},
        {"ES91 2100 0418", "ES", "ZZZZ"},
        {"2100-0418", "ES", "ZZZZ"},
        {"21000418450200051332", "1", "ZZZZ"},
        {"", "ES", ""},
        {"", "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CalcularIBAN(QString::fromUtf8(c.cuenta), QString::fromUtf8(c.pais)),
                  c.esperado)
            << c.cuenta << " / " << c.pais;
}

TEST(CodigosBancarios, CalculatedIbanGroupsIntoTheWholeNumber) {
    const QString cuenta = "21000418450200051332";
    const QString iban = CalcularIBAN(cuenta, "ES") + cuenta;
    EXPECT_EQ(iban.size(), 24);
    EXPECT_EQ(FormatearIBAN(iban, 4), "ES91 2100 0418 4502 0005 1332");
}

TEST(CodigosBancarios, FormatearIBAN) {
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"123", "123"},
        {"1234", "1234"},
        {"123456789", "1234 5678 9"},
        {"ES8200000000000000000000", "ES82 0000 0000 0000 0000 0000"},
        // A space already in the text is grouped like any other character.
        {"ES12 3456", "ES12  345 6"},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(FormatearIBAN(texto), esperado) << texto;
    EXPECT_EQ(FormatearIBAN(QString(24, 'X')).size(), 29);
}

TEST(CodigosBancarios, CalcularIdentificadorAcreedor) {
    struct Caso {
        const char* nif;
        const char* comercial;
        const char* pais;
        bool guiones;
        const char* esperado;
    };
    const Caso casos[] = {
        {"B00000000", "000", "ES", false, "ES81000B00000000"},
        {"B00000000", "000", "ES", true, "ES81-000-B00000000"},
        // Published examples: Spain's and the German central bank's test identifier.
        {"47690558N", "ZZZ", "ES", false, "ES23ZZZ47690558N"},
        {"09999999999", "ZZZ", "DE", false, "DE98ZZZ09999999999"},
        // Lower case and punctuation are cleaned before the digits are worked out.
        {"b-0000000.0", "000", "es", false, "ES81000B00000000"},
        {"  b-0000000.0 ", "000", "ES", true, "ES81-000-B00000000"},
        // The business code is shown but takes no part in the check digits.
        {"B00000000", "ABC", "ES", false, "ES81ABCB00000000"},
        // Shorter than nine characters: exactly one "0" in front.
        {"12345678", "000", "ES", false, "ES98000012345678"},
        {"1234567", "000", "ES", false, "ES4700001234567"},
        {"---", "000", "ES", false, "ES820000"},
        // Country codes: none, or one letter, always followed by exactly "00".
        {"B00000000", "000", "", false, "44000B00000000"},
        {"B00000000", "000", "E", false, "E88000B00000000"},
        // A character that is neither a letter A-Z nor a digit leaves nothing to compute.
        {"B0000000Ñ", "000", "ES", false, "ZZZZ"},
        {"", "000", "ES", true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CalcularIdentificadorAcreedor(QString::fromUtf8(c.nif),
                                                QString::fromUtf8(c.comercial),
                                                QString::fromUtf8(c.pais), c.guiones),
                  QString::fromUtf8(c.esperado))
            << c.nif << " / " << c.pais;
}

TEST(CodigosBancarios, SustituirCaracteres) {
    struct Caso {
        const char* texto;
        int modo;
        const char* quitar;
        const char* pares;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Peña", 0, "", "ÑNñnÇCçc", "PENA"},
        {"Ñandú Peña Çà", 3, "", "ÑNñnÇCçc", "Nandú Pena Cà"},
        {"  b-0000000.0 ", 0, " ?/-?:().,'+?.", "", "B00000000"},
        {"ES81-000 B/1", 3, " -/", "", "ES81000B1"},
        // Removal comes first, so what a pair produces is not removed again; an unpaired last
        // character of the pair list is removed.
        {"abcabc", 3, "", "abc", "bbbb"},
        {"ab", 3, "b", "ab", "b"},
        // Comparisons are exact: case counts in removal and pairs.
        {"AaBb", 3, "a", "Bx", "Axb"},
        // Case change covers accented letters, which keep their accents.
        {"Camión", 0, "", "", "CAMIÓN"},
        {"CAMIÓN", 1, "", "", "camión"},
        {"CaMiÓn", 7, "", "", "CaMiÓn"},
        // Only spaces at both ends go, and after the case change.
        {"  a b \t", 0, "", "", "A B \t"},
        {"   ", 0, "", "", ""},
        {"", 0, " -", "ab", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SustituirCaracteres(QString::fromUtf8(c.texto), c.modo,
                                      QString::fromUtf8(c.quitar), QString::fromUtf8(c.pares)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
    // The lists the bank files use.
    EXPECT_EQ(SustituirCaracteres("Peña", 0, QString(), kParesNombres), "PENA");
    EXPECT_EQ(SustituirCaracteres("(B+0'0,0:0?0/0)", 0, kQuitarNif, QString()), "B000000");
    EXPECT_EQ(SustituirCaracteres("ES81-000 B/1", 3, kQuitarIdentificador, QString()),
              "ES81000B1");
}

TEST(CodigosBancarios, RellenarDerecha) {
    struct Caso {
        const char* texto;
        int longitud;
        const char* relleno;
        const char* esperado;
    };
    const Caso casos[] = {
        {"AB", 5, "xy", "ABxyxyxy"},
        {"AB", 5, " ", "AB   "},
        {"AB", 5, "", "AB"},
        {"ABCDEF", 5, " ", "ABCDEF"},
        {"ABCDE", 5, " ", "ABCDE"},
        {"", 3, "0", "000"},
        {"AB", -1, " ", "AB"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RellenarDerecha(c.texto, c.longitud, c.relleno), c.esperado) << c.texto;
}
