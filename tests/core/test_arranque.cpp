#include "PruebaTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/startup/InicioAplicacion.h"
#include "core/startup/Main.h"
#include "core/services/ModuloTbaiInicio.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/config/Configuracion.h"

#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

using namespace tarnex;

namespace {

// The main window as far as start-up needs it: its load runs the start-up routine.
class PrincipalPrueba : public QMainWindow {
    Q_OBJECT
public:
    // The start-up routine receives the window while it is still being built, so everything it
    // sets is in place once the constructor returns.
    PrincipalPrueba() { inicia_aplicacion(this); }
    // Q_INVOKABLE makes the method reachable by name through Qt's meta-object system. The tests
    // expect exactly one call for each window.
    Q_INVOKABLE void Ribbon0() { ++ribbons; }
    int ribbons = 0;
};

// A splash window that closes by itself, as its timer would; it does the splash's load work.
class InicioPrueba : public QDialog {
    Q_OBJECT
public:
    // The counter belongs to the fixture, so it outlives the dialog. A timer of 0 fires only when
    // an event loop runs, which means the dialog accepts itself while it is being waited for and
    // not inside this constructor.
    explicit InicioPrueba(int& mostrado) {
        prepara_arranque();
        ++mostrado;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class Arranque : public pruebas::PruebaTarnex {
protected:
    // The current folder belongs to the whole process and the start changes it, so it is
    // remembered here and put back in TearDown.
    void SetUp() override {
        pruebas::PruebaTarnex::SetUp();
        directorio_ = QDir::currentPath();
        registra_ventana("frmGestion", [this] {
            auto* w = new PrincipalPrueba;
            principal_ = w;
            return w;
        });
    }
    // The window goes first, and then the factories, because they capture this fixture and must
    // not outlive it. Deleting is harmless when no window was made, since the pointer is then
    // null.
    void TearDown() override {
        delete principal_.data();
        borra_registro_ventanas();
        QDir::setCurrent(directorio_);
        pruebas::PruebaTarnex::TearDown();
    }
    // The splash is registered separately so that a test can also run the start without one.
    void con_inicio() {
        registra_ventana("frmInicio", [this] { return new InicioPrueba(inicios_); });
    }

    // A QPointer turns null when its window is destroyed, so a test may delete the window itself
    // and TearDown will not delete it twice.
    QPointer<PrincipalPrueba> principal_;
    int inicios_ = 0;
    QString directorio_;
};

}  // namespace

TEST_F(Arranque, MainFillsTheStartStateShowsTheSplashAndThenTheMainWindow) {
    con_inicio();
    ASSERT_TRUE(Main());
    const EstadoPrograma& e = estado();
    EXPECT_EQ(inicios_, 1);
    ASSERT_TRUE(principal_);
    EXPECT_TRUE(principal_->isVisible());
    EXPECT_EQ(principal_->ribbons, 1);
    EXPECT_EQ(e.FormularioPrincipal.data(), principal_.data());
    EXPECT_EQ(e.VarianteInstalacion, 3);
    EXPECT_EQ(e.ExtensionBaseDatos, "MDB");
    EXPECT_EQ(e.FicheroUsuarios, "USUARIOS.MDB");
    EXPECT_EQ(e.ClaveBaseDatos, "QUIRVEL1874");
    EXPECT_EQ(e.CarpetaCopias, ruta("COPIAS"));
    EXPECT_EQ(e.CarpetaPrograma, carpeta());
    EXPECT_TRUE(e.IgnorarErrores);
    EXPECT_EQ(QDir::current().absolutePath(), carpeta());
    EXPECT_EQ(msg.puntero_actual(), Puntero::Espera);   // until the main window is activated
    EXPECT_TRUE(msg.registro().empty());
    EXPECT_EQ(estado().UrlsTbaiProduccion[provincia_tbai::Gipuzkoa].Alta,
              "https://tbai-z.egoitza.gipuzkoa.eus/sarrerak/alta");
}

TEST_F(Arranque, TheStartStateAloneOpensNoWindowAndLeavesThePointer) {
    con_inicio();
    // Only the state is filled here, without Main, so the splash count stays 0, no main window
    // exists and the pointer keeps its normal shape.
    fija_estado_arranque();
    const EstadoPrograma& e = estado();
    EXPECT_EQ(e.FicheroUsuarios, "USUARIOS.MDB");
    EXPECT_EQ(e.ExtensionBaseDatos, "MDB");
    EXPECT_EQ(e.CarpetaCopias, ruta("COPIAS"));
    EXPECT_EQ(e.VarianteInstalacion, 3);
    EXPECT_EQ(inicios_, 0);
    EXPECT_FALSE(principal_);
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

TEST_F(Arranque, AtajoSkipsTheSplash) {
    SaveSetting("Opciones", "Atajo", "1");
    con_inicio();
    // Moving to the temporary folder first means that the later check can pass only if the start
    // itself went to the program folder.
    QDir::setCurrent(QDir::tempPath());
    ASSERT_TRUE(Main());
    EXPECT_EQ(inicios_, 0);
    // Without the splash the start is still prepared: the folder and the error mode.
    EXPECT_TRUE(estado().IgnorarErrores);
    EXPECT_EQ(QDir::current().absolutePath(), carpeta());
    EXPECT_TRUE(principal_ && principal_->isVisible());
}

TEST_F(Arranque, AMissingSplashStillPreparesTheStart) {
    // No splash window installed: the program folder is still made current, and "OERN" = "1"
    // leaves errors to the standard message.
    SaveSetting("Opciones", "Atajo", "");
    SaveSetting("Opciones", "OERN", "1");
    QDir::setCurrent(QDir::tempPath());
    ASSERT_TRUE(Main());
    EXPECT_EQ(QDir::current().absolutePath(), carpeta());
    EXPECT_FALSE(estado().IgnorarErrores);
}

TEST_F(Arranque, ASplashThatIsAPlainWindowAndDeletesItselfIsWaitedFor) {
    // A plain widget cannot be run like a dialog, and with WA_DeleteOnClose it no longer exists
    // after closing. Whoever waits for it must therefore not touch it once the wait is over.
    registra_ventana("frmInicio", [this] {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        ++inicios_;
        QTimer::singleShot(0, w, &QWidget::close);
        return w;
    });
    ASSERT_TRUE(Main());
    EXPECT_EQ(inicios_, 1);
    EXPECT_TRUE(principal_ && principal_->isVisible());
}

TEST_F(Arranque, BackupFolderIsTheCloudFolderOnlyWhenItExists) {
    // The folders are made before the loop because only an existing one is accepted. A blank text
    // counts as no folder, and the relative "Nube" is taken from the program folder.
    QDir(carpeta()).mkpath("Nube");
    QDir(carpeta()).mkpath("otra/Copias");
    struct Caso {
        QString nube, esperada;
    };
    const Caso casos[] = {
        {"", ruta("COPIAS")},
        {"   ", ruta("COPIAS")},
        {ruta("no existe"), ruta("COPIAS")},
        {"Nube", ruta("Nube")},
        {ruta("otra/Copias"), ruta("otra/Copias")},
    };
    for (const Caso& c : casos) {
        SaveSetting("Opciones", "DirectorioNube", c.nube);
        SaveSetting("Opciones", "Atajo", "1");
        ASSERT_TRUE(Main());
        EXPECT_EQ(estado().CarpetaCopias, c.esperada) << c.nube.toStdString();
        // Each round makes a new main window, so the earlier one is deleted before Main runs
        // again.
        delete principal_.data();
    }
}

TEST_F(Arranque, PasswordOfTheUsersDatabaseIsAnInstallationSettingAndNeverShown) {
    EXPECT_EQ(clave_usuarios_anterior(), "mulbrosie");
    SaveSetting("Instalación", "ClaveBaseDatos", "otra clave");
    ASSERT_TRUE(Main());
    EXPECT_EQ(estado().ClaveBaseDatos, "otra clave");
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(Arranque, AnErrorShowsTheStandardMessageAndStopsTheStart) {
    // This removes the factory that SetUp registered, so Main fails when it asks for the main
    // window. The pointer must be back to normal although the start did not finish.
    borra_registro_ventanas();   // no main window installed
    EXPECT_FALSE(Main());
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 429.\n"));
    EXPECT_EQ(msg.ultimo().icono, Icono::Informacion);
    EXPECT_EQ(msg.puntero_actual(), Puntero::Normal);
}

TEST_F(Arranque, TicketBaiAddressesAndIdentifierComeFromTheSettingsWhenGiven) {
    SaveSetting("tBai", "UrlPruebasAnulacion1", "https://pruebas.example/consulta");
    SaveSetting("tBai", "IdSoftware3", "TBAI-PRUEBA-3");
    // The digit at the end of the key picks the installation variant: with variant 3 the value for
    // 2 is ignored, and with variant 0 there is no identifier at all. The address saved above
    // changes the test table only, and the production one keeps its own.
    SaveSetting("tBai", "IdSoftware2", "TBAI-PRUEBA-2");
    estado().VarianteInstalacion = 3;
    IniciarUrlsTbai();
    EXPECT_EQ(estado().IdentificadorSoftwareTbai, "TBAI-PRUEBA-3");
    EXPECT_EQ(estado().UrlsTbaiPruebas[provincia_tbai::Bizkaia].Anulacion, "https://pruebas.example/consulta");
    EXPECT_EQ(estado().UrlsTbaiProduccion[provincia_tbai::Bizkaia].Anulacion,
              "https://sarrerak.bizkaia.eus/N3B4000M/kontsulta");
    for (const auto* tabla : {&estado().UrlsTbaiProduccion, &estado().UrlsTbaiPruebas})
        for (const UrlsTbai& u : *tabla) {
            EXPECT_TRUE(u.Alta.startsWith("https://"));
            EXPECT_TRUE(u.Anulacion.startsWith("https://"));
            EXPECT_TRUE(u.Qr.startsWith("https://"));
        }
    estado().VarianteInstalacion = 0;
    IniciarUrlsTbai();
    EXPECT_EQ(estado().IdentificadorSoftwareTbai, "");
}

class InicioAplicacion : public pruebas::PruebaTarnex {
protected:
    PrincipalPrueba* nueva() {
        // The new window is fully built before the assignment destroys the earlier one, so a
        // second call runs the start-up routine while the old window still exists.
        ventana_ = std::make_unique<PrincipalPrueba>();
        return ventana_.get();
    }
    std::unique_ptr<PrincipalPrueba> ventana_;
};

TEST_F(InicioAplicacion, OlderTitleSettingsFillOnlyEmptyValues) {
    AlmacenConfiguracion viejo(titulo_programa_anterior());
    viejo.escribe("Opciones", "ColorFondoDatos", "123");
    viejo.escribe("Opciones", "ModoB", "No");
    viejo.escribe("Opciones", "PreguntarLote", "Si");
    viejo.escribe("tBai", "foral", "1");
    SaveSetting("Opciones", "ModoB", "Si");
    // An empty value counts as not set and takes the older "Si", while ModoB already has a value
    // and keeps it. ColorFondoDatos has no value at all and receives 123.
    SaveSetting("Opciones", "PreguntarLote", "");

    nueva();
    EXPECT_EQ(GetSetting("Opciones", "ColorFondoDatos"), "123");
    EXPECT_EQ(GetSetting("Opciones", "ModoB"), "Si");
    EXPECT_EQ(GetSetting("Opciones", "PreguntarLote"), "Si");
    EXPECT_EQ(GetSetting("tBai", "foral"), "1");
    EXPECT_EQ(estado().ColorDatos, 123);
    EXPECT_TRUE(estado().ModoBActivo);
    EXPECT_TRUE(estado().PedirLote);

    // A later start keeps what was changed since, and the older title is left as it was.
    SaveSetting("Opciones", "ColorFondoDatos", "456");
    nueva();
    EXPECT_EQ(GetSetting("Opciones", "ColorFondoDatos"), "456");
    EXPECT_EQ(AlmacenConfiguracion(titulo_programa_anterior()).lee("Opciones", "ModoB"), "No");
    EXPECT_EQ(AlmacenConfiguracion(titulo_programa()).lee("Opciones", "ColorFondoDatos"), "456");
}

TEST_F(InicioAplicacion, SetsTheProgramValuesAndTheDefaultsBeforeAnyCompany) {
    // With the folder cleared, the start-up routine has to find it on its own, since Main did not
    // run before it.
    estado().CarpetaPrograma.clear();
    PrincipalPrueba* w = nueva();
    const EstadoPrograma& e = estado();
    EXPECT_EQ(e.FormularioPrincipal.data(), w);
    EXPECT_EQ(w->ribbons, 1);
    EXPECT_EQ(e.CarpetaPrograma, carpeta());
    EXPECT_TRUE(QDir::isAbsolutePath(e.CarpetaPrograma));
    EXPECT_FALSE(e.FuentesPantalla.isEmpty());
    EXPECT_FALSE(e.FuentesPantalla.contains(QString()));
    EXPECT_DOUBLE_EQ(e.RelacionMonedas, 166.386);
    EXPECT_TRUE(e.MonedaDual);
    EXPECT_EQ(QList<int>({e.DecPesetas, e.DecEuros, e.DecCantidades, e.DecDescuento,
                          e.DecTotalDocumento, e.DecSumasDocumento}),
              QList<int>({0, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(e.PreguntarEmpresa);
    EXPECT_TRUE(e.DocumentoActivado);
    EXPECT_TRUE(e.ModoBActivo);
    EXPECT_FALSE(e.PedirLote);
    EXPECT_EQ(e.ColorVentana, 13749688);
    EXPECT_EQ(e.ColorDatos, 14351097);
    EXPECT_TRUE(msg.registro().empty());
}

TEST_F(InicioAplicacion, OptionsAndColoursAreReadFromTheSettings) {
    // The two options differ when empty: ModoB is then on, as the second case shows, and
    // PreguntarLote is off when nothing is saved, as the test above shows. An empty colour gives
    // the default, but "rojo" gives 0.
    struct Caso {
        QString modo_b, lote, color;
        bool activo, pedir;
        qint32 ventana;
    };
    const Caso casos[] = {
        {"No", "No", "255", false, false, 255},
        {"", "Si", "", true, true, 13749688},
        {"si", "SI", "rojo", false, false, 0},   // only "Si" counts; a colour that is no number is 0
    };
    for (const Caso& c : casos) {
        SaveSetting("Opciones", "ModoB", c.modo_b);
        SaveSetting("Opciones", "PreguntarLote", c.lote);
        SaveSetting("Opciones", "ColorFondoVentana", c.color);
        nueva();
        EXPECT_EQ(estado().ModoBActivo, c.activo) << c.modo_b.toStdString();
        EXPECT_EQ(estado().PedirLote, c.pedir) << c.lote.toStdString();
        EXPECT_EQ(estado().ColorVentana, c.ventana) << c.color.toStdString();
    }
}

#include "test_arranque.moc"
