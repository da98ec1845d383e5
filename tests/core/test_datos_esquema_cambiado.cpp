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

}  // namespace
