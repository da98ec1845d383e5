// Settings snapshots: written in the folder "cnfg", read back and checked before they load.

#include "test_opciones_comun.h"

#include "core/base/ErrorTarnex.h"
#include "core/config/SecretoGuardado.h"
#include "ui/dialogs/options/InstantaneasConfiguracion.h"

#include <QDir>
#include <QFile>

namespace tarnex {
namespace {

using namespace opciones;

class Instantaneas : public pruebas::PruebaTarnex {
protected:
    // Writes raw bytes where lee_instantanea will look, without going through guarda_instantanea,
    // so a test can present content that the program itself would not produce. The file is closed,
    // and so flushed, when f goes out of scope, before the caller reads it.
    void planta(const QString& nombre, const QByteArray& contenido) {
        QDir().mkpath(carpeta_instantaneas());
        QFile f(ruta_instantanea(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
};

TEST_F(Instantaneas, ASavedSnapshotRestoresTheOptionsExactly) {
    SaveSetting("Opciones", "ComprobarNIF", "Si");
    SaveSetting("OpcionesTPV", "MostrarAgendaInicio", "Si");
    // The value is text with a thousands dot. It has to come back as the same characters, not as
    // the number 1 or 1000.
    SaveSetting("Etiquetas", "EtiTamañoPagAncho", "1.000");
    SaveSetting("Opciones", "1FavoritoFormatoFacturaVenta", "2");
    const QString ruta = guarda_instantanea("2026-06-15");
    EXPECT_EQ(ruta, QDir(carpeta()).filePath("cnfg/2026-06-15.reg"));
    EXPECT_EQ(lista_instantaneas(), QStringList{"2026-06-15.reg"});

    SaveSetting("Opciones", "ComprobarNIF", "No");
    SaveSetting("Etiquetas", "EtiTamañoPagAncho", "5");
    // Loading replaces the options instead of merging them: a key absent from the snapshot has to
    // disappear. The check below asks existe_clave because GetSetting gives an empty string for a
    // missing key as well.
    SaveSetting("Opciones", "ComprobarDC", "Si");   // set after the snapshot
    aplica_instantanea(lee_instantanea(ruta));
    EXPECT_EQ(GetSetting("Opciones", "ComprobarNIF"), "Si");
    EXPECT_EQ(GetSetting("OpcionesTPV", "MostrarAgendaInicio"), "Si");
    EXPECT_EQ(GetSetting("Etiquetas", "EtiTamañoPagAncho"), "1.000");
    EXPECT_EQ(GetSetting("Opciones", "1FavoritoFormatoFacturaVenta"), "2");
    EXPECT_FALSE(AlmacenConfiguracion(titulo_programa()).existe_clave("Opciones", "ComprobarDC"));
}

TEST_F(Instantaneas, SecretsAndInstallationSettingsNeverTravel) {
    // One password is stored as a plain setting and the other through guarda_secreto; the snapshot
    // has to leave out both.
    SaveSetting("Opciones", "Contraseña1", "mia");
    guarda_secreto("Opciones", "ContraseñaSMS", "sms");
    SaveSetting("Instalación", "ServidorMysql", "local");
    const Instantanea i = instantanea_actual();
    EXPECT_FALSE(i.value("Opciones").contains("Contraseña1"));
    EXPECT_FALSE(i.value("Opciones").contains("ContraseñaSMS"));
    EXPECT_FALSE(i.contains("Instalación"));

    // A planted file cannot reset them, nor reach a section of its own.
    planta("trampa", QStringLiteral(R"({"formato": "Tarnex Gestión - configuración", "version": 1,
        "secciones": {
          "Opciones": {"Contraseña1": "", "contraseña2": "x", "ContraseñaSMS": "clara",
                       "ComprobarNIF": "Si", "a/b": "Si"},
          "Instalación": {"ServidorMysql": "malo"},
          "Otra": {"Clave": "1"}}})").toUtf8());
    // Forbidden entries are skipped one by one while the rest of the file still loads, which is
    // why ComprobarNIF ends as "Si". The lower-case "contraseña2" shows that the letter case of a
    // key does not get it past the filter.
    aplica_instantanea(lee_instantanea(ruta_instantanea("trampa")));
    EXPECT_EQ(GetSetting("Opciones", "Contraseña1"), "mia");
    EXPECT_EQ(GetSetting("Opciones", "contraseña2"), "");
    EXPECT_EQ(lee_secreto("Opciones", "ContraseñaSMS"), "sms");
    EXPECT_EQ(GetSetting("Instalación", "ServidorMysql"), "local");
    EXPECT_FALSE(AlmacenConfiguracion(titulo_programa()).secciones().contains("Otra"));
    EXPECT_EQ(GetSetting("Opciones", "ComprobarNIF"), "Si");
    EXPECT_EQ(GetSetting("Opciones", "a/b"), "");
}

TEST_F(Instantaneas, ADamagedFileIsRefusedWhole) {
    SaveSetting("Opciones", "ComprobarNIF", "No");
    // Four different reasons for refusal: not JSON, another format name, another version, and a
    // value that is a number instead of text. The last sample also carries a valid ComprobarNIF,
    // which must not get through on its own.
    const QByteArray malos[] = {
        "no es json",
        R"({"formato": "otro", "version": 1, "secciones": {}})",
        R"({"formato": "Tarnex Gestión - configuración", "version": 2, "secciones": {}})",
        R"({"formato": "Tarnex Gestión - configuración", "version": 1,
            "secciones": {"Opciones": {"ComprobarNIF": "Si", "X": 3}}})",
    };
    for (const QByteArray& m : malos) {
        planta("mala", m);
        EXPECT_THROW(lee_instantanea(ruta_instantanea("mala")), ErrorTarnex) << m.constData();
    }
    // An absent file is reported with the same exception type as a damaged one, so callers need a
    // single handler.
    EXPECT_THROW(lee_instantanea(ruta_instantanea("no-existe")), ErrorTarnex);
    EXPECT_EQ(GetSetting("Opciones", "ComprobarNIF"), "No");
}

TEST_F(Instantaneas, ANameThatLeavesTheFolderIsRefused) {
    // Covers both kinds of slash, parent folders, two dots inside a name, empty and blank names,
    // and the characters ":" and "*". The validator and the save are tested separately, since the
    // save has to refuse by itself.
    for (const char* n : {"a/b", "a\\b", "..", "../fuera", "x..y", "", " ", "a:b", "a*"}) {
        EXPECT_FALSE(nombre_instantanea_valido(QString::fromUtf8(n))) << n;
        EXPECT_THROW(guarda_instantanea(QString::fromUtf8(n)), ErrorTarnex) << n;
    }
    EXPECT_TRUE(nombre_instantanea_valido("Antes del cierre 2026"));
    // From "cnfg", the name "../fuera" would land one level up, so that is where a stray file is
    // looked for.
    EXPECT_FALSE(QFile::exists(QDir(carpeta()).filePath("fuera.reg")));
    EXPECT_TRUE(lista_instantaneas().isEmpty());
}

}  // namespace
}  // namespace tarnex
