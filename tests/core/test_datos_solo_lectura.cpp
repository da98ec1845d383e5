#include "ErroresPrueba.h"
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ModBasedatos.h"

#include <sqlite3.h>
#include <functional>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Every way of writing through a database opened read-only is refused with 3027, and nothing
// changes: a query that writes (RETURNING) is a write too.
void comprueba_solo_lectura(BaseDatos& ro) {
    const struct {
        const char* que;
        std::function<void()> f;
    } casos[] = {
        {"valor_consulta DELETE RETURNING",
         [&] { ro.valor_consulta("DELETE FROM Clientes RETURNING Codigo"); }},
        {"valor_consulta INSERT RETURNING",
         [&] { ro.valor_consulta("INSERT INTO Clientes (Codigo) VALUES (?) RETURNING Codigo", {9}); }},
        {"valor_consulta CREATE TABLE", [&] { ro.valor_consulta("CREATE TABLE X (a)"); }},
        {"OpenRecordset DELETE", [&] { ro.OpenRecordset("DELETE FROM Clientes"); }},
        {"OpenRecordset UPDATE RETURNING",
         [&] { ro.OpenRecordset("UPDATE Clientes SET NIF = 'X' RETURNING *"); }},
        {"Execute", [&] { ro.Execute("DELETE FROM Clientes"); }},
        {"recorre_consulta DELETE RETURNING",
         [&] { ro.recorre_consulta("DELETE FROM Clientes RETURNING Codigo", {}, [](std::vector<QVariant>&) {}); }},
        {"table recordset Edit",
         [&] { ro.OpenRecordset("Clientes", TipoRecordset::Tabla)->Edit(); }},
        {"SQL recordset AddNew", [&] { ro.OpenRecordset("SELECT * FROM Clientes")->AddNew(); }},
    };
    for (const auto& c : casos) EXPECT_EQ(numero_error(c.f), errores::SoloLectura) << c.que;
    EXPECT_EQ(ro.valor_consulta("SELECT count(*) FROM Clientes").toInt(), 3);
    EXPECT_EQ(ro.valor_consulta("SELECT count(*) FROM Clientes WHERE NIF IS NULL").toInt(), 3);
    EXPECT_FALSE(ro.existe_tabla("X"));
}

}  // namespace

class DatosSoloLectura : public PruebaTarnex {};

TEST_F(DatosSoloLectura, AFileOpenedReadOnlyRefusesEveryStatementThatWouldWrite) {
    auto bd = crea_empresa();
    for (int n = 1; n <= 3; ++n) inserta(*bd, "Clientes", {{"Codigo", n}});

    // Beside a writer of the same program: the shared connection, checked statement by statement.
    {
        auto ro = BaseDatos::abre("01.MDB", true);
        comprueba_solo_lectura(*ro);
    }

    // Alone on the file: SQLite itself is told the file is read-only.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    cierra_base_datos_auxiliar();
    auto ro = BaseDatos::abre("01.MDB", true);
    EXPECT_EQ(sqlite3_db_readonly(ro->conexion()->h(), "main"), 1);
    comprueba_solo_lectura(*ro);
    ro->BeginTrans();  // a read-only file still reads inside a transaction
    EXPECT_EQ(ro->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 3);
    ro->Rollback();

    // A writer opened meanwhile gets a connection that writes; the reader sees its change.
    auto rw = BaseDatos::abre("01.MDB");
    EXPECT_EQ(sqlite3_db_readonly(rw->conexion()->h(), "main"), 0);
    EXPECT_EQ(rw->Execute("DELETE FROM Clientes WHERE Codigo = ?", {1}), 1);
    EXPECT_EQ(ro->valor_consulta("SELECT count(*) FROM Clientes").toInt(), 2);
}
