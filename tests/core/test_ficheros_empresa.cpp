#include "PruebaTarnex.h"
#include "core/state/ClaveSegura.h"
#include "core/state/EstadoPrograma.h"
#include "core/state/FicherosEmpresa.h"

#include <QDir>
#include <QFile>

using namespace tarnex;

namespace {

class FicherosEmpresa : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        estado().ExtensionBaseDatos = "MDB";
        olvida_claves_aceptadas();
    }
    void crea(const QString& nombre) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

}  // namespace

TEST_F(FicherosEmpresa, RecognisesCompanyFileNames) {
    const struct {
        const char* nombre;
        bool es;
    } casos[] = {{"07.MDB", true}, {"ab.mdb", true},      {"7.MDB", false},
                 {"107.MDB", false}, {"07.MDB.BAK", false}, {"07.", false},
                 {"MODELO.MDB", false}, {"07", false},      {"0 .Mdb", true}};
    for (const auto& c : casos) EXPECT_EQ(es_fichero_empresa(c.nombre), c.es) << c.nombre;
}

TEST_F(FicherosEmpresa, CompanyCodeNamesItsFileWithoutRegardToCase) {
    crea("07.MDB");
    crea("12.mdb");
    EXPECT_TRUE(existe_empresa(7));
    EXPECT_TRUE(existe_empresa(QString("7")));
    EXPECT_TRUE(existe_empresa(12));
    EXPECT_FALSE(existe_empresa(1));
    EXPECT_FALSE(existe_empresa(QString("../07")));
    EXPECT_EQ(ruta_fichero_empresa("12.MDB"), ruta("12.mdb"));
    EXPECT_TRUE(ruta_fichero_empresa("13.MDB").isEmpty());
    EXPECT_TRUE(ruta_fichero_empresa("../12.mdb").isEmpty());
}

TEST_F(FicherosEmpresa, FirstFreeCodeIsTheFirstGapAndNoneWhenAllAreTaken) {
    EXPECT_EQ(primer_codigo_empresa_libre(), "1");
    crea("02.MDB");
    EXPECT_EQ(primer_codigo_empresa_libre(), "1");
    crea("01.MDB");
    EXPECT_EQ(primer_codigo_empresa_libre(), "3");
    for (int i = 3; i <= 99; ++i) crea(QString::number(i).rightJustified(2, '0') + ".mdb");
    EXPECT_EQ(primer_codigo_empresa_libre(), "");
    QFile::remove(ruta("57.mdb"));
    EXPECT_EQ(primer_codigo_empresa_libre(), "57");
}

TEST_F(FicherosEmpresa, WalkGivesCompanyFilesUpperCasedThenEmpty) {
    for (const char* n : {"02.mdb", "01.MDB", "MODELO.MDB", "USUARIOS.MDB", "1.MDB", "03.MDB.BAK"})
        crea(n);
    QDir().mkpath(ruta("04.MDB"));   // a folder is not a company
    estado().IndiceFicheroEmpresa = 0;
    EXPECT_EQ(siguiente_fichero_empresa(), "01.MDB");
    crea("00.MDB");                  // the pass sees the folder as it was at its first call
    EXPECT_EQ(siguiente_fichero_empresa(), "02.MDB");
    EXPECT_EQ(siguiente_fichero_empresa(), "");
    EXPECT_EQ(siguiente_fichero_empresa(), "");
    estado().IndiceFicheroEmpresa = 0;
    EXPECT_EQ(siguiente_fichero_empresa(), "00.MDB");
}

TEST_F(FicherosEmpresa, WalkKeepsAtMostAHundredFiles) {
    for (int i = 0; i < 100; ++i) crea(QString::number(i).rightJustified(2, '0') + ".MDB");
    for (int i = 0; i < 10; ++i) crea("A" + QString::number(i) + ".MDB");   // listed after them
    lista_ficheros_empresa();
    EXPECT_EQ(estado().FicherosEmpresa[1], "00.MDB");
    EXPECT_EQ(estado().FicherosEmpresa[100], "99.MDB");
    estado().IndiceFicheroEmpresa = 100;
    EXPECT_EQ(siguiente_fichero_empresa(), "");
}
