/*
 * Checks that cQueryReg, which is called with Windows registry paths, reads and writes the same
 * data as the program's settings store. Values written through one side are read through the
 * other, and paths outside the settings group are expected to be missing or denied. SetUp stores
 * three values under an older program title, and the tests use them as known content and as proof
 * that work on the current title leaves them alone. Handles from OpenKeyEx serve for walking keys
 * and values by index until they are closed.
 */
#include "PruebaTarnex.h"
#include "core/config/Configuracion.h"
#include "core/platform/cQueryReg.h"

#include <QFileInfo>

using namespace tarnex;

namespace {
// Ends in a backslash so that a title can be added directly; the tests also pass it alone to mean
// the group itself.
const QString kGrupo = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\");
}

class RegistroConfiguracion : public pruebas::PruebaTarnex {
protected:
    // The base SetUp runs first, so the values are stored in the surroundings it prepares. Tests
    // that list keys rely on exactly these two sections, and on no other title being present.
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        AlmacenConfiguracion viejo("Quenvila Gestión");
        viejo.escribe("Opciones", "ColorFondoDatos", "123");
        viejo.escribe("Opciones", "ModoB", "No");
        viejo.escribe("tBai", "foral", "1");
    }
    cQueryReg reg;
};

TEST_F(RegistroConfiguracion, RootSpellingsNameTheSameKeyAndLowerCaseAbbreviationsDoNot) {
    // Entry 0 is an empty filler, then names and values alternate: names at 1, 3 and 5, each value
    // right after its name. The unnamed default value comes first.
    const QStringList esperado{"", "(Default)", "", "ColorFondoDatos", "123", "ModoB", "No"};
    // The root may be written in full or as HKCU; a closing backslash, outer blanks and letter
    // case in the rest of the path make no difference.
    for (const QString& clave :
         {kGrupo + "Quenvila Gestión\\Opciones",
          QStringLiteral("HKCU\\Software\\VB and VBA Program Settings\\Quenvila Gestión\\Opciones\\"),
          QStringLiteral("  HKEY_CURRENT_USER\\software\\vb and vba program settings\\QUENVILA "
                         "GESTIÓN\\opciones  ")}) {
        QStringList lista;
        EXPECT_TRUE(reg.EnumValues(lista, clave)) << clave.toStdString();
        EXPECT_EQ(lista, esperado) << clave.toStdString();
    }
    // "hkcu\" is no root: the whole path is taken under the classes root, where nothing is.
    QStringList lista{"basura"};
    EXPECT_FALSE(reg.EnumValues(
        lista, "hkcu\\Software\\VB and VBA Program Settings\\Quenvila Gestión\\Opciones"));
    // The old content is gone even though the call failed: the list is always rebuilt with the
    // filler and the default pair.
    EXPECT_EQ(lista, QStringList({"", "(Default)", ""}));
}

TEST_F(RegistroConfiguracion, EnumKeysListsTitlesAndSectionsAndAlwaysLeavesAnEmptyFirstEntry) {
    QStringList lista;
    EXPECT_TRUE(reg.EnumKeys(lista, kGrupo + "Quenvila Gestión"));
    EXPECT_EQ(lista, QStringList({"", "Opciones", "tBai"}));

    EXPECT_TRUE(reg.EnumKeys(lista, kGrupo));
    EXPECT_EQ(lista, QStringList({"", "Quenvila Gestión"}));
    EXPECT_TRUE(reg.EnumKeys(lista, "HKEY_CURRENT_USER"));
    EXPECT_EQ(lista, QStringList({"", "Software"}));

    EXPECT_TRUE(reg.EnumKeys(lista, kGrupo + "Quenvila Gestión\\Opciones"));
    // An existing section without subkeys and a missing title leave the same list, so only the
    // returned value tells them apart.
    EXPECT_EQ(lista, QStringList({""}));
    EXPECT_FALSE(reg.EnumKeys(lista, kGrupo + "Otro Programa"));
    EXPECT_EQ(lista, QStringList({""}));
    // A title that would leave the settings folder names nothing.
    EXPECT_FALSE(reg.EnumKeys(lista, kGrupo + ".."));
    // A section is the deepest level; a path below it names no key, even when the section exists.
    EXPECT_FALSE(reg.EnumValues(lista, kGrupo + "Quenvila Gestión\\Opciones\\Mas"));
}

