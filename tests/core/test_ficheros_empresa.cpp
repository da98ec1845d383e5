/*
 * Checks how company files in the program folder are recognised, numbered, walked and read. Tests
 * that need only names write one-byte files, and the others build small company databases. The
 * functions depend on shared state as well as on their arguments: the extension, the open
 * company's file and database, the position of the walk and the passwords accepted so far. Tests
 * therefore set that state just before the call it affects, and the order of the steps matters.
 */
#include "BaseDatosPrueba.h"
#include "EmpresasManipuladas.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/codec/ClaveSegura.h"
#include "core/base/EstadoPrograma.h"
#include "core/services/FicherosEmpresa.h"

#include <QDir>
#include <QFile>

using namespace tarnex;

namespace {

class FicherosEmpresa : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        // The base class prepares the fixture first, so the extension is set on the state it
        // leaves.
        PruebaTarnex::SetUp();
        estado().ExtensionBaseDatos = "MDB";
    }
    // A failed ASSERT here marks the test as failed but returns only from this helper, so the test
    // itself goes on.
    void crea(const QString& nombre) {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

}  // namespace

TEST_F(FicherosEmpresa, RecognisesCompanyFileNames) {
    // A company name is exactly two characters and the extension, in either case. The characters
    // need not be digits: "ab" and "0 " both pass.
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
    // The path returned has the spelling found on disk, not the one asked for.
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
    // Fills 03 to 99 in lower case beside the upper case 01 and 02, so a search that minded the
    // case would still find gaps. Code 0 is free too, but it is never offered.
    for (int i = 3; i <= 99; ++i) crea(QString::number(i).rightJustified(2, '0') + ".mdb");
    EXPECT_EQ(primer_codigo_empresa_libre(), "");
    QFile::remove(ruta("57.mdb"));
    EXPECT_EQ(primer_codigo_empresa_libre(), "57");
}

TEST_F(FicherosEmpresa, WalkGivesCompanyFilesUpperCasedThenEmpty) {
    for (const char* n : {"02.mdb", "01.MDB", "MODELO.MDB", "USUARIOS.MDB", "1.MDB", "03.MDB.BAK"})
        crea(n);
    QDir().mkpath(ruta("04.MDB"));   // a folder is not a company
    // Index 0 makes the next call list the folder again; the calls after it only move along that
    // list.
    estado().IndiceFicheroEmpresa = 0;
    EXPECT_EQ(siguiente_fichero_empresa(), "01.MDB");
    crea("00.MDB");                  // the pass sees the folder as it was at its first call
    EXPECT_EQ(siguiente_fichero_empresa(), "02.MDB");
    EXPECT_EQ(siguiente_fichero_empresa(), "");
    // A finished pass stays finished until the index is set back to 0.
    EXPECT_EQ(siguiente_fichero_empresa(), "");
    estado().IndiceFicheroEmpresa = 0;
    EXPECT_EQ(siguiente_fichero_empresa(), "00.MDB");
}

TEST_F(FicherosEmpresa, WalkKeepsAtMostAHundredFiles) {
    for (int i = 0; i < 100; ++i) crea(QString::number(i).rightJustified(2, '0') + ".MDB");
    for (int i = 0; i < 10; ++i) crea("A" + QString::number(i) + ".MDB");   // listed after them
    // The list counts from 1, so the hundred names kept fill places 1 to 100 and A0 to A9 are left
    // out.
    lista_ficheros_empresa();
    EXPECT_EQ(estado().FicherosEmpresa[1], "00.MDB");
    EXPECT_EQ(estado().FicherosEmpresa[100], "99.MDB");
    // The index is the place last given, so at 100 nothing is left to give.
    estado().IndiceFicheroEmpresa = 100;
    EXPECT_EQ(siguiente_fichero_empresa(), "");
}

TEST_F(FicherosEmpresa, CompanyDataOfAFile) {
    pruebas::EmpresaPrueba::normal(2, "ACME").crea(ruta("02.mdb"));
    const QString ref = " IN 02.MDB ";
    EXPECT_EQ(datos_empresa_fichero(ref, true, 0), "2 - ACME (02.MDB)");
    EXPECT_EQ(datos_empresa_fichero(ref, true, 1), "2");
    EXPECT_EQ(datos_empresa_fichero(ref, true, 2), "ACME");
    EXPECT_EQ(datos_empresa_fichero(ref, true, 3), "2026");
    // 7 is none of the selectors above and gives the same full label as 0.
    EXPECT_EQ(datos_empresa_fichero("02.MDB", false, 7), "2 - ACME (02.MDB)");
    EXPECT_EQ(datos_empresa_fichero("", false, 1), "");
    EXPECT_EQ(datos_empresa_fichero(" IN 05.MDB", true, 1), "(05.MDB)");   // no such file

    auto sin = pruebas::EmpresaPrueba::normal(3);
    // The database is valid but has no company record, so each selector falls back to the file
    // name in brackets.
    sin.con_registro = false;
    sin.crea(ruta("03.MDB"));
    for (qint16 que : {0, 1, 2, 3}) EXPECT_EQ(datos_empresa_fichero("03.MDB", false, que), "(03.MDB)");
    // Neither the missing file nor the missing record may show a message.
    EXPECT_TRUE(msg.registro().empty());
}

