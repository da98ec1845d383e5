#include "PruebaTarnex.h"
#include "core/platform/ModBrowse.h"
#include "core/platform/ModCmnDlg.h"

using namespace tarnex;

class DialogosComunes : public pruebas::PruebaTarnex {
protected:
    void TearDown() override {
        fija_dialogo_abrir_fichero({});
        fija_dialogo_carpeta({});
        VentanaDialogo = nullptr;
        FiltroDialogo.clear();
        IndiceFiltroDialogo = 0;
        CarpetaDialogo.clear();
        TituloDialogo.clear();
        OpcionesDialogo = 0;
        FicheroDialogo.clear();
        TituloFicheroDialogo.clear();
        pruebas::PruebaTarnex::TearDown();
    }
};

TEST_F(DialogosComunes, OpenFileDialogGetsTheSharedSettingsAndGivesBackTheChoice) {
    std::optional<PeticionAbrirFichero> pedida;
    fija_dialogo_abrir_fichero([&](const PeticionAbrirFichero& p) {
        pedida = p;
        return std::optional<EleccionFichero>(
            EleccionFichero{carpeta() + "/COPIAS/01-2026.zip", 1});
    });
    FicheroDialogo = "anterior.zip";
    FiltroDialogo = "Copias de seguridad (*.zip)|*.zip|Todos|*.zip;*.7z";
    IndiceFiltroDialogo = 1;
    CarpetaDialogo = carpeta();
    OpcionesDialogo = 5;
    dialogo_abrir_fichero();

    ASSERT_TRUE(pedida);
    EXPECT_EQ(pedida->filtros,
              QStringList({"Copias de seguridad (*.zip) (*.zip)", "Todos (*.zip *.7z)"}));
    EXPECT_EQ(pedida->filtro_inicial, 0);
    EXPECT_EQ(pedida->carpeta, carpeta());
    EXPECT_EQ(pedida->opciones, 5);
    EXPECT_EQ(FicheroDialogo, carpeta() + "/COPIAS/01-2026.zip");
    EXPECT_EQ(TituloFicheroDialogo, "01-2026.zip");
    EXPECT_EQ(IndiceFiltroDialogo, 2);
}

TEST_F(DialogosComunes, CancelledDialogsChangeNothing) {
    fija_dialogo_abrir_fichero([](const PeticionAbrirFichero&) { return std::nullopt; });
    FicheroDialogo = "campo.zip";
    IndiceFiltroDialogo = 1;
    dialogo_abrir_fichero();
    EXPECT_EQ(FicheroDialogo, "campo.zip");
    EXPECT_EQ(TituloFicheroDialogo, "");
    EXPECT_EQ(IndiceFiltroDialogo, 1);

    QStringList pedido;
    fija_dialogo_carpeta([&](const QString& inicial, QWidget*, const QString& titulo) {
        pedido = {inicial, titulo};
        return QString();
    });
    EXPECT_EQ(buscar_carpeta("/datos/nube", nullptr, "Seleccione una carpeta:"), "");
    EXPECT_EQ(pedido, QStringList({"/datos/nube", "Seleccione una carpeta:"}));
    fija_dialogo_carpeta([](const QString&, QWidget*, const QString&) { return QString("/otra"); });
    EXPECT_EQ(buscar_carpeta("", nullptr, "Seleccione una carpeta:"), "/otra");
}

TEST(HastaNulo, CutsAtTheFirstNul) {
    EXPECT_EQ(hasta_nulo("abc"), "abc");
    EXPECT_EQ(hasta_nulo(QString("ab") + QChar(0) + "cd" + QChar(0)), "ab");
    EXPECT_EQ(hasta_nulo(QString(QChar(0)) + "x"), "");
    EXPECT_EQ(hasta_nulo(""), "");
}
