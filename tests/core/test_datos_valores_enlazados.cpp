/*
 * Runs SQL text with ? marks through the update, grid and combo routines, with their values passed
 * apart from the text. The three clients inserted first serve every later check, and two of their
 * names hold apostrophes, so a value pasted into the SQL would break it.
 */
#include "ErroresPrueba.h"
#include "BaseDatosPrueba.h"
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/ControlesDatos.h"

#include <QComboBox>
#include <QTableWidget>
#include <functional>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

}  // namespace

class DatosValoresEnlazados : public PruebaTarnex {};

TEST_F(DatosValoresEnlazados, RoutinesThatTakeSqlTextTakeTheirValuesBound) {
    crea_empresa()->Close();
    estado().BaseDatosEmpresa.reset();
    BaseDatos& bd = base_datos_empresa();
    inserta(bd, "Clientes", {{"Codigo", 1}, {"Razon Social", "O'Donnell"}});
    inserta(bd, "Clientes", {{"Codigo", 2}, {"Razon Social", "Peña"}});
    // Pasted between quotes, this name would close the literal and drop the table; the
    // existe_tabla check at the end depends on it staying plain text.
    inserta(bd, "Clientes", {{"Codigo", 3}, {"Razon Social", "x'); DROP TABLE Clientes; --"}});

    // The lower-case value must still find "O'Donnell", so the comparison has to ignore case.
    EjecutarSQLAuxiliar("UPDATE Clientes SET NIF = ? WHERE [Razon Social] = ?", {"X'1", "o'donnell"});
    EjecutarSQLNuevaConexion("UPDATE Clientes SET NIF = ? WHERE Codigo = ?", {"Y", 2});
    EXPECT_EQ(bd.valor_consulta("SELECT NIF FROM Clientes WHERE Codigo = 1").toString(), "X'1");
    EXPECT_EQ(bd.valor_consulta("SELECT NIF FROM Clientes WHERE Codigo = 2").toString(), "Y");
    // Failures reach the caller.
    EXPECT_EQ(numero_error([] {
                  // Sixteen characters are more than NIF accepts, so the update is refused.
                  EjecutarSQLNuevaConexion("UPDATE Clientes SET NIF = ? WHERE Codigo = ?",
                                           {QString(16, 'x'), 1});
              }),
              errores::CampoDemasiadoPequeno);
    EXPECT_EQ(numero_error([] { EjecutarSQLNuevaConexion("UPDATE NoHay SET a = ?", {1}); }),
              errores::TablaNoEncontrada);

    QTableWidget grid(0, 2);
    grid.setHorizontalHeaderLabels({"Codigo", "Razon Social"});
    // The pattern matches names containing an apostrophe: clients 1 and 3, so the second row shows
    // 3.
    MostrarGrid(&grid, "SELECT * FROM Clientes WHERE [Razon Social] LIKE ? ORDER BY Codigo",
                {"%'%"});
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    EXPECT_EQ(grid.item(1, 0)->text(), "3");

    QComboBox combo;
    // Values fill the marks in order: "PEÑA" finds client 2 whatever the case, Ñ included, and
    // Codigo > 2 adds client 3.
    CargarCombo(&combo, "Clientes", "Codigo", "Razon Social", false,
                "[Razon Social] = ? OR Codigo > ? ORDER BY Codigo", {"PEÑA", 2});
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "2 - Peña");
    EXPECT_TRUE(bd.existe_tabla("Clientes"));
    cierra_base_datos_auxiliar();
}
