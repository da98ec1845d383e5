/*
 * Reads a file's times through cFileTime as day/month/year texts, turns such texts back into
 * instants, sets chosen times on a file, and lastly prunes backup archives by date. The fixture
 * creates files with known times and reads them back through Qt, so the expected values do not
 * depend on the class under test. Each cFileTime test works on one object over several calls,
 * because its texts and its UseLocalTime setting carry over from one call to the next.
 */
#include "Archivo7zPrueba.h"
#include "PruebaTarnex.h"

#include "admin/CopiaSeguridadNube.h"
#include "admin/FechasFichero.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

using namespace tarnex;

class FechasFichero : public pruebas::PruebaTarnex {
protected:
    QString escribe(const QString& nombre, const QDateTime& escritura, const QDateTime& acceso) {
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido");
        // The content must reach the disk before the times are set: bytes still buffered would be
        // written at the close, and that write would stamp the current time over the modification
        // time given here.
        f.flush();
        f.setFileTime(escritura, QFileDevice::FileModificationTime);
        f.setFileTime(acceso, QFileDevice::FileAccessTime);
        f.close();
        return ruta(nombre);
    }
    // Opens the file without reading its content, so asking for the access time does not itself
    // move it.
    static QDateTime tiempo(const QString& f, QFileDevice::FileTime cual) {
        QFile a(f);
        a.open(QIODevice::ReadOnly);
        return a.fileTime(cual);
    }
};

TEST_F(FechasFichero, TimesReadWithoutLeadingZerosInLocalTimeOrUtc) {
    // Day, month, hour, minute and second are all single digits, so any padding would show: the
    // text must be "7/3/2024 9:5:2".
    const QDateTime escrito(QDate(2024, 3, 7), QTime(9, 5, 2));
    const QString f = escribe("a.7z", escrito, escrito.addDays(1));
    cFileTime t;
    ASSERT_TRUE(t.LeerFechaHora("  " + f + " "));
    EXPECT_EQ(t.LastWrite, "7/3/2024 9:5:2");
    EXPECT_EQ(t.LastAccess, "8/3/2024 9:5:2");
    EXPECT_FALSE(t.Creation.isEmpty());
    EXPECT_EQ(t.instante(t.LastWrite), escrito);

    t.UseLocalTime = false;
    ASSERT_TRUE(t.LeerFechaHora(f));
    // The expected text is built from the parts of the UTC instant, so the test holds in whatever
    // time zone it runs.
    const QDateTime utc = escrito.toUTC();
    EXPECT_EQ(t.LastWrite, QString("%1/%2/%3 %4:%5:%6")
                               .arg(utc.date().day()).arg(utc.date().month()).arg(utc.date().year())
                               .arg(utc.time().hour()).arg(utc.time().minute()).arg(utc.time().second()));
    EXPECT_EQ(t.instante(t.LastWrite), escrito);

    // A missing file keeps the texts of the last read.
    const QString antes = t.LastWrite;
    EXPECT_FALSE(t.LeerFechaHora(ruta("no_existe.7z")));
    EXPECT_EQ(t.LastWrite, antes);
    EXPECT_FALSE(t.AsignarFechaHora(ruta("no_existe.7z"), "01/02/2023", "10:11:12", false, false, true));
    EXPECT_FALSE(QFile::exists(ruta("no_existe.7z")));
}

