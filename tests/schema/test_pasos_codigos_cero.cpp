// The rows with code 0 that an empty code field stands for: an older company gets them, and one
// that made its own code 0 keeps it (new companies are tested through their windows).

#include "PasosPrueba.h"

namespace tarnex::pruebas {
namespace {

class CodigosCero : public PasosPosteriores {};

TEST_F(CodigosCero, WorksAgentsAndZonesGetARowForNoneUnlessTheyHaveOne) {
    crea_empresa_antigua([](BaseDatos& bd) {
        bd.Execute("INSERT INTO [Zonas] (Codigo, Nombre) VALUES (0, 'Sin zona')");
        bd.Execute("INSERT INTO [Zonas] (Codigo, Nombre) VALUES (4, 'Norte')");
        bd.Execute("INSERT INTO [Representantes] (Codigo, Nombre) VALUES (2, 'Ana')");
    });
    ASSERT_TRUE(ComprobarEstructuraBaseDatos());
    EXPECT_TRUE(msg.textos_mostrados().isEmpty()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(claves().contains("codigos_cero"));
    auto bd = abre();
    const auto nombre = [&](const char* tabla) {
        return bd->valor_consulta(QStringLiteral("SELECT group_concat(Nombre) FROM [%1] WHERE Codigo = 0").arg(tabla))
            .toString();
    };
    EXPECT_EQ(nombre("Obras"), "[Sin Seleccionar]");
    EXPECT_EQ(nombre("Representantes"), "[Sin Seleccionar]");
    EXPECT_EQ(nombre("Zonas"), "Sin zona");
    // A work without client: choosing it leaves a document's client alone.
    EXPECT_EQ(bd->valor_consulta("SELECT Cliente FROM [Obras] WHERE Codigo = 0").toInt(), 0);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM [Zonas]").toInt(), 2);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM [Representantes]").toInt(), 2);
}

}  // namespace
}  // namespace tarnex::pruebas
