// The step that gives an old company file the employee fields the employees window writes.

#include "PasosPrueba.h"

#include "core/data/BaseDatos.h"

namespace tarnex::pruebas {
namespace {

class PasosEmpleados : public PruebaEsquema {};

TEST_F(PasosEmpleados, AnOldFileGainsTheFieldsAndAWideKeyKeepingItsRows) {
    crea_empresa_antigua([](BaseDatos& bd) {
        // The table that the helper made is replaced by a narrow one of four columns, so the
        // fields looked for below can only come from the chain.
        bd.Execute("DROP TABLE Empleados");
        bd.Execute("CREATE TABLE Empleados (Codigo INTEGER PRIMARY KEY, Nombre VARCHAR(40) COLLATE NOCASE, "
                   "NIF VARCHAR(12) COLLATE NOCASE, Categoria VARCHAR(40) COLLATE NOCASE)");
        // The category is a short text in a column of 40. The chain widens that column to 128, and
        // the value must come through unchanged.
        bd.Execute("INSERT INTO Empleados (Codigo, Nombre, NIF, Categoria) VALUES (7, 'Ana', '12345678Z', '1234')");
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    const QStringList c = campos("Empleados");
    for (const char* n : {"Fax", "Pais", "Antiguedad", "Archivo Imagen", "Registro", "Afiliacion", "Banco",
                          "Domicilio Banco", "Poblacion Banco", "Codigo Postal Banco", "Provincia Banco",
                          "Pais Banco"})
        EXPECT_TRUE(c.contains(n)) << n;
    EXPECT_TRUE(claves().contains("campos_empleados"));
    auto bd = abre();
    const DefTabla t = bd->definicion_tabla("Empleados");
    // The position is signed, with a negative value for a missing column, hence the cast before
    // indexing. Categoria was created above, so it is expected to be found.
    EXPECT_EQ(t.Campos[static_cast<std::size_t>(t.posicion_campo("Categoria"))].Tamano, 128);
    EXPECT_EQ(bd->valor_consulta("SELECT Categoria FROM Empleados WHERE Codigo = 7").toString(), "1234");
    EXPECT_EQ(bd->valor_consulta("SELECT Nombre FROM Empleados WHERE Codigo = 7").toString(), "Ana");
    // The payments table is checked where the file has one; a file without it is accepted.
    if (bd->existe_tabla("Pagos a Empleados"))
        EXPECT_GE(bd->definicion_tabla("Pagos a Empleados").posicion_campo("Obra"), 0);
    bd->Close();
}

}  // namespace
}  // namespace tarnex::pruebas
