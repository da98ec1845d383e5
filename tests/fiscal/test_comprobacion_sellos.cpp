// The seal check of every stored document at once, against the one-by-one check.

#include "EmpresaRegistros.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/registros/ComprobacionSellos.h"
#include "schema/PlantillaEmpresa.h"

namespace tarnex::pruebas {
namespace {

class ComprobacionSellos : public EmpresaRegistros {};

TEST_F(ComprobacionSellos, AllAtOnceGivesWhatEachDocumentGivesAlone) {
    const QString tipo = "Facturas de Venta";
    {
        Transaccion tr(bd());
        for (int n = 1; n <= 50; ++n) {
            documento(tipo, n, n % 4);
            if (n != 7) SelloHashDocumento(tipo, n, true);
        }
        tr.confirma();
    }
    bd().Execute("UPDATE [Lineas Facturas de Venta] SET Precio = 3 WHERE Numero = 10 AND Linea = 2");
    bd().Execute("UPDATE [Cabecera Facturas de Venta] SET Cliente = 2 WHERE Numero = 11");
    bd().Execute("DELETE FROM [Lineas Facturas de Venta] WHERE Numero = 14 AND Linea = 1");
    bd().Execute("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 15");
    const QHash<qint32, QString> todos = comprueba_sellos_tipo(bd(), tipo);
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        const QString uno = SelloHashDocumento(tipo, n, false);
        if (uno.isEmpty())
            EXPECT_FALSE(todos.contains(n));
        else
            EXPECT_EQ(todos.value(n), uno);
    }
    EXPECT_EQ(todos.value(1), "Emitida");
    EXPECT_EQ(todos.value(7), "NO Controlado");
    for (int n : {10, 11, 14}) EXPECT_EQ(todos.value(n), "Modificada") << n;
    EXPECT_EQ(todos.value(15, "nada"), (50 % 4 == 0 || 15 % 4 == 0) ? "nada" : "Modificada");
    EXPECT_TRUE(comprueba_sellos_tipo(bd(), "Pedidos de Clientes").isEmpty());
}

}  // namespace
}  // namespace tarnex::pruebas
