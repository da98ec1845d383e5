#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

using namespace tarnex;

class Estado : public pruebas::PruebaTarnex {};

TEST_F(Estado, SettingsSurviveANewStoreAndSectionsAreListed) {
    SaveSetting("Opciones", "ModoB", "No");
    SaveSetting("Opciones", "Color Fondo", "123");
    SaveSetting("tBai", "Activar", "1");
    EXPECT_EQ(GetSetting("Opciones", "ModoB"), "No");
    EXPECT_EQ(GetSetting("Opciones", "Color Fondo"), "123");
    EXPECT_EQ(GetSetting("Opciones", "Ausente", "x"), "x");
    AlmacenConfiguracion otro(titulo_programa());
    EXPECT_EQ(otro.secciones(), QStringList({"Opciones", "tBai"}));
    DeleteSetting("Opciones", "ModoB");
    EXPECT_EQ(GetSetting("Opciones", "ModoB", "d"), "d");
    EXPECT_FALSE(AlmacenConfiguracion("Otro Titulo").existe());
}

TEST_F(Estado, ProgramPathsAreAbsoluteInsideTheProgramFolder) {
    EXPECT_EQ(ruta_programa("01.MDB"), ruta("01.MDB"));
    estado().CarpetaPrograma.clear();
    EXPECT_EQ(ruta_programa("LOG"), ruta("LOG"));
}
