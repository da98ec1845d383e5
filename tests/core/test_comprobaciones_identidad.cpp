/*
 * Checks the letter of a NIF, the two control digits of a bank account and the province found from
 * a postal code. Apart from the pure digit calculation, the functions work on Qt fields, so the
 * tests put text in a field, call the function and then look at the text left behind and at the
 * messages recorded in the fixture's msg. That record grows until limpia() empties it, which is
 * why loops that expect messages clear it before each case. The ComprobarDC setting decides
 * whether empty control digits are filled in or refused.
 */
#include "PruebaTarnex.h"
#include "core/widgets/CamposTexto.h"
#include "core/text/ComprobacionesIdentidad.h"
#include "core/config/Configuracion.h"

#include <QComboBox>
#include <QLineEdit>

using namespace tarnex;

namespace {
// Compared whole with the text shown, so a change of wording in the program must be made here too.
// fromUtf8 keeps the accented letters right.
const QString MensajeNif = QString::fromUtf8(
    "Error, la letra del NIF/CIF no corresponde con el dato. Revise el número de NIF/CIF.");
const QString MensajeDC = QString::fromUtf8(
    "Error, el dígito de control no es correcto. Revise todos los campos bancarios.");
}  // namespace

class ComprobacionesIdentidad : public pruebas::PruebaTarnex {};

// Expected letters worked out by hand from number mod 23 over "TRWAGMYFPDXBNJZSQVHLCKE".
TEST_F(ComprobacionesIdentidad, NifLetter) {
    struct Caso {
        const char* tecleado;
        const char* queda;
        bool aceptado;
    };
    // Only the entries that begin with a digit have their letter checked, and those need exactly
    // eight digits and one letter. So 0T is refused although 0 mod 23 gives T, while 00000023T
    // passes because 23 mod 23 is 0.
    const Caso casos[] = {
        {"12345678z", "12345678Z", true},  // 12345678 mod 23 = 14
        {"12345678A", "12345678A", false},
        {"87654321X", "87654321X", true},  // mod 23 = 10
        {"45678912s", "45678912S", true},  // mod 23 = 15
        {"00000023T", "00000023T", true},
        {"00000001R", "00000001R", true},
        {"00000000T", "00000000T", true},
        {"0T", "0T", false},  // not written with eight digits
        {"1R", "1R", false},
        {"012345678Z", "012345678Z", false},
        {"12345678", "12345678", false},  // no letter at all
        {"1234 5678Z", "1234 5678Z", false},
        {"1-2345678Z", "1-2345678Z", false},
        {"12345678ZZ", "12345678ZZ", false},
        {"123456789012345678901234567890R", "123456789012345678901234567890R", false},
        {"x1234567l", "X1234567L", true},  // foreign residents: no check
        {"B12345678", "B12345678", true},  // companies: no check
        {"", "", true},
        {" 12345678A", " 12345678A", true},
    };
    QLineEdit campo;
    for (const Caso& c : casos) {
        msg.limpia();
        campo.setText(QString::fromUtf8(c.tecleado));
        // The field is both input and output: an accepted lower-case letter comes back as a
        // capital, and a refused text stays for the user to correct.
        comprueba_letra_nif(&campo);
        EXPECT_EQ(campo.text(), QString::fromUtf8(c.queda)) << c.tecleado;
        if (c.aceptado) {
            EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << c.tecleado;
        } else {
            // ASSERT rather than EXPECT, because ultimo() below needs a recorded message to look
            // at.
            ASSERT_EQ(msg.textos_mostrados(), QStringList({MensajeNif})) << c.tecleado;
            EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
            EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
        }
    }
    // A missing field must be tolerated; the test passes here simply by getting through the call.
    comprueba_letra_nif(nullptr);
}

// Expected digits worked out by hand with the weights 1,2,4,8,5,10,9,7,3,6 over "00" + bank and
// branch and over the account, each digit 11 - (sum mod 11), 10 -> 1 and 11 -> 0.
TEST_F(ComprobacionesIdentidad, BankControlDigits) {
    // Bank and branch: 4+16+15+40+45+42+21+48 = 231, remainder 0, so 11 becomes 0. Account:
    // 1+4+12+32+25+60+63+56+27+0 = 280, remainder 5, so 11 - 5 = 6.
    EXPECT_EQ(digitos_control("12345678", "1234567890"), "06");
    EXPECT_EQ(digitos_control("21000418", "0200051332"), "45");
    EXPECT_EQ(digitos_control("00000000", "0000000000"), "00");  // remainder 0 -> 11 -> 0
    EXPECT_EQ(digitos_control("10000003", "0000000000"), "00");  // remainder 0
    EXPECT_EQ(digitos_control("10000005", "0000000000"), "10");  // remainder 1 -> 10 -> 1
    EXPECT_EQ(digitos_control("00000000", "0000000001"), "05");
    EXPECT_EQ(digitos_control("00000000", "0000000011"), "02");
    EXPECT_EQ(digitos_control("00000000", "2000000000"), "09");
    // Short texts count as zero-padded; what is not a digit counts for nothing.
    EXPECT_EQ(digitos_control("345678", "1234567890"), digitos_control("00345678", "1234567890"));
    // The x keeps its place and adds 0: the sum falls from 231 to 216, remainder 7, digit 4.
    // Dropping it and padding again would shift the weights and give 6.
    EXPECT_EQ(digitos_control("12x45678", "1234567890"), "46");
    EXPECT_EQ(digitos_control("", ""), "00");
}

