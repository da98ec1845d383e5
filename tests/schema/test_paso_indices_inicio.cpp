// The start indexes of the articles' descriptions and suppliers' references: in the template and
// in an upgraded company a search of a start of their length reads its rows in key order from
// them, with no sort, and no table's definition lists them.

#include "PasosPrueba.h"
#include "SqliteDirecta.h"

#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

class IndicesInicio : public PasosPosteriores {};

TEST_F(IndicesInicio, TheTemplateAndAnUpgradedCompanyReadAStartInKeyOrderFromThem) {
    escribe_plantillas_si_faltan();
    crea_empresa_antigua();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(claves().contains("indices_inicio"));
    for (const QString& fichero : {QStringLiteral("MODELO.MDB"), QStringLiteral("01.MDB")}) {
        SCOPED_TRACE(fichero.toStdString());
        {
            SqliteDirecta d(ruta(fichero));
            EXPECT_EQ(d.columna("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Articulos' "
                                "AND name LIKE '%.inicio' ORDER BY name"),
                      QStringList({"Articulos.ART_DES_CLAVE.inicio", "Articulos.ART_ZRPRO_CLAVE.inicio"}));
            for (const char* columna : {"Descripcion", "Referencia Proveedor 1"}) {
                QStringList plan;
                for (const QVariantList& f :
                     d.filas(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM Articulos WHERE substr(\"%1\",1,4) "
                                            "COLLATE NOCASE = 'inox' ORDER BY Referencia LIMIT 200")
                                 .arg(columna)))
                    plan << f.value(3).toString();
                EXPECT_TRUE(plan.join(' ').contains(".inicio")) << plan.join(" | ").toStdString();
                EXPECT_FALSE(plan.join(' ').contains("TEMP B-TREE")) << plan.join(" | ").toStdString();
            }
        }
        for (const DefIndice& i : def("Articulos", fichero).Indices)
            EXPECT_FALSE(i.Nombre.endsWith(".inicio")) << i.Nombre.toStdString();
    }
}

}  // namespace
}  // namespace tarnex::pruebas
