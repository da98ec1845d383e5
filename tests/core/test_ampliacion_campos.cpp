/*
 * Checks that widening the line tables of a document type enlarges Articulo to 25 and Descripcion
 * to 60 without disturbing the stored data. The tests build a company file, call
 * ampliar_campos_lineas with the document's name, and read the result back through the table
 * definition and a snapshot of the rows. Both tests depend on the handle and the function working
 * on the same company file, so changes made by the call show through bd. They also expect no
 * message to be shown.
 */
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/data/AmpliacionCampos.h"
#include "core/base/EstadoPrograma.h"

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

// Turns each row into one string of sorted name=value pairs, so two snapshots are equal even if
// the columns changed place. The fixed ORDER BY makes the lists comparable row by row.
QStringList filas(BaseDatos& bd, const QString& tabla) {
    auto rs =
        bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY Numero, Linea").arg(tabla));
    QStringList r;
    for (long i = 0; i < rs->RecordCount(); ++i, rs->MoveNext()) {
        QStringList v;
        for (int c = 0; c < rs->Campos(); ++c)
            v << rs->Campo(c).Nombre + "=" + rs->valor(c).toString();
        v.sort();
        r << v.join('|');
    }
    return r;
}

}  // namespace

class AmpliacionCampos : public PruebaTarnex {};

TEST_F(AmpliacionCampos, NarrowLineFieldsAreWidenedKeepingEveryRowIndexAndPlace) {
    auto bd = crea_empresa();
    crea_lineas(*bd, "Albaranes de Compra", 15, 40);
    const QString tabla = "Lineas Albaranes de Compra";
    for (int n = 1; n <= 40; ++n)
        inserta(*bd, tabla,
                {{"Numero", 1 + n / 10},
                 {"Linea", n},
                 {"Articulo", QString(15, QChar('A' + n % 26))},
                 {"Descripcion", QString("Línea %1 ").arg(n).leftJustified(40, '.')},
                 {"Precio", n / 4.0}});
    bd->Execute("UPDATE [Lineas Albaranes de Compra] SET Descripcion = NULL WHERE Linea = 3");
    const QStringList antes = filas(*bd, tabla);
    const DefTabla def_antes = bd->definicion_tabla(tabla);

    EXPECT_TRUE(ampliar_campos_lineas("Albaranes de Compra"));
    const DefTabla t = bd->definicion_tabla(tabla);
    EXPECT_EQ(t.campo("Articulo")->Tamano, 25);
    EXPECT_EQ(t.campo("Descripcion")->Tamano, 60);
    EXPECT_EQ(t.posicion_campo("Articulo"), 3);
    EXPECT_EQ(t.posicion_campo("Descripcion"), 4);
    EXPECT_EQ(t.campo("Descripcion")->ValorPredeterminado, QVariant(QString("")));
    ASSERT_EQ(t.Indices.size(), def_antes.Indices.size());
    for (std::size_t i = 0; i < t.Indices.size(); ++i) {
        EXPECT_EQ(t.Indices[i].Nombre, def_antes.Indices[i].Nombre);
        EXPECT_EQ(t.Indices[i].Campos, def_antes.Indices[i].Campos);
    }
    EXPECT_EQ(filas(*bd, tabla), antes);
    // Numero 9 is free, since the loop above stops at 5. The two texts fill the new widths of 25
    // and 60 exactly, so the insert passes only if the enlarged limits are really in force.
    inserta(*bd, tabla,
            {{"Numero", 9},
             {"Linea", 1},
             {"Articulo", QString(25, 'Z')},
             {"Descripcion", QString(60, 'd')}});

    // A second call changes nothing, as does a table whose Articulo is already 25 wide.
    const QStringList ya = filas(*bd, tabla);
    EXPECT_TRUE(ampliar_campos_lineas("Albaranes de Compra"));
    EXPECT_EQ(filas(*bd, tabla), ya);
    crea_lineas(*bd, "Notas de Venta", 25, 40);
    EXPECT_TRUE(ampliar_campos_lineas("Notas de Venta"));
    EXPECT_EQ(bd->definicion_tabla("Lineas Notas de Venta").campo("Descripcion")->Tamano, 40);
    // A wider description is not narrowed.
    crea_lineas(*bd, "Pedidos de Clientes", 15, 80);
    EXPECT_TRUE(ampliar_campos_lineas("Pedidos de Clientes"));
    EXPECT_EQ(bd->definicion_tabla("Lineas Pedidos de Clientes").campo("Descripcion")->Tamano, 80);
    EXPECT_EQ(bd->definicion_tabla("Lineas Pedidos de Clientes").campo("Articulo")->Tamano, 25);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(AmpliacionCampos, MissingTablesAndCompaniesChangeNothing) {
    auto bd = crea_empresa();
    crea_lineas(*bd, "Presupuestos de Venta", 15, 40);  // empty: widened all the same
    EXPECT_TRUE(ampliar_campos_lineas("Presupuestos de Venta"));
    EXPECT_EQ(bd->definicion_tabla("Lineas Presupuestos de Venta").campo("Articulo")->Tamano, 25);
    const QStringList tablas = bd->TableDefs();
    EXPECT_FALSE(ampliar_campos_lineas("Partes de Asistencia"));
    EXPECT_FALSE(ampliar_campos_lineas("presupuestos de venta"));  // the table name exactly
    // The same list of tables as before shows that the two refused names did not create anything.
    EXPECT_EQ(bd->TableDefs(), tablas);
    estado().FicheroEmpresa.clear();
    EXPECT_FALSE(ampliar_campos_lineas("Presupuestos de Venta"));
    EXPECT_TRUE(msg.registro().empty());
}