// A file another tool made to hang or break whoever reads its company record is listed as an
// unreadable one, by its name alone, and its sound neighbour still by its data.
TEST_F(FicherosEmpresa, ACraftedCompanyRecordIsListedByTheFileNameAlone) {
    pruebas::EmpresaPrueba::normal(1, "SANA").crea(ruta("01.MDB"));
    for (const auto& c : pruebas::casos_manipulados()) {
        // The file is built anew for each case, so one manipulation never adds to another.
        pruebas::EmpresaPrueba::normal(2, "ACME").crea(ruta("02.MDB"));
        pruebas::manipula_datos_empresa(ruta("02.MDB"), c.manipulacion);
        // Created after the files are ready, so its lifetime covers the reads and not the
        // preparation.
        pruebas::Vigia vigia(QString("the company list, ") + c.nombre);
        EXPECT_EQ(datos_empresa_fichero("02.MDB", false, 0), "(02.MDB)") << c.nombre;
        EXPECT_EQ(datos_empresa_fichero(" IN 02.MDB", true, 2), "(02.MDB)") << c.nombre;
        EXPECT_EQ(cabecera_empresa_fichero("02.MDB").nombre, "(02.MDB)") << c.nombre;
        EXPECT_EQ(datos_empresa_fichero("01.MDB", false, 0), "1 - SANA (01.MDB)") << c.nombre;
        QFile::remove(ruta("02.MDB"));
    }
}

TEST_F(FicherosEmpresa, ReadingAFileByNameLetsGoOfTheSharedCompanyDatabase) {
    pruebas::EmpresaPrueba::normal(2).crea(ruta("02.MDB"));
    pruebas::EmpresaPrueba::normal(4).crea(ruta("04.MDB"));
    estado().FicheroEmpresa = "02.MDB";
    estado().BaseDatosEmpresa = BaseDatos::abre(ruta("02.MDB"));
    // The " IN " form leaves the shared database open, while the plain name below closes it,
    // although it names another file.
    EXPECT_EQ(datos_empresa_fichero(" IN 04.MDB ", true, 1), "4");
    EXPECT_TRUE(estado().BaseDatosEmpresa);
    EXPECT_EQ(datos_empresa_fichero("04.MDB", false, 1), "4");
    EXPECT_FALSE(estado().BaseDatosEmpresa);
}

TEST_F(FicherosEmpresa, TableExistsInAnotherCompanyFile) {
    pruebas::EmpresaPrueba::normal(5).crea(ruta("05.MDB"));
    EXPECT_TRUE(existe_tabla_en_base(" IN 05.MDB ", "Tipos de Impuestos"));
    EXPECT_FALSE(existe_tabla_en_base(" IN 05.MDB ", "tipos de impuestos"));   // exact name
    EXPECT_FALSE(existe_tabla_en_base(" IN 05.MDB ", "Proveedores"));
    EXPECT_FALSE(existe_tabla_en_base(" IN 06.MDB ", "Tipos de Impuestos"));
    EXPECT_FALSE(existe_tabla_en_base(" IN ../05.MDB ", "Tipos de Impuestos"));
    // An empty reference names no other file, and the answer is true whatever the table.
    EXPECT_TRUE(existe_tabla_en_base("", "Lo que sea"));
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(FicherosEmpresa, ProtectedCompanyIsReadOnlyAfterItsPasswordWasGiven) {
    auto emp = pruebas::EmpresaPrueba::normal(3, "OCULTA");
    // A filled password field is what makes this company protected.
    emp.datos["Contraseña"] = cifra_clave("x", 1000);
    emp.crea(ruta("03.MDB"));
    pruebas::EmpresaPrueba::normal(2).crea(ruta("02.MDB"));
    estado().FicheroEmpresa = "02.MDB";

    // The company list still shows its code and name, as its password question does.
    EXPECT_EQ(datos_empresa_fichero("03.MDB", false, 0), "3 - OCULTA (03.MDB)");
    // The " IN " form gives only the file name until the password is accepted, though the plain
    // form above shows the data.
    EXPECT_EQ(datos_empresa_fichero(" IN 03.MDB ", true, 2), "(03.MDB)");
    EXPECT_FALSE(existe_tabla_en_base(" IN 03.MDB ", "Tipos de Impuestos"));
    EXPECT_FALSE(empresa_legible("03.MDB"));
    EXPECT_TRUE(empresa_legible("02.MDB"));

    // The acceptance is kept under a scope made from the file name, so it opens 03.MDB to the next
    // two calls.
    recuerda_clave_aceptada(ambito_empresa("03.MDB"));
    EXPECT_EQ(datos_empresa_fichero(" IN 03.MDB ", true, 2), "OCULTA");
    EXPECT_TRUE(existe_tabla_en_base(" IN 03.MDB ", "Tipos de Impuestos"));

    // The open company's own file needs nothing more.
    olvida_claves_aceptadas();
    // The accepted passwords were just forgotten, so the table can be found only because 03.MDB is
    // now the open company.
    estado().FicheroEmpresa = "03.MDB";
    EXPECT_TRUE(existe_tabla_en_base(" IN 03.MDB ", "Tipos de Impuestos"));
}