TEST_F(ComprobacionesIdentidad, ControlDigitsFilledOnlyWhenNoneWereTyped) {
    QLineEdit dc;
    // An empty setting and "No" must behave alike: digits are filled in when missing, yet typed
    // ones are still checked.
    for (const char* ajuste : {"", "No"}) {
        SaveSetting("Opciones", "ComprobarDC", ajuste);
        msg.limpia();
        dc.clear();
        EXPECT_TRUE(comprueba_digito_control(&dc, "12345678", "1234567890"));
        EXPECT_EQ(dc.text(), "06");
        // Blanks alone count as nothing typed, so they are replaced as an empty field is.
        dc.setText("  ");
        EXPECT_TRUE(comprueba_digito_control(&dc, "12345678", "1234567890"));
        EXPECT_EQ(dc.text(), "06");
        EXPECT_TRUE(comprueba_digito_control(&dc, "12345678", "1234567890"));
        EXPECT_TRUE(msg.textos_mostrados().isEmpty());
        // Typed digits that do not match are refused, never replaced.
        dc.setText("07");
        EXPECT_FALSE(comprueba_digito_control(&dc, "12345678", "1234567890"));
        EXPECT_EQ(dc.text(), "07");
        ASSERT_EQ(msg.textos_mostrados(), QStringList({MensajeDC}));
        EXPECT_EQ(msg.ultimo().icono, Icono::Critico);
        EXPECT_EQ(msg.ultimo().titulo, "Tarnex Gestión");
    }
}

// With the setting at "Si" an empty field is an error and stays empty, where the other mode would
// have filled in 06. Swapped digits and a lone 6 are refused as well, so the match covers both
// positions.
TEST_F(ComprobacionesIdentidad, ControlDigitsCheckedWithComprobarDC) {
    SaveSetting("Opciones", "ComprobarDC", "Si");
    QLineEdit dc("06");
    EXPECT_TRUE(comprueba_digito_control(&dc, "12345678", "1234567890"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    for (const char* mal : {"60", "6", "", "ab"}) {
        msg.limpia();
        dc.setText(mal);
        EXPECT_FALSE(comprueba_digito_control(&dc, "12345678", "1234567890")) << mal;
        EXPECT_EQ(dc.text(), mal);
        EXPECT_EQ(msg.textos_mostrados(), QStringList({MensajeDC})) << mal;
    }
    // With no field there is nothing to compare, and the answer is false.
    EXPECT_FALSE(comprueba_digito_control(nullptr, "12345678", "1234567890"));
}

TEST_F(ComprobacionesIdentidad, ProvinceFromPostalCode) {
    struct Caso {
        const char* codigo;
        const char* provincia;  // nullptr: left as it was
    };
    // The results fit a code read as a number whose thousands give the province: 8001 and 0008001
    // both give 8, while 28 gives 0 and finds none. Outer blanks are ignored, but an inner one
    // spoils the code.
    const Caso casos[] = {
        {"28001", "Madrid"},      {"08001", "Barcelona"},
        {"8001", "Barcelona"},    {"01001", "Alava"},
        {"10001", "Cáceres"},     {"15001", "A Coruña"},
        {"29001", "Málaga"},      {"38001", "Santa Cruz de Tenerife"},
        {"50001", "Zaragoza"},    {" 24001 ", "León"},
        {"0008001", "Barcelona"}, {"28", nullptr},
        {"52001", nullptr},       {"51001", nullptr},
        {"00001", nullptr},       {"99999", nullptr},
        {"ABCDE", nullptr},       {"", nullptr},
        {"-8001", nullptr},       {"28 001", nullptr},
    };
    QLineEdit cp;
    QLineEdit provincia;
    for (const Caso& c : casos) {
        // A marker that is no province, so a lookup that finds nothing can be told from one that
        // clears the field.
        provincia.setText("sin cambiar");
        cp.setText(QString::fromUtf8(c.codigo));
        provincia_de_codigo_postal(&cp, &provincia);
        EXPECT_EQ(provincia.text(), QString::fromUtf8(c.provincia ? c.provincia : "sin cambiar"))
            << c.codigo;
    }
    QComboBox combo;
    // The list has no items, so the combo must be editable to show a name that is not among them.
    combo.setEditable(true);
    cp.setText("46001");
    provincia_de_codigo_postal(&cp, &combo);
    EXPECT_EQ(combo.currentText(), "Valencia");
    provincia_de_codigo_postal(nullptr, &combo);
    provincia_de_codigo_postal(&cp, nullptr);
    // msg is not cleared anywhere in this test, so this covers every lookup above: an unknown code
    // is passed over in silence.
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
}
