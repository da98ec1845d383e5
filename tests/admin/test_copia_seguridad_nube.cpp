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
    void SetUp() override {
        PruebaTarnex::SetUp();
        if (programa_archivador().isEmpty()) GTEST_SKIP() << "7za is not installed (p7zip-full)";
        pruebas::crea_empresa("01.MDB");
        estado().CarpetaCopias = "COPIAS";
        estado().NumeroCopias = 5;
    }
    QStringList copias() const { return QDir(ruta("COPIAS")).entryList({"*.7z"}, QDir::Files, QDir::Name); }
};

TEST_F(CopiaNube, TheArchiveHoldsTheCompanyUnderItsNameAndPassword) {
    reloj(QDateTime(QDate(2024, 3, 5), QTime(19, 7, 30)));
    SaveSetting("Instalación", "ClaveCopias", "Palabr");
    copia_seguridad_nube("01.MDB");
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
    const int dias[] = {3, 1, 4, 5, 2, 0};
    for (int i = 0; i < nombres.size(); ++i) {
        QFile f(ruta("COPIAS/" + nombres[i]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.setFileTime(base.addDays(dias[i]), QFileDevice::FileModificationTime);
    }
    copia_seguridad_nube("01.MDB");
    const QStringList quedan = copias();
    EXPECT_FALSE(quedan.contains("01_b.7z"));
    EXPECT_TRUE(quedan.contains("02_x.7z"));   // another company's archives are not counted
    EXPECT_EQ(quedan.filter(QRegularExpression("^01")).size(), 5);

    // Below the number nothing goes.
    estado().NumeroCopias = 10;
    borra_copias_antiguas("COPIAS", "01.MDB");
    EXPECT_EQ(copias().filter(QRegularExpression("^01")).size(), 5);
}
