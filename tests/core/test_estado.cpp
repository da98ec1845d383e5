#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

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

TEST_F(Estado, SettingNamesMatchWhateverTheirLetterCase) {
    SaveSetting("Opciones", "chkA3", "Si");
    EXPECT_EQ(GetSetting("Opciones", "chka3"), "Si");
    EXPECT_EQ(GetSetting("OPCIONES", "CHKA3"), "Si");
    EXPECT_TRUE(AlmacenConfiguracion(titulo_programa()).existe_clave("opciones", "ChkA3"));

    // A write under another case replaces the one setting; it never adds a second row.
    SaveSetting("opciones", "CHKA3", "No");
    EXPECT_EQ(GetSetting("Opciones", "chkA3"), "No");
    EXPECT_EQ(AlmacenConfiguracion(titulo_programa()).claves("Opciones"), QStringList({"chkA3"}));
    EXPECT_EQ(AlmacenConfiguracion(titulo_programa()).secciones(), QStringList({"Opciones"}));

    DeleteSetting("OPCIONES", "chka3");
    EXPECT_EQ(GetSetting("Opciones", "chkA3", "ausente"), "ausente");
    // Values keep their case: only names are folded.
    SaveSetting("Opciones", "ModoB", "si");
    EXPECT_EQ(GetSetting("Opciones", "modob"), "si");
}

// Another copy of the program, or a hand edit, changes the settings file behind this process's
// back: the new values are read within moments, a removed file reads as no settings at all.
TEST_F(Estado, SettingsChangedOutsideTheProgramAreSeen) {
    SaveSetting("Opciones", "ModoB", "No");
    SaveSetting("Opciones", "Copias", "5");
    ASSERT_EQ(GetSetting("Opciones", "ModoB"), "No");
    const QString fichero = AlmacenConfiguracion(titulo_programa()).fichero();

    auto espera = [](const QString& seccion, const QString& clave, const QString& esperado) {
        QElapsedTimer t;
        t.start();
        // The minute is a guard against a hang, not how soon the change must be seen.
        while (GetSetting(seccion, clave, "ausente") != esperado && t.elapsed() < 60000)
            QThread::msleep(20);
        return GetSetting(seccion, clave, "ausente");
    };
    {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[OPCIONES]\nmodob=Otra copia\n[tBai]\nActivar=1\n");
    }
    EXPECT_EQ(espera("Opciones", "ModoB", "Otra copia"), "Otra copia");
    EXPECT_EQ(GetSetting("tbai", "activar"), "1");
    EXPECT_EQ(GetSetting("Opciones", "Copias", "ausente"), "ausente");
    // A write of this program goes on from what the other one left.
    SaveSetting("Opciones", "Copias", "7");
    EXPECT_EQ(GetSetting("Opciones", "ModoB"), "Otra copia");
    EXPECT_EQ(AlmacenConfiguracion(titulo_programa()).claves("Opciones"),
              QStringList({"Copias", "modob"}));

    ASSERT_TRUE(QFile::remove(fichero));
    EXPECT_EQ(espera("Opciones", "ModoB", "ausente"), "ausente");
    EXPECT_EQ(GetSetting("Opciones", "Copias", "ausente"), "ausente");
}

TEST_F(Estado, ProgramPathsAreAbsoluteInsideTheProgramFolder) {
    EXPECT_EQ(ruta_programa("01.MDB"), ruta("01.MDB"));
    estado().CarpetaPrograma.clear();
    EXPECT_EQ(ruta_programa("LOG"), ruta("LOG"));
}
