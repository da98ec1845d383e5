// The identity a company file keeps from its making, by which the program folder's record of what
// left it answers to it: a file made before files kept one gets it at its upgrade from what names
// the firm in it (so its older copies, upgraded in turn, get the same one); the template keeps none.

#include "EsquemaPrueba.h"
#include "core/data/BaseDatos.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"

#include <QFile>

namespace tarnex::pruebas {
namespace {

class IdentidadEmpresa : public PruebaEsquema {};

QString identidad(BaseDatos& bd) {
    return bd.valor_consulta("SELECT COALESCE(IdentidadEmpresa, '') FROM [Datos Empresa]").toString();
}

TEST_F(IdentidadEmpresa, AnOldFileGetsOneFromItsFirmAndItsCopiesTheSameOne) {
    const auto firma = [](const char* nombre) {
        return [nombre](BaseDatos& bd) {
            bd.Execute("DELETE FROM [Datos Empresa]");
            bd.Execute("INSERT INTO [Datos Empresa] (Codigo, Nombre, NIF) VALUES (1, ?, 'B00000034')", {nombre});
        };
    };
    crea_empresa_antigua(firma("Alfa"));
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    crea_empresa_antigua(firma("Beta"), "03.MDB");
    for (const char* f : {"01.MDB", "02.MDB", "03.MDB"}) ASSERT_TRUE(ComprobarEstructuraBaseDatos(f)) << f;
    const QString alfa = identidad(*abre("01.MDB"));
    EXPECT_TRUE(alfa.startsWith("D-")) << alfa.toStdString();
    EXPECT_EQ(identidad(*abre("02.MDB")), alfa);
    EXPECT_NE(identidad(*abre("03.MDB")), alfa);
    // Upgraded again, it keeps it.
    ASSERT_TRUE(ComprobarEstructuraBaseDatos("01.MDB"));
    EXPECT_EQ(identidad(*abre("01.MDB")), alfa);

    ASSERT_TRUE(escribe_modelo("MODELO.MDB"));
    EXPECT_EQ(identidad(*abre("MODELO.MDB")), "");
}

}  // namespace
}  // namespace tarnex::pruebas
