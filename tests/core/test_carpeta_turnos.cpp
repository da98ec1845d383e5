// The lock file beside a company file where a waiting connection holds its turn: when it cannot be
// used (no permission, or its place taken), the writes go on without turns and the user is told,
// once.

#include "PruebaTarnex.h"
#include "SqliteDirecta.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

#include <QCoreApplication>
#include <QDir>

namespace tarnex::pruebas {
namespace {

class CarpetaTurnos : public PruebaTarnex {};

TEST_F(CarpetaTurnos, ALockFileOfTurnsThatCannotBeUsedIsToldOnceAndTheWritesGoOn) {
    const QString fichero = ruta("01.MDB");
    auto bd = BaseDatos::crea(fichero);
    bd->Execute("CREATE TABLE t (n INTEGER)");
    // Its place taken by a folder: no turn can be held there.
    ASSERT_TRUE(QDir().mkpath(fichero + ".turnos.lock"));
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        // Another holder keeps the file until this connection has started waiting for it.
        SqliteDirecta otro(fichero, true);
        otro.ejecuta("BEGIN EXCLUSIVE");
        bool soltado = false;
        fija_aviso_espera_bloqueo([&] {
            if (soltado) return;
            soltado = true;
            otro.ejecuta("COMMIT");
        });
        bd->Execute("INSERT INTO t VALUES (?)", {vez});
        fija_aviso_espera_bloqueo({});
        EXPECT_TRUE(soltado);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(bd->valor_consulta("SELECT COUNT(*) FROM t").toInt(), 3);
    const QStringList dicho = msg.textos_mostrados();
    ASSERT_EQ(dicho.size(), 1) << dicho.join("\n").toStdString();
    EXPECT_TRUE(dicho.front().startsWith("No se puede usar el fichero «" + fichero + ".turnos.lock»"))
        << dicho.front().toStdString();
    EXPECT_TRUE(dicho.front().contains("Se sigue guardando"));
}

}  // namespace
}  // namespace tarnex::pruebas
