/*
 * Pins MD5, Base64, Windows-1252 and the bank character sets to fixed results. The text functions
 * do not share one byte form: Md5Hex hashes UTF-8, the Base64 text functions take one byte per
 * character, and a_ansi uses Windows-1252, so one letter can give different bytes in each.
 * Malformed Base64 throws ErrorTarnex, whereas characters that a set lacks are replaced or dropped
 * without an error.
 */
#include "core/base/ErrorTarnex.h"
#include "core/codec/Ansi.h"
#include "core/codec/Base64Coder.h"
#include "core/codec/JuegoCaracteres.h"
#include "core/codec/modMD5.h"

#include <gtest/gtest.h>

using namespace tarnex;

TEST(Md5, Rfc1321VectorsInLowerCase) {
    // MD5 adds one marker byte and eight of length, and works in blocks of 64. At most 55 bytes
    // fit in one block, so 56 need a second, and 121 (64 + 57) need a third.
    const std::pair<QString, QString> casos[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QString("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
        // Lengths that sit on the padding boundaries.
        {QString(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {QString(121, 'a'), "f6acfca2d47c87f2b14ca038234d3614"},
        {QString(120, 'a') + "b", "c06266c538e80fa6d2d562a4bcedbfcc"},
    };
    for (const auto& [texto, digest] : casos) EXPECT_EQ(Md5Hex(texto), digest) << texto.size();
}

TEST(Md5, EveryCharacterCountsAndThereIsNoLengthLimit) {
    // UTF-8 bytes: characters outside 1252 do not collapse into "?".
    EXPECT_EQ(Md5Hex(QString::fromUtf8("ñ")), "94e9342ecbb1458b6043ecd3bfcbc192");
    // Hashed as the three bytes E2 82 AC, not as the single byte 80 it has in Windows-1252.
    EXPECT_EQ(Md5Hex(QString::fromUtf8("€")), "bca53fde466a76b7bee3e18997e94a7a");
    EXPECT_NE(Md5Hex(QString::fromUtf8("Ω")), Md5Hex("?"));
    const QString largo(40000, 'x');
    // Only the last of the 40000 characters differs, so a digest of a shortened text would come
    // out equal.
    EXPECT_NE(Md5Hex(largo), Md5Hex(largo.left(39999) + "y"));
}

TEST(Base64, Rfc4648VectorsBothWays) {
    const std::pair<QString, QString> casos[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QString::fromUtf8("ñ"), "8Q=="},
    };
    for (const auto& [texto, b64] : casos) {
        EXPECT_EQ(CodificarBase64Texto(texto), b64);
        EXPECT_EQ(DecodificarBase64Texto(b64), texto);
    }
}

TEST(Base64, OneBytePerCharacterView) {
    // The euro sign lies above U+00FF and has no single byte in this view, although a_ansi does
    // give it one.
    EXPECT_EQ(CodificarBase64Texto(QString::fromUtf8("€")), "Pw==");  // "?"
    EXPECT_EQ(DecodificarBase64Texto("8Q=="), QString(QChar(0xF1)));
    const QString largo = CodificarBase64Texto(QString(1000, 'z'));
    // 1000 bytes make 334 groups of three, the last one padded, and each becomes four characters:
    // 1336.
    EXPECT_EQ(largo.size(), 1336);
    EXPECT_FALSE(largo.contains('\n'));
    // Includes the zero byte, at which code that treats the data as a C string would stop.
    const QByteArray todos = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i) b.append(char(i));
        return b;
    }();
    EXPECT_EQ(DecodificarBase64Bytes(CodificarBase64Bytes(todos)), todos);
}

TEST(Base64, ExtraTrailingPaddingIsDropped) {
    // The surplus signs form a complete group of four, so the length rule still holds.
    EXPECT_EQ(DecodificarBase64Texto("YWJj===="), "abc");
    EXPECT_EQ(DecodificarBase64Texto("YWI="), "ab");
    EXPECT_EQ(DecodificarBase64Texto("===="), "");
}

