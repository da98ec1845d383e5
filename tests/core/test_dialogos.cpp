/*
 * Exercises the file and folder dialogs with test functions that record what was asked and supply
 * the answer. The file dialog takes its settings from estado() and writes the choice back there,
 * while the folder dialog uses arguments and a return value. Each test function is held in a local
 * that lives through the call. The last test covers cutting text at a NUL.
 */
#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/ModBrowse.h"
#include "core/platform/ModCmnDlg.h"

using namespace tarnex;

// The dialogs' shared settings are program state, reset by the base fixture.
using DialogosComunes = pruebas::PruebaTarnex;

TEST_F(DialogosComunes, OpenFileDialogGetsTheSharedSettingsAndGivesBackTheChoice) {
    // Stays empty if the dialog is never requested, which the ASSERT_TRUE catches before any
    // dereference.
    std::optional<PeticionAbrirFichero> pedida;
    const auto dialogo = pruebas::dialogo_abrir_fichero([&](const PeticionAbrirFichero& p) {
        pedida = p;
        return std::optional<EleccionFichero>(
            EleccionFichero{carpeta() + "/COPIAS/01-2026.zip", 1});
    });
    estado().FicheroDialogo = "anterior.zip";
    estado().FiltroDialogo = "Copias de seguridad (*.zip)|*.zip|Todos|*.zip;*.7z";
    estado().IndiceFiltroDialogo = 1;
    estado().CarpetaDialogo = carpeta();
    estado().OpcionesDialogo = 5;
    dialogo_abrir_fichero();

    ASSERT_TRUE(pedida);
    EXPECT_EQ(pedida->filtros,
              QStringList({"Copias de seguridad (*.zip) (*.zip)", "Todos (*.zip *.7z)"}));
    // The shared index counts from 1 and the request from 0: 1 goes out as 0, and the chosen 1
    // comes back as 2.
    EXPECT_EQ(pedida->filtro_inicial, 0);
    EXPECT_EQ(pedida->carpeta, carpeta());
    EXPECT_EQ(pedida->opciones, 5);
    EXPECT_EQ(estado().FicheroDialogo, carpeta() + "/COPIAS/01-2026.zip");
    EXPECT_EQ(estado().TituloFicheroDialogo, "01-2026.zip");
    EXPECT_EQ(estado().IndiceFiltroDialogo, 2);
}

TEST_F(DialogosComunes, CancelledOpenFileDialogChangesNothing) {
    const auto dialogo =
        pruebas::dialogo_abrir_fichero([](const PeticionAbrirFichero&) { return std::nullopt; });
    estado().FicheroDialogo = "campo.zip";
    estado().IndiceFiltroDialogo = 1;
    dialogo_abrir_fichero();
    EXPECT_EQ(estado().FicheroDialogo, "campo.zip");
    EXPECT_EQ(estado().TituloFicheroDialogo, "");
    EXPECT_EQ(estado().IndiceFiltroDialogo, 1);
}

TEST_F(DialogosComunes, FolderDialogGetsTheStartAndCaptionAndGivesBackTheChoice) {
    QStringList pedido;
    {
        // The block ends this function's life before the next one is installed. An empty string
        // stands for cancelling.
        const auto cancela =
            pruebas::dialogo_carpeta([&](const QString& inicial, QWidget*, const QString& titulo) {
                pedido = {inicial, titulo};
                return QString();
            });
        EXPECT_EQ(buscar_carpeta("/datos/nube", nullptr, "Seleccione una carpeta:"), "");
        EXPECT_EQ(pedido, QStringList({"/datos/nube", "Seleccione una carpeta:"}));
    }
    const auto elige = pruebas::dialogo_carpeta(
        [](const QString&, QWidget*, const QString&) { return QString("/otra"); });
    EXPECT_EQ(buscar_carpeta("", nullptr, "Seleccione una carpeta:"), "/otra");
}

TEST(HastaNulo, CutsAtTheFirstNul) {
    EXPECT_EQ(hasta_nulo("abc"), "abc");
    // The NUL is appended as a QChar because a plain literal would end there. Everything from the
    // first NUL on is dropped, so "cd" goes too.
    EXPECT_EQ(hasta_nulo(QString("ab") + QChar(0) + "cd" + QChar(0)), "ab");
    EXPECT_EQ(hasta_nulo(QString(QChar(0)) + "x"), "");
    EXPECT_EQ(hasta_nulo(""), "");
}
