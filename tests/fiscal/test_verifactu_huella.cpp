// The fingerprint of VERI*FACTU records by the AEAT's algorithm, with its three worked examples,
// and the time of a record in Europe/Madrid with the offset of its own day.

#include "fiscal/verifactu/HuellaVerifactu.h"
#include "fiscal/verifactu/AjustesVerifactu.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tarnex;

// Checks the functions that give a record its fingerprint, time, amounts and tax number check,
// with fixed inputs and no database. The fingerprint examples form a chain: the first result goes
// into the second, and the second into the cancellation, so an early error also spoils the later
// ones.
TEST(HuellaVerifactu, TheAeatWorkedExamplesComeOutExactly) {
    const QString primera = huella_alta_verifactu("89890001K", "12345678/G33", "01-01-2024", "F1", "12.35", "123.45", "",
                                                  "2024-01-01T19:20:30+01:00");
    EXPECT_EQ(primera, "3C464DAF61ACB827C65FDA19F352A4E3BDC2C640E9E9FC4CC058073F38F12F60");
    const QString segunda = huella_alta_verifactu("89890001K", "12345679/G34", "01-01-2024", "F1", "12.35", "123.45",
                                                  primera, "2024-01-01T19:20:35+01:00");
    EXPECT_EQ(segunda, "F7B94CFD8924EDFF273501B01EE5153E4CE8F259766F88CF6ACB8935802A2B97");
    EXPECT_EQ(huella_anulacion_verifactu("89890001K", "12345679/G34", "01-01-2024", segunda, "2024-01-01T19:20:40+01:00"),
              "177547C0D57AC74748561D054A9CEC14B4C4EA23D1BEFD6F2E69E3A388F90C68");
    // Values are trimmed; a trailing zero is another value.
    EXPECT_EQ(huella_alta_verifactu(" 89890001K ", "12345678/G33 ", "01-01-2024", "F1", "12.35", " 123.45", "",
                                    "2024-01-01T19:20:30+01:00"),
              primera);
    EXPECT_NE(huella_alta_verifactu("89890001K", "12345678/G33", "01-01-2024", "F1", "12.350", "123.45", "",
                                    "2024-01-01T19:20:30+01:00"),
              primera);
}

TEST(HuellaVerifactu, ARecordsTimeIsMadridsWithTheRealOffsetOfItsDayAndNoFraction) {
    struct Caso {
        QDateTime utc;
        const char* esperado;
    };
    // In winter 09:05:07.450 UTC becomes 10:05:07 and the milliseconds are dropped; in summer
    // 22:30 gains two hours and passes to the next day. On 28 March the clocks jump from 02:00 to
    // 03:00 at 01:00 UTC, so one second later is already 03:00:01.
    const Caso casos[] = {
        {QDateTime(QDate(2027, 1, 15), QTime(9, 5, 7, 450), Qt::UTC), "2027-01-15T10:05:07+01:00"},
        {QDateTime(QDate(2027, 7, 15), QTime(22, 30, 0), Qt::UTC), "2027-07-16T00:30:00+02:00"},
        // The night the clocks go forward, just after.
        {QDateTime(QDate(2027, 3, 28), QTime(1, 0, 1), Qt::UTC), "2027-03-28T03:00:01+02:00"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fecha_hora_huso_verifactu(c.utc), c.esperado);
        // Whatever zone the computer's clock is in.
        EXPECT_EQ(fecha_hora_huso_verifactu(c.utc.toTimeZone(QTimeZone("America/New_York"))), c.esperado);
    }
}

TEST(HuellaVerifactu, AmountsHaveAPointAndTwoDecimals) {
    EXPECT_EQ(importe_verifactu(123.45), "123.45");
    EXPECT_EQ(importe_verifactu(150), "150.00");
    // An amount that rounds to zero must also lose its sign; plain formatting to two decimals
    // would give -0.00.
    EXPECT_EQ(importe_verifactu(-0.001), "0.00");
    EXPECT_EQ(importe_verifactu(-300), "-300.00");
    EXPECT_EQ(importe_verifactu(1234567.1), "1234567.10");
}

TEST(HuellaVerifactu, ANifIsCheckedByItsCheckCharacter) {
    // For a personal number the letter comes from the remainder by 23: 12345678 leaves 14, which
    // is Z. With a leading X, read as 0, 1234567 leaves 19, which is L.
    for (const char* bueno : {"89890001K", "B00000034", "A99800005", "12345678Z", "X1234567L", "Q2826000H", "B12345674",
                              "A58818501"})
        EXPECT_TRUE(nif_correcto(bueno)) << bueno;
    // Besides wrong check characters, these include numbers one character short, an initial that
    // no company uses and the empty text.
    for (const char* malo : {"89890001A", "B00000035", "12345678", "B0000003", "X1234567Z", "Q2826000J", "I00000034", "",
                             "B12345675", "Q2826000B", "ZZZZZZZZZ"})
        EXPECT_FALSE(nif_correcto(malo)) << malo;
}
