/*
 * Checks the reading of typed IBANs against cases computed by a separate Python library and
 * against a fixed table of short or malformed input. The script prints one case per line,
 * casos_independientes turns the lines into records, and nombre converts the reader's result to
 * the same words so the two can be compared. The machine needs python3 at the path used here, with
 * stdnum installed.
 */
#include "core/text/IbanTecleado.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

using namespace tarnex;

namespace {

// IBANs worked out apart from this code by python-stdnum: Spanish accounts with their own control
// digits (stdnum.es.ccc) and IBAN check digits (stdnum.iban), written whole and in groups; the
// same with wrong IBAN check digits; foreign IBANs that stdnum accepts; and a Spanish IBAN whose
// check digits hold over an account with wrong control digits.
const char* kGenerador = R"(
import random
from stdnum import iban
from stdnum.es import ccc
r = random.Random(84)
def con_iban(pais, bban):
    return pais + iban.calc_check_digits(pais + '00' + bban) + bban
for n in range(8):
    b = ''.join(r.choice('0123456789') for _ in range(20))
    b = b[:8] + ccc.calc_check_digits(b) + b[10:]
    assert ccc.is_valid(b)
    i = con_iban('ES', b)
    assert iban.is_valid(i)
    print('Cuenta', iban.format(i) if n % 2 else i, b)
    mal = i[:2] + '%02d' % ((int(i[2:4]) + 1 + n) % 97 + 2) + i[4:]
    if mal != i and not iban.is_valid(mal):
        print('DigitoErroneo', mal, '-')
for pais, bban in (('DE', '370400440532013000'), ('FR', '20041010050500013M02606'), ('PT', '000201231234567890154')):
    i = con_iban(pais, bban)
    assert iban.is_valid(i)
    print('Extranjero', iban.format(i), '-')
b = '21000418' + '00' + '0200051332'
assert not ccc.is_valid(b)
print('Cuenta', con_iban('ES', b), b)
)";

// cuenta holds the 20 account digits for a Cuenta case and a lone dash for the others, which keeps
// the last word of every line present for the parser.
struct Caso {
    QString resultado, texto, cuenta;
};

// The first word is the result and the last the account; whatever is left is the IBAN, rejoined
// with blanks because it may be grouped. "Cuenta ES91 2100 0418 4502 0005 1332
// 21000418450200051332" gives the text "ES91 2100 0418 4502 0005 1332".
std::vector<Caso> casos_independientes() {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kGenerador)});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<Caso> r;
    for (const QString& linea : QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        QStringList partes = linea.split(u' ');
        const QString resultado = partes.takeFirst();
        const QString cuenta = partes.takeLast();
        r.push_back({resultado, partes.join(u' '), cuenta});
    }
    return r;
}

// These words must match those the script prints, letter for letter. A value outside the
// enumeration gives an empty string, which equals no expected word.
QString nombre(IbanTecleado::Resultado r) {
    switch (r) {
        case IbanTecleado::Resultado::Prefijo: return QStringLiteral("Prefijo");
        case IbanTecleado::Resultado::Cuenta: return QStringLiteral("Cuenta");
        case IbanTecleado::Resultado::DigitoErroneo: return QStringLiteral("DigitoErroneo");
        case IbanTecleado::Resultado::Incompleto: return QStringLiteral("Incompleto");
        case IbanTecleado::Resultado::Extranjero: return QStringLiteral("Extranjero");
    }
    return {};
}

}  // namespace

TEST(IbanTecleado, WholeIbansSplitIntoTheFourPartsOrAreRefusedWithTheirReason) {
    const std::vector<Caso> casos = casos_independientes();
    // With no wrong-digit case skipped the script prints 20 lines: 8 accounts, 8 wrong ones, 3
    // foreign and the last account. The minimum keeps an empty or cut output from passing through
    // a loop that checks little.
    ASSERT_GE(casos.size(), 15u);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const IbanTecleado r = lee_iban_tecleado(c.texto);
        EXPECT_EQ(nombre(r.resultado), c.resultado);
        if (c.resultado == QLatin1String("Cuenta")) {
            QString compacto = c.texto;
            compacto.remove(u' ');
            EXPECT_EQ(r.prefijo, compacto.left(4));
            // The bars fix the boundaries at 4, 4, 2 and 10 digits, so a digit that slips into the
            // neighbouring part fails even though the whole string of digits would still match.
            EXPECT_EQ(r.entidad + u'|' + r.sucursal + u'|' + r.digito_control + u'|' + r.cuenta,
                      c.cuenta.mid(0, 4) + u'|' + c.cuenta.mid(4, 4) + u'|' + c.cuenta.mid(8, 2) + u'|' +
                          c.cuenta.mid(10));
            // Lower case and blanks anywhere read the same.
            EXPECT_EQ(lee_iban_tecleado(QStringLiteral("  ") + compacto.toLower().insert(7, QStringLiteral("  "))).cuenta, r.cuenta);
        } else {
            EXPECT_TRUE(mensaje_iban_tecleado(r, c.texto, QStringLiteral("IBAN:")).startsWith(u"IBAN: "));
            // The message must quote the text as typed, blanks included, not the compacted form.
            EXPECT_TRUE(mensaje_iban_tecleado(r, c.texto, QStringLiteral("IBAN:")).contains(c.texto));
        }
    }
}

TEST(IbanTecleado, APrefixIsLeftAloneAndAShortSpanishIbanIsIncomplete) {
    const struct {
        const char* texto;
        IbanTecleado::Resultado resultado;
    } casos[] = {
        {"", IbanTecleado::Resultado::Prefijo},
        {"ES91", IbanTecleado::Resultado::Prefijo},
        {"es9", IbanTecleado::Resultado::Prefijo},
        {"ES91 2100 0418 4502 0005 133", IbanTecleado::Resultado::Incompleto},
        {"ES91 2100 0418 4502 0005 13322", IbanTecleado::Resultado::Incompleto},
        {"ES91 2100 0418 4502 0005 133A", IbanTecleado::Resultado::Incompleto},
        {"1234 5678", IbanTecleado::Resultado::Extranjero},
    };
    // Up to four characters count as a prefix, returned in capitals and with no message. After ES,
    // 23 or 25 characters are both Incompleto, and so are 24 with a letter among the digits; text
    // that does not start with ES is Extranjero even when it has no country letters.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const IbanTecleado r = lee_iban_tecleado(QString::fromLatin1(c.texto));
        EXPECT_EQ(nombre(r.resultado), nombre(c.resultado));
        if (c.resultado == IbanTecleado::Resultado::Prefijo) {
            EXPECT_EQ(r.prefijo, QString::fromLatin1(c.texto).toUpper());
            EXPECT_TRUE(mensaje_iban_tecleado(r, QString::fromLatin1(c.texto), "IBAN").isEmpty());
        }
    }
}
