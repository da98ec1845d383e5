#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"

using namespace tarnex;

namespace {

class EsquemaCambiado : public pruebas::PruebaTarnex {};

// A field added to a table is seen by the next query of that table, also by a "SELECT *" that
// was run (and kept prepared) before the field existed.
TEST_F(EsquemaCambiado, AnAddedFieldIsSeenByTheNextQuery) {
    auto bd = pruebas::crea_empresa();
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    const QString sql = QStringLiteral("SELECT * FROM Clientes");
    const int antes = bd->OpenRecordset(sql)->posicion_campo(QStringLiteral("Nuevo"));
    EXPECT_LT(antes, 0);
    bd->agrega_campo(QStringLiteral("Clientes"), DefCampo(QStringLiteral("Nuevo"), TipoCampo::Largo));
    auto rs = bd->OpenRecordset(sql);
    EXPECT_GE(rs->posicion_campo(QStringLiteral("Nuevo")), 0);
    auto tabla = bd->OpenRecordset(QStringLiteral("Clientes"), TipoRecordset::Tabla);
    EXPECT_GE(tabla->posicion_campo(QStringLiteral("Nuevo")), 0);
}

// A counter field reads its highest value through an index of its own, which the table's
// definition does not list; a file made before counters had one gets it once.
TEST_F(EsquemaCambiado, ACounterFieldHasItsOwnIndexOutsideTheDefinition) {
    auto bd = pruebas::crea_empresa();
    DefCampo id(QStringLiteral("idLin"), TipoCampo::Largo);
    id.AutoIncremento = true;
    bd->agrega_campo(QStringLiteral("Clientes"), id);
    const int indices = static_cast<int>(bd->definicion_tabla(QStringLiteral("Clientes")).Indices.size());
    EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                                "type='index' AND name LIKE '%.contador'"))
                  .toInt(),
              1);
    EXPECT_EQ(bd->indexa_contadores(), 0);

    // An older file: the counter without its index.
    bd->Execute(QStringLiteral("DROP INDEX \"Clientes.idLin.contador\""));
    EXPECT_EQ(bd->indexa_contadores(), 1);
    EXPECT_EQ(bd->indexa_contadores(), 0);
    EXPECT_EQ(static_cast<int>(bd->definicion_tabla(QStringLiteral("Clientes")).Indices.size()),
              indices);
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "Uno"}});
    pruebas::inserta(*bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "Dos"}});
    EXPECT_EQ(bd->valor_consulta(QStringLiteral("SELECT idLin FROM Clientes WHERE Codigo=2")).toInt(), 2);
}

}  // namespace
