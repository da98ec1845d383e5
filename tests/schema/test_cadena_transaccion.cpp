#include "EsquemaPrueba.h"
#include "SqliteDirecta.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>

namespace tarnex::pruebas {
namespace {

class CadenaTransaccion : public PruebaEsquema {};

// What a file holds: every schema object, then every row of every table in its stored order.
std::vector<QVariantList> contenido(const QString& ruta) {
    SqliteDirecta d(ruta);
    std::vector<QVariantList> r = d.filas(
        "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    r.push_back({d.valor("PRAGMA user_version")});
    for (const QString& t : d.columna("SELECT name FROM sqlite_master WHERE type='table' "
                                      "AND sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY name")) {
        r.push_back({t});
        const QString nombre = QString(t).replace('"', "\"\"");
        const bool sin_rowid =
            d.valor(QStringLiteral("SELECT sql LIKE '%WITHOUT ROWID%' FROM sqlite_master WHERE name='%1'")
                        .arg(QString(t).replace('\'', "''")))
                .toInt() != 0;
        const auto filas = d.filas(QStringLiteral("SELECT %1* FROM \"%2\" ORDER BY %3")
                                       .arg(sin_rowid ? "" : "rowid, ", nombre,
                                            sin_rowid ? "1" : "rowid"));
        r.insert(r.end(), filas.begin(), filas.end());
    }
    return r;
}

// An old company with rows in the tables the steps widen, brought up with the whole chain in one
// transaction and the definitions kept in memory until needed, is the same file, object for
// object and row for row, as when every step commits on its own and every change of
// definitions is written as it is made.
TEST_F(CadenaTransaccion, TheChainInOneTransactionWritesWhatStepByStepWrites) {
    crea_empresa_antigua([](BaseDatos& bd) {
        for (int i = 0; i < 30; ++i) {
            bd.Execute("INSERT INTO Articulos (Referencia, Descripcion, PVP1) VALUES (?, ?, ?)",
                       {QStringLiteral("A%1").arg(i), QStringLiteral("Artículo ñ %1").arg(i), i * 1.25});
            bd.Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, "
                       "Precio) VALUES (?, ?, ?, 2, 3.5)",
                       {i / 3, i % 3, QStringLiteral("A%1").arg(i)});
            bd.Execute("INSERT INTO Clientes (Codigo, Titular) VALUES (?, ?)",
                       {i + 1, QStringLiteral("Cliente %1").arg(i)});
        }
        bd.Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente) VALUES (1, 1)");
    });
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));

    OpcionesCadena paso_a_paso;
    paso_a_paso.paso_a_paso = true;
    detalle::Conexion::fija_diferir(false);  // and every change of definitions written at once
    const bool uno = ComprobarEstructuraBaseDatos("01.MDB", paso_a_paso);
    detalle::Conexion::fija_diferir(true);
    ASSERT_TRUE(uno);
    ASSERT_TRUE(ComprobarEstructuraBaseDatos("02.MDB"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(claves_pendientes(*abre("02.MDB")).join(",").toStdString(),
              claves_pendientes(*abre("01.MDB")).join(",").toStdString());

    const auto a = contenido(ruta("01.MDB")), b = contenido(ruta("02.MDB"));
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "entry " << i;
}

// The template written with the definitions of its empty tables kept in memory until they are
// needed is the template written change by change.
TEST_F(CadenaTransaccion, TheTemplateIsTheSameWithDefinitionsWrittenAtOnce) {
    detalle::Conexion::fija_diferir(false);
    const bool una = escribe_modelo("UNA.MDB");
    detalle::Conexion::fija_diferir(true);
    ASSERT_TRUE(una);
    ASSERT_TRUE(escribe_modelo("OTRA.MDB"));
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const auto a = contenido(ruta("UNA.MDB")), b = contenido(ruta("OTRA.MDB"));
    ASSERT_GT(a.size(), 100u);
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i], b[i]) << "entry " << i;
}

}  // namespace
}  // namespace tarnex::pruebas
