#include "PruebaTarnex.h"
#include "ZonaPrueba.h"
#include "core/base/Reloj.h"
#include "core/text/Formato.h"

#include <QTimeZone>

using namespace tarnex;

namespace {

class RelojPrueba : public pruebas::PruebaTarnex {};

// The clock tells the user's day and time however the moment was set (UTC, local or an
// offset): a moment given in UTC near midnight is another day east and west of Greenwich.
TEST_F(RelojPrueba, TodayIsTheLocalDayOfTheMomentInEveryZone) {
    const QDateTime momento(QDate(2027, 3, 15), QTime(23, 30), QTimeZone::utc());
    const struct {
        const char* zona;
        QDate dia;
        QTime hora;
    } casos[] = {
        {"Europe/Madrid", QDate(2027, 3, 16), QTime(0, 30)},   {"Atlantic/Canary", QDate(2027, 3, 15), QTime(23, 30)},
        {"America/New_York", QDate(2027, 3, 15), QTime(19, 30)}, {"America/Bogota", QDate(2027, 3, 15), QTime(18, 30)},
        {"UTC", QDate(2027, 3, 15), QTime(23, 30)},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(pruebas::ZonaPrueba::existe(c.zona)) << c.zona << ": tzdata is missing";
        const pruebas::ZonaPrueba en(c.zona);
        reloj(momento);
        EXPECT_EQ(hoy(), c.dia) << c.zona;
        EXPECT_EQ(hora_actual(), c.hora) << c.zona;
        EXPECT_EQ(ahora(), momento) << c.zona;
        EXPECT_EQ(ahora().timeSpec(), Qt::LocalTime) << c.zona;
        EXPECT_EQ(formatea(QVariant(hoy())), c.dia.toString("dd-MM-yyyy")) << c.zona;
    }
    // A moment given in local time is that very reading.
    const pruebas::ZonaPrueba en("Europe/Madrid");
    reloj(QDateTime(QDate(2027, 10, 31), QTime(23, 59, 59)));
    EXPECT_EQ(hoy(), QDate(2027, 10, 31));
    EXPECT_EQ(hora_actual(), QTime(23, 59, 59));
}

}  // namespace
