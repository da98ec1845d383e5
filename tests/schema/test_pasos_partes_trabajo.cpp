// The steps that give work reports their job type, price and currency, and their number under
// the name the documents look it up by, on an old company file.

#include "PasosPrueba.h"

namespace tarnex::pruebas {
namespace {

class PasosPartesTrabajo : public PruebaEsquema {};

TEST_F(PasosPartesTrabajo, StoredReportsKeepTheirHoursAndReadNoPrice) {
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.Execute("INSERT INTO [Partes de Trabajo] (Numero, Horas) VALUES (3, 7.5)");
    });
    ASSERT_FALSE(campos("Partes de Trabajo").contains("Precio"));
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    for (const char* c : {"Tipo de Trabajo", "Precio", "Moneda"})
        EXPECT_TRUE(campos("Partes de Trabajo").contains(c)) << c;
    EXPECT_TRUE(claves().contains("PrecioPartes"));
    EXPECT_TRUE(claves().contains("NumeroParte"));
    EXPECT_FALSE(campos("Partes de Trabajo").contains("Numero"));
    {
        auto bd = abre();
        EXPECT_EQ(bd->valor_consulta("SELECT Horas FROM [Partes de Trabajo] WHERE [Numero Parte] = 3").toDouble(), 7.5);
        EXPECT_TRUE(bd->valor_consulta("SELECT Precio FROM [Partes de Trabajo] WHERE [Numero Parte] = 3").isNull());
        bd->Close();
    }
    const QStringList antes = campos("Partes de Trabajo");
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_EQ(campos("Partes de Trabajo"), antes);
}

}  // namespace
}  // namespace tarnex::pruebas
