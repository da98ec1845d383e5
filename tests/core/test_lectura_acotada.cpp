// A bounded read of a company file stops a statement that works too long, but not one that only
// waited for another program's lock: a file that another workstation is writing is busy, not
// damaged.

#include "BaseDatosPrueba.h"
#include "EmpresasManipuladas.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/base/ErrorTarnex.h"
#include "core/data/LecturaAcotada.h"

#include <QProcess>

using namespace tarnex;

namespace {

class LecturaAcotadaPrueba : public pruebas::PruebaTarnex {};

TEST_F(LecturaAcotadaPrueba, WaitingForAnotherProgramsLockIsNotWork) {
    pruebas::EmpresaPrueba::normal(2, "ACME").crea(ruta("02.MDB"));
    auto bd = BaseDatos::abre(ruta("02.MDB"), true);
    LecturaAcotada acotada(*bd, 1000);
    // Another program holds the file for longer than the read's allowance, within the wait for
    // a lock.
    QProcess otro;
    otro.start("python3", {"-c",
                           "import sqlite3, sys, time\n"
                           "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                           "c.execute('BEGIN EXCLUSIVE')\n"
                           "print('lista', flush=True)\n"
                           "time.sleep(2.5)\n"
                           "c.execute('COMMIT')\n",
                           ruta("02.MDB")});
    ASSERT_TRUE(otro.waitForReadyRead(60000));
    ASSERT_EQ(otro.readLine().trimmed(), "lista");
    // A read of some thousands of steps, as the upgrade check's look at the applied steps.
    EXPECT_EQ(bd->valor_consulta("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 5000) "
                                 "SELECT max(s.n) || ' ' || d.[Nombre] FROM s, [Datos Empresa] AS d")
                  .toString(),
              "5000 ACME");
    ASSERT_TRUE(otro.waitForFinished(10000));
}

TEST_F(LecturaAcotadaPrueba, AStatementThatWorksPastItsAllowanceIsStopped) {
    pruebas::EmpresaPrueba::normal(2, "ACME").crea(ruta("02.MDB"));
    auto bd = BaseDatos::abre(ruta("02.MDB"), true);
    LecturaAcotada acotada(*bd, 50);
    pruebas::Vigia vigia("an endless statement under a bounded read");
    EXPECT_THROW(bd->valor_consulta("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s) "
                                    "SELECT count(*) FROM s WHERE n < 0"),
                 ErrorTarnex);
}

}  // namespace
