/*
 * Exercises the cloud backup of one company: the name, contents and password of its archive, the
 * pruning of older archives, and what happens when the archiver fails or is absent. The fixture
 * prepares a company, a destination folder and a limit, then the tests run the backup and look at
 * the files left on disk. The first tests check the results with the real archiver; the later ones
 * put a script on PATH that records how it was called. The limit and PATH are shared state, so
 * they must be set before the backup is started.
 */
#include "Archivo7zPrueba.h"
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"

#include "admin/CopiaSeguridadNube.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace tarnex;

class CopiaNube : public pruebas::PruebaTarnex {
protected:
    // The skip comes before the company is created and also stops the test body, so the tests that
    // use the stub need the real archiver installed too.
    void SetUp() override {
        PruebaTarnex::SetUp();
        if (programa_archivador().isEmpty()) GTEST_SKIP() << "7za is not installed (p7zip-full)";
        pruebas::crea_empresa("01.MDB");
        estado().CarpetaCopias = "COPIAS";
        estado().NumeroCopias = 5;
    }
    // Sorted by name, not by age, so expected lists must be written in name order; a missing
    // folder gives an empty list.
    QStringList copias() const { return QDir(ruta("COPIAS")).entryList({"*.7z"}, QDir::Files, QDir::Name); }
};

TEST_F(CopiaNube, TheArchiveHoldsTheCompanyUnderItsNameAndPassword) {
    reloj(QDateTime(QDate(2024, 3, 5), QTime(19, 7, 30)));
    SaveSetting("Instalación", "ClaveCopias", "Palabr");
    copia_seguridad_nube("01.MDB");
    // Company, day-month-year and hour-minute make the name: 19:07:30 on 5 March 2024 gives
    // 05032024_1907, with the seconds dropped.
    ASSERT_EQ(copias(), QStringList({"01_05032024_1907.7z"}));
    EXPECT_EQ(clave_copia("01_05032024_1907"), "Palabr01_05032024_1907");

    QProcess t;
    t.start(programa_archivador(), {"t", ruta("COPIAS/01_05032024_1907.7z"), "-pPalabr01_05032024_1907"});
    ASSERT_TRUE(t.waitForFinished(60000));
    EXPECT_EQ(t.exitCode(), 0) << t.readAll().toStdString();
    QProcess l;
    l.start(programa_archivador(), {"l", ruta("COPIAS/01_05032024_1907.7z"), "-pPalabr01_05032024_1907"});
    ASSERT_TRUE(l.waitForFinished(60000));
    EXPECT_TRUE(l.readAllStandardOutput().contains("01.MDB"));
    // A wrong password must fail, since the test above would also succeed on an archive that was
    // not encrypted.
    QProcess mal;
    mal.start(programa_archivador(), {"t", ruta("COPIAS/01_05032024_1907.7z"), "-potra"});
    ASSERT_TRUE(mal.waitForFinished(60000));
    EXPECT_NE(mal.exitCode(), 0);
}

TEST_F(CopiaNube, WithTheConfiguredNumberThereTheOldestOfThatCompanyGoes) {
    QDir().mkpath(ruta("COPIAS"));
    const QDateTime base(QDate(2024, 1, 1), QTime(10, 0));
    // Listed by name, the oldest is not the first.
    const QStringList nombres = {"01_a.7z", "01_b.7z", "01_c.7z", "01_d.7z", "01_e.7z", "02_x.7z"};
    // Days after 1 January, paired with the names by index: 01_b gets 2 January, the oldest of
    // company 01, while 02_x is older still and must survive.
    const int dias[] = {3, 1, 4, 5, 2, 0};
    for (int i = 0; i < nombres.size(); ++i) pruebas::escribe_7z(ruta("COPIAS/" + nombres[i]), base.addDays(dias[i]));
    copia_seguridad_nube("01.MDB");
    const QStringList quedan = copias();
    EXPECT_FALSE(quedan.contains("01_b.7z"));
    EXPECT_TRUE(quedan.contains("02_x.7z"));   // another company's archives are not counted
    // Five were there with a limit of five, so one goes and the new one brings the count back to
    // five.
    EXPECT_EQ(quedan.filter(QRegularExpression("^01")).size(), 5);

    // Below the number nothing goes.
    estado().NumeroCopias = 10;
    borra_copias_antiguas("COPIAS", "01.MDB");
    EXPECT_EQ(copias().filter(QRegularExpression("^01")).size(), 5);
}