TEST(Base64, BadInputIsRefusedWithItsMessage) {
    const QString longitud = "Length of Base64 encoded input string is not a multiple of 4.";
    const QString caracter = "Illegal character in Base64 encoded data.";
    // Only "YWI" fails on length. The others have a valid length: a blank or line break inside is
    // not skipped, "-" and "_" of the URL alphabet are not accepted, and a lone "Y" carries six
    // bits, too few for a byte.
    const std::pair<QString, QString> casos[] = {
        {"YWI", longitud},  {"YW I", caracter},  {"YW%I", caracter},
        {"YW=I", caracter}, {"Y===", caracter},  {"YWJjZ===", caracter},
        {"YW-_", caracter}, {"YW\nI", caracter}, {QString::fromUtf8("YWñ="), caracter},
    };
    for (const auto& [texto, descripcion] : casos) {
        try {
            DecodificarBase64Texto(texto);
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "aceptado: " << texto.toStdString();
        } catch (const ErrorTarnex& e) {
            EXPECT_EQ(e.numero(), ErrorBase64);
            EXPECT_EQ(e.descripcion(), descripcion) << texto.toStdString();
        }
    }
}

TEST(Ansi, Windows1252BothWays) {
    EXPECT_EQ(a_ansi(QString::fromUtf8("ºñÑ€…")), QByteArray("\xBA\xF1\xD1\x80\x85"));
    // The emoji takes two QChar units but yields a single "?"; the other one stands for the omega.
    EXPECT_EQ(a_ansi(QString::fromUtf8("Ω😀x")), QByteArray("??x"));
    QByteArray todos;
    for (int i = 0; i < 256; ++i) todos.append(char(i));
    // Windows-1252 leaves a few byte values unassigned, such as 81 and 8D; these too must survive
    // the round trip.
    EXPECT_EQ(a_ansi(de_ansi(todos)), todos);
    EXPECT_EQ(de_ansi("\x80\x9F"), QString::fromUtf8("€Ÿ"));
}

// What the bank files' cleaning makes of what the names pasted from elsewhere carry: letters typed
// as base and accent, blanks of other kinds, joiners and marks left alone, compatibility forms.
TEST(JuegoCaracteres, CadaJuegoGuardaLoSuyoYCambiaLoDemas) {
    struct Caso {
        const char16_t* texto;
        const char16_t* sepa;
        const char16_t* csb19;
    };
    // Sepa reduces letters to their plain base, while Csb19 keeps ñ, é, º, ½ and Œ. Runs of blanks
    // become one and those at the end go, so removing the emoji between two blanks leaves a single
    // blank. Greek and Cyrillic disappear from both.
    const Caso casos[] = {
        {u"Jose\u0301 Nun\u0303ez", u"Jose Nunez", u"José Nuñez"},
        {u"Ana\tRuiz\r\nSL\u00A0", u"Ana Ruiz SL", u"Ana Ruiz SL"},
        {u"Fam\u00ADilia \U0001F468\u200D\U0001F469\u200D\U0001F467 Oy", u"Familia Oy", u"Familia Oy"},
        {u"½ kg ﬁno Nº\u0332", u"1 2 kg fino No", u"½ kg fino Nº"},
        {u"Ǆemal Œuvre ıi", u"DZemal OEuvre ii", u"DZemal Œuvre ii"},
        {u"Ελλάδα Россия", u"", u""},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromUtf16(c.texto);
        EXPECT_EQ(texto_en_juego(t, JuegoCaracteres::Sepa), QString::fromUtf16(c.sepa)) << t.toStdString();
        EXPECT_EQ(texto_en_juego(t, JuegoCaracteres::Csb19), QString::fromUtf16(c.csb19)) << t.toStdString();
    }
    // Inside a record the blanks stay where they are: a field keeps its place.
    EXPECT_EQ(a_juego(QStringLiteral("12  ab\t"), JuegoCaracteres::Sepa), QStringLiteral("12  ab "));
}