TEST_F(RegistroConfiguracion, WritesReadsAndDeletesThroughTheSettingsStore) {
    const QString opciones = kGrupo + "Tarnex Gestión\\Opciones";
    // The last argument, false, forbids creating the key. It has to be tried before the next call,
    // which creates the section.
    EXPECT_EQ(reg.SetReg(opciones, "Atajo", "1", raiz::UsuarioActual, tipo_registro::Texto, false),
              resultado_registro::NoEncontrado);
    EXPECT_EQ(reg.SetReg(opciones, "Atajo", "1"), 0);
    EXPECT_EQ(reg.SetReg(opciones, "Copias", 5, raiz::UsuarioActual, tipo_registro::Numero), 0);
    EXPECT_EQ(GetSetting("Opciones", "Atajo"), "1");
    // The number is kept as the text "5", which is why it is not read back as a DWord further
    // down.
    EXPECT_EQ(GetSetting("Opciones", "Copias"), "5");
    EXPECT_TRUE(reg.ExistKey(opciones));
    EXPECT_EQ(reg.GetReg(opciones, "atajo").toString(), "1");
    EXPECT_EQ(reg.GetRegType(opciones, "Atajo"), tipo_registro::Texto);
    EXPECT_EQ(reg.GetRegType(opciones, "Nada"), tipo_registro::Ninguno);
    EXPECT_FALSE(reg.GetReg(opciones, "Nada").isValid());
    // A text value is not a number.
    EXPECT_EQ(reg.GetRegDWord(opciones, "Copias", raiz::UsuarioActual, true).toString(),
              "0x00000000 (0)");

    // An empty name is accepted as a success but removes nothing, as the next line confirms.
    EXPECT_EQ(reg.DeleteValue(opciones, ""), 0);
    EXPECT_EQ(GetSetting("Opciones", "Atajo"), "1");
    EXPECT_EQ(reg.DeleteValue(opciones, "ATAJO"), 0);
    EXPECT_EQ(GetSetting("Opciones", "Atajo", "x"), "x");
    EXPECT_EQ(reg.DeleteValue(opciones, "Atajo"), resultado_registro::NoEncontrado);
    // An empty subkey means the key itself, which goes together with its remaining value, Copias.
    EXPECT_EQ(reg.DeleteKey(opciones, ""), 0);
    EXPECT_FALSE(reg.ExistKey(opciones));
    EXPECT_EQ(GetSetting("Opciones", "Copias", "x"), "x");
    // The older title is untouched.
    EXPECT_EQ(AlmacenConfiguracion("Quenvila Gestión").lee("Opciones", "ModoB"), "No");
}

TEST_F(RegistroConfiguracion, MachineWideKeysDoNotExistAndAreNeverWritten) {
    EXPECT_FALSE(reg.ExistKey("Software\\Microsoft"));
    EXPECT_EQ(reg.SetReg("HKLM\\Software\\Tarnex", "x", "1"), resultado_registro::AccesoDenegado);
    EXPECT_EQ(reg.CreateKey(".xyz"), resultado_registro::AccesoDenegado);
    EXPECT_EQ(reg.ClassCLSID("Tarnex.Control"), "");
    EXPECT_EQ(reg.ClassTypeLib("Tarnex.Control"), "");
    EXPECT_EQ(reg.UnRegister("Tarnex.Control"), resultado_registro::NoEncontrado);
    // The group holds the settings of every title, so deleting it whole is denied, unlike deleting
    // one section.
    EXPECT_EQ(reg.DeleteKey(kGrupo, ""), resultado_registro::AccesoDenegado);
    // Gives no result to look at, so the listing that follows shows that no key was made.
    reg.AsociarExt("xyz", "prog", "&Abrir", true);
    QStringList lista;
    EXPECT_FALSE(reg.EnumKeys(lista, ".xyz"));
    EXPECT_EQ(reg.GetFolder("NoExiste"), "");
    EXPECT_EQ(reg.GetFolder(999), "");
    EXPECT_EQ(reg.GetFolder(1), "");   // the "(Default)" entry
}

TEST_F(RegistroConfiguracion, KeyHandlesWalkSubkeysAndValues) {
    qint64 h = 0;
    ASSERT_EQ(reg.OpenKeyEx(raiz::UsuarioActual,
                            "Software\\VB and VBA Program Settings\\Quenvila Gestión", 0,
                            acceso_registro::Lectura, h),
              0);
    QString nombre;
    long largo = 0;
    QStringList nombres;
    // Any result other than 0 ends the walk. Indexes start at 0 with a real key, without the empty
    // first entry that EnumKeys leaves.
    for (long i = 0; reg.EnumKeyEx(h, i, nombre, largo) == 0; ++i) nombres << nombre;
    EXPECT_EQ(nombres, QStringList({"Opciones", "tBai"}));

    qint64 hs = 0;
    // The path is relative to the open handle h, so only the section name is given.
    ASSERT_EQ(reg.OpenKeyEx(h, "Opciones", 0, acceso_registro::Lectura, hs), 0);
    long tipo = 0, tam = 0;
    QString dato;
    ASSERT_EQ(reg.EnumValueString(hs, 0, nombre, largo, 0, tipo, dato, tam), 0);
    EXPECT_EQ(nombre, "ColorFondoDatos");
    EXPECT_EQ(dato, "123");
    // One more than the three characters of "123".
    EXPECT_EQ(tam, 4);
    // The section has two values, at indexes 0 and 1, and the default one is not counted here, so
    // index 2 is past the end.
    EXPECT_EQ(reg.EnumValueString(hs, 2, nombre, largo, 0, tipo, dato, tam),
              resultado_registro::NoHayMas);
    EXPECT_EQ(reg.CloseKey(hs), 0);
    EXPECT_EQ(reg.CloseKey(h), 0);
    // A closed handle is no longer known, so a second close is reported rather than ignored.
    EXPECT_EQ(reg.CloseKey(h), resultado_registro::ClaveNoValida);
    EXPECT_EQ(reg.OpenKeyEx(raiz::UsuarioActual, "Software\\Otro", 0, 0, h),
              resultado_registro::NoEncontrado);
}
