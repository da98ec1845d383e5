// The search index step: an older company gets it over the rows it holds, and the template
// carries it for the companies made from it.

#include "BaseDatosPrueba.h"
#include "PasosPrueba.h"

#include "core/data/IndiceBusqueda.h"
#include "schema/PasoIndiceBusqueda.h"
#include "schema/PlantillaEmpresa.h"

#include <QFileInfo>

namespace tarnex::pruebas {
namespace {

class IndiceBusquedaPaso : public PasosPosteriores {
protected:
    // Keys of the rows a "contains" search through the index finds in a column.
    static QStringList hallados(BaseDatos& bd, const QString& tabla, const QString& clave,
                                const QString& columna, const QString& texto) {
        return pruebas::hallados_por_indice(bd, tabla, clave, columna, texto);
    }
};

TEST_F(IndiceBusquedaPaso, AnOlderCompanyGetsItOverTheRowsItHolds) {
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('T1', 'Tornillo inoxidable')");
        bd.Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES ('T2', 'Tuerca')");
        bd.Execute("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1, 'Ferretería Peña')");
        bd.Execute("UPDATE Articulos SET Observaciones = 'Pedir al\nproveedor de Ñandú' WHERE Referencia = 'T2'");
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(claves().contains("indice_busqueda"));
    EXPECT_TRUE(claves().contains("indice_notas"));
    auto bd = abre();
    for (const QString& t : tablas_indice_busqueda()) {
        const QStringList cols = columnas_indice_busqueda(*bd, t);
        // Every short text and note of the table, and no other column.
        for (const DefCampo& c : bd->definicion_tabla(t).Campos)
            EXPECT_EQ(cols.contains(c.Nombre), c.Tipo == TipoCampo::Texto || c.Tipo == TipoCampo::Memo)
                << t.toStdString() << "." << c.Nombre.toStdString();
    }
    EXPECT_EQ(hallados(*bd, "Articulos", "Referencia", "Descripcion", "INOX"), QStringList{"T1"});
    EXPECT_EQ(hallados(*bd, "Clientes", "Codigo", "Razon Social", QStringLiteral("PEÑA")), QStringList{"1"});
    // The notes are in the index and filled: found with the rows noted as changed gone.
    ASSERT_EQ(cuenta(R"(SELECT count(*) FROM "Articulos.busqueda_pendientes")"), 0);
    EXPECT_EQ(hallados(*bd, "Articulos", "Referencia", "Observaciones", QStringLiteral("ÑANDÚ")), QStringList{"T2"});
    EXPECT_EQ(hallados(*bd, "Articulos", "Referencia", "Observaciones", "al\nprov"), QStringList{"T2"});
    EXPECT_TRUE(hallados(*bd, "Articulos", "Referencia", "Observaciones", "inox").isEmpty());
    // Writes after the step keep it.
    bd->Execute("UPDATE Articulos SET Descripcion = 'Tuerca inox' WHERE Referencia = 'T2'");
    EXPECT_EQ(hallados(*bd, "Articulos", "Referencia", "Descripcion", "inox"), (QStringList{"T1", "T2"}));
    EXPECT_FALSE(bd->TableDefs().join('|').contains("busqueda"));
}

TEST_F(IndiceBusquedaPaso, TheTemplateCarriesIt) {
    escribe_plantillas_si_faltan();
    ASSERT_TRUE(QFileInfo::exists(ruta("MODELO.MDB")));
    auto bd = abre(QStringLiteral("MODELO.MDB"));
    for (const QString& t : tablas_indice_busqueda())
        for (const DefCampo& c : bd->definicion_tabla(t).Campos)
            EXPECT_EQ(columnas_indice_busqueda(*bd, t).contains(c.Nombre),
                      c.Tipo == TipoCampo::Texto || c.Tipo == TipoCampo::Memo)
                << t.toStdString() << "." << c.Nombre.toStdString();
    EXPECT_FALSE(bd->TableDefs().join('|').contains("busqueda"));
}

}  // namespace
}  // namespace tarnex::pruebas
