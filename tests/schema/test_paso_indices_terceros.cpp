// The indexes that tie document rows to their party: a listing's first and last invoice of one
// client, and the sums of one article, read that party's rows through an index, in the template
// and in an upgraded company alike, and an index that already starts with the field is kept.

#include "PasosPrueba.h"
#include "SqliteDirecta.h"

#include "schema/PasoIndicesTerceros.h"
#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

class IndicesTerceros : public PasosPosteriores {
protected:
    // SQLite's plan of a statement, its lines joined.
    static QString plan(SqliteDirecta& d, const QString& sql) {
        QStringList r;
        for (const QVariantList& f : d.filas(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) r << f.value(3).toString();
        return r.join(QStringLiteral(" | "));
    }
};

const char* const consultas[] = {
    "SELECT Numero, Fecha FROM [Cabecera Facturas de Venta] WHERE Cliente = 7 ORDER BY Fecha DESC LIMIT 1",
    "SELECT Numero, Fecha FROM [Cabecera Facturas de Compra] WHERE Proveedor = 7 ORDER BY Fecha LIMIT 1",
    "SELECT Numero FROM [Cabecera Notas de Venta] WHERE Representante = 7",
    "SELECT Numero FROM [Cabecera Facturas de Venta] WHERE Obra = 7",
    "SELECT SUM(Cantidad) FROM [Lineas Facturas de Venta] WHERE Articulo = 'A'",
    "SELECT SUM(Cantidad) FROM [Lineas Albaranes de Venta] WHERE Articulo = 'A'",
    "SELECT COUNT(*) FROM [Partes de Trabajo] WHERE Empleado = 7",
};

TEST_F(IndicesTerceros, TheTemplateAndAnUpgradedCompanyReadOnePartysRowsThroughAnIndex) {
    escribe_plantillas_si_faltan();
    crea_empresa_antigua();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(claves().contains("indices_terceros"));
    for (const QString& fichero : {QStringLiteral("MODELO.MDB"), QStringLiteral("01.MDB")}) {
        SqliteDirecta d(ruta(fichero));
        for (const char* sql : consultas) {
            SCOPED_TRACE(fichero.toStdString() + ": " + sql);
            const QString p = plan(d, QString::fromUtf8(sql));
            EXPECT_TRUE(p.contains("USING INDEX") || p.contains("USING COVERING INDEX")) << p.toStdString();
            EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();
        }
        // Named as the data layer names every index: the table once, then the fields.
        EXPECT_EQ(d.filas("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%.%.%_Fecha'").size(), 0u);
        EXPECT_EQ(d.filas("SELECT name FROM sqlite_master WHERE name = 'Cabecera Facturas de Venta.Cliente_Fecha'").size(), 1u);
    }
}

TEST_F(IndicesTerceros, AnIndexThatStartsWithTheFieldIsKeptAndNoneIsMadeTwice) {
    crea_empresa_antigua();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    auto bd = abre();
    // The delivery notes' (Cliente, Facturado) already serves a client's notes.
    int con_cliente = 0;
    for (const DefIndice& i : bd->definicion_tabla("Cabecera Albaranes de Venta").Indices)
        if (i.Campos.value(0).compare("Cliente", Qt::CaseInsensitive) == 0) ++con_cliente;
    EXPECT_EQ(con_cliente, 1);
    // Run again on a file that has them all, the step finds nothing left to make.
    EXPECT_TRUE(indices_terceros(*bd).empty());
}

}  // namespace
}  // namespace tarnex::pruebas
