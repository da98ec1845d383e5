#include "Archivo7zPrueba.h"
#include "PruebaTarnex.h"
#include "ZonaPrueba.h"

#include "admin/CopiaSeguridadNube.h"
#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QTimeZone>

using namespace tarnex;

namespace {

using CopiasCambioHora = pruebas::PruebaTarnex;

// The hour that the clock goes back in autumn reads twice: an archive written in its first pass
// is older than one written in the second, though its local time reads later.
TEST_F(CopiasCambioHora, PruningTakesTheOldestArchiveThroughTheHourTheClockGoesBack) {
    if (programa_archivador().isEmpty()) GTEST_SKIP() << "7za is not installed (p7zip-full)";
    ASSERT_TRUE(pruebas::ZonaPrueba::existe("Europe/Madrid"));
    const pruebas::ZonaPrueba en("Europe/Madrid");
    QDir().mkpath(ruta("COPIAS"));
    estado().NumeroCopias = 3;
    const QDate dia(2027, 10, 31);
    pruebas::escribe_7z(ruta("COPIAS/01_a.7z"), QDateTime(dia, QTime(0, 50), QTimeZone::utc()));  // 02:50 CEST
    pruebas::escribe_7z(ruta("COPIAS/01_b.7z"), QDateTime(dia, QTime(1, 10), QTimeZone::utc()));  // 02:10 CET
    pruebas::escribe_7z(ruta("COPIAS/01_c.7z"), QDateTime(dia, QTime(1, 40), QTimeZone::utc()));  // 02:40 CET
    borra_copias_antiguas("COPIAS", "01.MDB");
    EXPECT_EQ(QDir(ruta("COPIAS")).entryList({"*.7z"}, QDir::Files, QDir::Name), QStringList({"01_b.7z", "01_c.7z"}));
}

}  // namespace