TEST_F(FechasFichero, SettingTheLastWriteLeavesTheOtherTimesAndTheTexts) {
    const QDateTime escrito(QDate(2024, 3, 7), QTime(9, 5, 2));
    const QDateTime acceso(QDate(2024, 3, 8), QTime(1, 2, 3));
    const QString f = escribe("a.7z", escrito, acceso);
    cFileTime t;
    // The last flag selects the last write and the one before it the last access. The date is read
    // day first: "01/02/2023" is 1 February.
    ASSERT_TRUE(t.AsignarFechaHora(f, "01/02/2023", "10:11:12", false, false, true));
    EXPECT_EQ(tiempo(f, QFileDevice::FileModificationTime), QDateTime(QDate(2023, 2, 1), QTime(10, 11, 12)));
    EXPECT_EQ(tiempo(f, QFileDevice::FileAccessTime), acceso);
    EXPECT_EQ(t.LastWrite, "7/3/2024 9:5:2");  // the times read before the change

    // No time chosen: nothing changes and the call succeeds.
    ASSERT_TRUE(t.AsignarFechaHora(f, "05/05/2020", "00:00:00", false, false, false));
    EXPECT_EQ(tiempo(f, QFileDevice::FileModificationTime), QDateTime(QDate(2023, 2, 1), QTime(10, 11, 12)));

    // Without local time the given time is universal time.
    t.UseLocalTime = false;
    ASSERT_TRUE(t.AsignarFechaHora(f, "02/02/2023", "10:11:12", false, true, false));
    EXPECT_EQ(tiempo(f, QFileDevice::FileAccessTime), QDateTime(QDate(2023, 2, 2), QTime(10, 11, 12), QTimeZone::utc()));
    EXPECT_EQ(tiempo(f, QFileDevice::FileModificationTime), QDateTime(QDate(2023, 2, 1), QTime(10, 11, 12)));
}

TEST_F(FechasFichero, BadDateOrTimeThrowsAndChangesNothing) {
    const QDateTime escrito(QDate(2024, 3, 7), QTime(9, 5, 2));
    const QString f = escribe("a.7z", escrito, escrito);
    cFileTime t;
    // An impossible day and month, an impossible hour without seconds, and an empty date.
    for (const auto& [fecha, hora] : {std::pair{"32/13/2023", "10:11:12"}, std::pair{"01/02/2023", "25:99"},
                                      std::pair{"", "10:11:12"}}) {
        EXPECT_THROW(t.AsignarFechaHora(f, fecha, hora, true, true, true), ErrorTarnex) << fecha << " " << hora;
        EXPECT_EQ(tiempo(f, QFileDevice::FileModificationTime), escrito);
        EXPECT_EQ(tiempo(f, QFileDevice::FileAccessTime), escrito);
    }
    // A file that cannot be opened for writing gives false, times unchanged.
    QFile(f).setPermissions(QFile::ReadOwner);
    // Read-only permissions do not stop a privileged user, for whom the call below would succeed;
    // the probe opens without truncating, so it changes nothing.
    if (QFile(f).open(QIODevice::ReadWrite)) GTEST_SKIP() << "running as a user that writes any file";
    EXPECT_FALSE(t.AsignarFechaHora(f, "01/02/2023", "10:11:12", false, false, true));
    EXPECT_EQ(tiempo(f, QFileDevice::FileModificationTime), escrito);
}

TEST_F(FechasFichero, PruningTakesTheOldestArchiveByInstantNotByText) {
    QDir().mkpath(ruta("COPIAS"));
    // With a limit of 3 and three archives present, one goes and two stay.
    estado().NumeroCopias = 3;
    // As texts "10/3/2024" and "11/3/2024" sort before "9/3/2024".
    const QDateTime base(QDate(2024, 3, 9), QTime(9, 0));
    if (programa_archivador().isEmpty()) GTEST_SKIP() << "7za is not installed (p7zip-full)";
    pruebas::escribe_7z(ruta("COPIAS/01_b.7z"), base.addDays(1));
    // The oldest by instant, 9 March; compared as texts, 01_b.7z of 10 March would be removed
    // instead.
    pruebas::escribe_7z(ruta("COPIAS/01_a.7z"), base);
    pruebas::escribe_7z(ruta("COPIAS/01_c.7z"), base.addDays(2));
    borra_copias_antiguas("COPIAS", "01.MDB");
    EXPECT_EQ(QDir(ruta("COPIAS")).entryList({"*.7z"}, QDir::Files, QDir::Name), QStringList({"01_b.7z", "01_c.7z"}));
}