// Three archives of 9/3, 10/3 and 11/3/2024 with room for three: the one of 9/3 goes (as texts,
// "10/3/2024" would come first) and the new one opens with its own password.
TEST_F(CopiaNube, TheOldestByDateGivesWayToTheNewArchive) {
    reloj(QDateTime(QDate(2024, 3, 12), QTime(10, 0)));
    estado().NumeroCopias = 3;
    QDir().mkpath(ruta("COPIAS"));
    // Written out of date order, so the order of creation cannot pass for age; day 9 is padded to
    // give 01_09032024_0900.7z.
    for (int dia : {11, 9, 10})
        pruebas::escribe_7z(ruta(QString("COPIAS/01_%1").arg(dia, 2, 10, QChar('0')) + "032024_0900.7z"),
                            QDateTime(QDate(2024, 3, dia), QTime(9, 0)));
    ASSERT_TRUE(copia_seguridad_nube("01.MDB"));
    EXPECT_EQ(copias(), QStringList({"01_10032024_0900.7z", "01_11032024_0900.7z", "01_12032024_1000.7z"}));
    QProcess t;
    t.start(programa_archivador(), {"t", ruta("COPIAS/01_12032024_1000.7z"), "-p" + clave_copia("01_12032024_1000")});
    ASSERT_TRUE(t.waitForFinished(60000));
    EXPECT_EQ(t.exitCode(), 0) << t.readAll().toStdString();
}

namespace {

// Puts a stub "7za" first on PATH (or none at all) until the fixture ends; the stub adds its
// arguments and its standard input to two files beside itself, writes the archive it is asked to
// add, and exits with the given status.
class ArchivadorSimulado {
public:
    ArchivadorSimulado(const QString& carpeta, int salida, bool existe = true)
        : carpeta_(carpeta), path_(qgetenv("PATH")) {
        QDir().mkpath(carpeta);
        if (existe) {
            QFile f(carpeta + "/7za");
            f.open(QIODevice::WriteOnly);
            // Appending lets several runs add up in the same files, and cat returns once the
            // caller closes standard input. For the command "a" the second argument is taken as
            // the archive path and gets a single "x".
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"%1/argumentos\"\ncat >> \"%1/entrada\"\n"
                                   "[ \"$1\" = a ] && printf x > \"$2\"\nexit %2\n")
                        .arg(carpeta)
                        .arg(salida)
                        .toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The old PATH stays behind the stub's folder because the script needs cat; with no stub,
        // that folder alone is searched, so no 7za is found.
        qputenv("PATH", existe ? (carpeta + ":" + path_).toUtf8() : carpeta.toUtf8());
    }
    ~ArchivadorSimulado() { qputenv("PATH", path_); }
    QString lee(const QString& nombre) const {
        QFile f(carpeta_ + "/" + nombre);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString carpeta_;
    QByteArray path_;
};

QString lee_log(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

}  // namespace

TEST_F(CopiaNube, ThePasswordGoesOnStandardInputNeverAmongTheArguments) {
    reloj(QDateTime(QDate(2024, 3, 5), QTime(19, 7, 30)));
    SaveSetting("Instalación", "ClaveCopias", "Palabr");
    ArchivadorSimulado stub(ruta("stub"), 0);
    EXPECT_TRUE(copia_seguridad_nube("01.MDB"));
    const QString argumentos = stub.lee("argumentos");
    // A record that could not be read comes back empty and would satisfy the next check, so this
    // one first proves that the arguments were captured.
    EXPECT_TRUE(argumentos.contains("01_05032024_1907.7z")) << argumentos.toStdString();
    EXPECT_FALSE(argumentos.contains("Palabr")) << argumentos.toStdString();
    // Once to write the archive, once to test it.
    EXPECT_EQ(stub.lee("entrada"), "Palabr01_05032024_1907\nPalabr01_05032024_1907\n");
    EXPECT_FALSE(QFile::exists(ruta("LOG")));
}

TEST_F(CopiaNube, AFailedOrMissingArchiverIsLoggedAndTold) {
    struct Caso { const char* nombre; int salida; bool existe; };
    for (const Caso& c : {Caso{"exits 2", 2, true}, Caso{"missing", 0, false}}) {
        SCOPED_TRACE(c.nombre);
        // Otherwise the second case could pass on the entry logged by the first.
        QFile::remove(ruta("LOG"));
        // The folder differs by case, stub_1 and stub_0, so the missing case cannot find the
        // script left by the other. Leaving the loop body restores PATH before the next stub saves
        // it.
        ArchivadorSimulado stub(ruta(QString("stub_") + QString::number(c.existe)), c.salida, c.existe);
        EXPECT_FALSE(copia_seguridad_nube("01.MDB"));
        EXPECT_TRUE(lee_log(ruta("LOG")).contains("COPIA SEGURIDAD"));
    }
    // The copy taken for the archiver and the archive begun do not stay behind.
    EXPECT_TRUE(QDir(ruta("COPIAS")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(
        pruebas::sin_cerrojo_ejecuciones(QDir(ruta("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)).isEmpty());
}
