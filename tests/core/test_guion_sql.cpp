#include "ErroresPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/ErroresDatos.h"
#include "core/data/GuionSql.h"

#include <QDate>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class GuionSql : public PruebaTarnex {};

// A script runs its statements in order, each given the named parameters it uses (a date as the
// layer stores dates), and the layer sees the tables it made at once.
TEST_F(GuionSql, RunsEveryStatementWithItsNamedParameters) {
    auto bd = BaseDatos::crea(QStringLiteral("01.MDB"));
    Transaccion tr(*bd);
    ejecuta_guion(*bd,
                  "-- a comment first\n"
                  "CREATE TABLE t (a INTEGER, b TEXT, c DATETIME);\n"
                  "INSERT INTO t VALUES (1, 'FS'||:aa, :hoy);\n"
                  "INSERT INTO t VALUES (2, 'a;b', NULL);\n",
                  {{QStringLiteral("hoy"), QDate(2031, 7, 9)}, {QStringLiteral("aa"), QStringLiteral("31")}});
    tr.confirma();
    ASSERT_TRUE(bd->existe_tabla(QStringLiteral("t")));
    EXPECT_EQ(bd->definicion_tabla(QStringLiteral("t")).Campos.size(), 3u);
    auto rs = bd->OpenRecordset(QStringLiteral("SELECT a, b, c FROM t ORDER BY a"));
    EXPECT_EQ(rs->valor(1).toString(), QStringLiteral("FS31"));
    EXPECT_EQ(rs->valor(2).toDate(), QDate(2031, 7, 9));
    rs->MoveNext();
    EXPECT_EQ(rs->valor(1).toString(), QStringLiteral("a;b"));
}

// A statement that fails stops the script with the layer's error, and the transaction around it
// takes back what the statements before it did; a read-only database refuses the script.
TEST_F(GuionSql, AFailingStatementStopsTheScriptAndItsTransactionTakesAllBack) {
    auto bd = BaseDatos::crea(QStringLiteral("01.MDB"));
    bd->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
    {
        Transaccion tr(*bd);
        EXPECT_EQ(numero_error([&] {
                      ejecuta_guion(*bd, "INSERT INTO t VALUES (1);\nCREATE TABLE u (x);\n"
                                         "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n");
                  }),
                  errores::ClaveDuplicada);
    }
    EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
    EXPECT_FALSE(bd->existe_tabla(QStringLiteral("u")));
    EXPECT_EQ(numero_error([&] { ejecuta_guion(*bd, "CREATE TABLE u (x);"); }), 0);
    bd->Close();
    auto ro = BaseDatos::abre(QStringLiteral("01.MDB"), true);
    EXPECT_EQ(numero_error([&] { ejecuta_guion(*ro, "DELETE FROM t;"); }), errores::SoloLectura);
}

}  // namespace
