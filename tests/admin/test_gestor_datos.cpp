/*
 * Drives the data manager window, frmGestorDatos, by calling its methods directly, and checks the
 * messages it shows, the lists it fills and the files it leaves on disk. The fixture registers the
 * administration windows, so that the window can be created by name, and diverts desktop openings
 * into a list. The repair tests cover a finished run, a cancelled one and the conversion of an
 * unreadable file, and rely on reparar() returning only when the run has ended. The remaining
 * tests cover the viewer, the ribbon, the functions reserved for the supervisor and the direct
 * command, where the user name in the shared program state decides what is allowed.
 */
#include "BaseDatosPrueba.h"
#include "PlantillaPrueba.h"
#include "PruebaTarnex.h"
#include "RespuestaInterfaz.h"
#include "VistasPrueba.h"

#include "admin/VentanasAdmin.h"
#include "admin/frmGestorDatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/RegistroVentanas.h"
#include "ui/controls/ACPRibbon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>

#include <QLineEdit>
#include <QTreeView>
#include <QUrl>

#include <memory>

using namespace tarnex;

class GestorDatos : public pruebas::PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        registra_ventanas_admin();
        // Records the address instead of opening it, and returns true so that the caller takes the
        // opening as done.
        fija_apertura_escritorio([this](const QUrl& u) {
            abiertos << u.toString();
            return true;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed; a later opening would otherwise write into a dead object.
        fija_apertura_escritorio({});
        PruebaTarnex::TearDown();
    }
    std::unique_ptr<frmGestorDatos> abre() {
        std::unique_ptr<frmGestorDatos> v(qobject_cast<frmGestorDatos*>(crea_ventana("frmGestorDatos")));
        // The unique_ptr owns the window. If closing also deleted it, the pointer would dangle and
        // the window would be deleted a second time at the end of the test.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        return v;
    }
    // Addresses handed to the desktop, in the order they were asked for.
    QStringList abiertos;
};

TEST_F(GestorDatos, ListsTheCompaniesWithTheOpenOneSelectedAndRepairsIt) {
    pruebas::crea_empresa("02.MDB").reset();
    pruebas::crea_empresa("01.MDB");
    auto v = abre();
    EXPECT_EQ(prueba::cabeceras(v->lvEmpresas), QStringList({"Cod.", "Nombre", "Año", "Fichero", "Formato"}));
    ASSERT_EQ(prueba::filas(v->lvEmpresas), 2);
    ASSERT_TRUE(v->lvEmpresas->currentIndex().isValid());
    EXPECT_EQ(prueba::texto(v->lvEmpresas, v->lvEmpresas->currentIndex().row(), 3), "01.MDB");
    EXPECT_EQ(prueba::texto(v->lvEmpresas, v->lvEmpresas->currentIndex().row(), 4), "2003");
    EXPECT_EQ(v->lvEmpresas->columnWidth(1), 247);

    v->reparar();
    EXPECT_EQ(msg.ultimo().texto, "La base de datos se reparó con éxito.");
    // The log keeps its rows after the run, although both it and the message panel are hidden
    // again.
    EXPECT_EQ(prueba::filas(v->lvLOG), 3);
    EXPECT_TRUE(v->lvLOG->isHidden());
    EXPECT_TRUE(v->picMensaje->isHidden());
    // The refilled list keeps its widths and the open company's row.
    EXPECT_EQ(prueba::filas(v->lvEmpresas), 2);
    EXPECT_EQ(v->lvEmpresas->columnWidth(1), 247);
    EXPECT_EQ(prueba::texto(v->lvEmpresas, v->lvEmpresas->currentIndex().row(), 3), "01.MDB");
}

// A bank file a dead run left on its way in the open company: once the repair has written the
// file back, it is settled as the company's opening settles it, and the user is told.
TEST_F(GestorDatos, TheRepairOfTheOpenCompanySettlesABankFileADeadRunLeft) {
    auto bd = pruebas::empresa_de_plantilla("01.MDB");
    ASSERT_TRUE(bd);
    pruebas::fichero_banco_a_medias(*bd, ruta("remesa.xml"));
    auto v = abre();
    v->reparar();
    const QStringList dicho = msg.textos_mostrados();
    // Exactly two messages, in this order: the result of the repair first, then what became of the
    // bank file.
    ASSERT_EQ(dicho.size(), 2) << dicho.join(" / ").toStdString();
    EXPECT_EQ(dicho[0], "La base de datos se reparó con éxito.");
    EXPECT_TRUE(dicho[1].contains("no llegó a escribirse: sus 2 recibos ya no constan como llevados al banco"))
        << dicho[1].toStdString();
    // Both traces must go: the pending file's record and the marks on its receipts. Were the marks
    // to stay, the 2 receipts would still count as taken to the bank.
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Ficheros Banco Pendientes]").toInt(), 0);
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Recibos Remesados]").toInt(), 0);
}

TEST_F(GestorDatos, TheRepairRunsOffTheInterfaceAndAStopLeavesTheFileAsItWas) {
    auto bd = pruebas::crea_empresa("01.MDB");
    {
        // One transaction for all 30000 rows avoids a commit for each insert, and the block ends
        // it before the repair starts. References are padded to six digits: 1 gives "A000001".
        Transaccion t(*bd);
        for (int i = 1; i <= 30000; ++i)
            bd->Execute("INSERT INTO Articulos (Referencia, Descripcion) VALUES (?, ?)",
                        {QString("A%1").arg(i, 6, 10, QChar('0')), QString("Artículo %1").arg(i)});
        t.confirma();
    }
    auto v = abre();
    const auto r = pruebas::mide_respuesta([&] { v->reparar(); });
    EXPECT_EQ(msg.ultimo().texto, "La base de datos se reparó con éxito.");
    // The work ran once and not on the interface thread, which kept responding meanwhile.
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_TRUE(pruebas::interfaz_viva(r));

    // «Cancelar» while it compacts: nothing is written back.
    auto bytes = [&] {
        QFile f(ruta("01.MDB"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = bytes();
    // The button is passed as a lookup and not as a pointer, so it is searched for when it is
    // needed and not before the repair starts.
    EXPECT_EQ(pruebas::cancela_al_avanzar([&] { v->reparar(); },
                                          [&] { return v->findChild<QPushButton*>("cmdCancelar"); }),
              0);
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. No se ha reparado la base de datos.");
    EXPECT_EQ(bytes(), antes);
    // The connection held since before the repair must still work after the cancelled run and find
    // every row.
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM Articulos").toInt(), 30000);
}

// The conversion of a file of the old format, stopped by «Cancelar» of its panel: the file stays
// as it was, nothing half-made is left beside it, and the end says so.
TEST_F(GestorDatos, AStoppedConversionLeavesTheOldFileAsItWas) {
    pruebas::crea_empresa("01.MDB");
    pruebas::EmpresaPrueba::normal(9, "Modelo").crea(ruta("MODELO.MDB"));
    QByteArray viejo;
    // Plain text, not a database, of about 24 MB (a million lines of 19 to 24 bytes), so that the
    // conversion has enough to do for the stop to arrive while it runs.
    for (int i = 0; i < 1000000; ++i) viejo += "registro antiguo " + QByteArray::number(i) + "\n";
    {
        QFile f(ruta("07.MDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(viejo);
    }
    auto v = abre();
    const int fila = prueba::fila_con(v->lvEmpresas, 3, "07.MDB");
    ASSERT_GE(fila, 0);
    // A file that cannot be read as a company is still listed, with "Error" as its format; for
    // such a row reparar() converts instead of repairing, as the message below shows.
    EXPECT_EQ(prueba::texto(v->lvEmpresas, fila, 4), "Error");
    prueba::hace_actual(v->lvEmpresas, fila);
    EXPECT_EQ(pruebas::cancela_al_avanzar([&] { v->reparar(); },
                                          [&] { return v->findChild<QPushButton*>("cmdCancelar"); }),
              0);
    EXPECT_EQ(msg.ultimo().texto, "Proceso cancelado. No se ha convertido la base de datos.");
    auto bytes = [&](const char* n) {
        QFile f(ruta(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(bytes("07.MDB"), viejo);
    // The safety copy is whole when the stop came after it, else it is not there.
    if (QFile::exists(ruta("COPIA_07.MDB"))) EXPECT_EQ(bytes("COPIA_07.MDB"), viejo);
    EXPECT_EQ(QDir(carpeta()).entryList({"CONVIERTE_*", "*.tmp", "*-journal"}, QDir::Files), QStringList());
    ASSERT_GT(prueba::filas(v->lvLOG), 0);
    EXPECT_EQ(prueba::texto(v->lvLOG, prueba::filas(v->lvLOG) - 1, 0), "Proceso cancelado.");
}

TEST_F(GestorDatos, TheSupervisorSeesTheChosenFileInTheViewer) {
    pruebas::crea_empresa("02.MDB").reset();
    pruebas::crea_empresa("01.MDB");
    auto v = abre();
    estado().UsuarioActual = "SuperVisor";
    // The chosen row is not the open company's, so the name checked below proves that the viewer
    // follows the selection.
    prueba::hace_actual(v->lvEmpresas, prueba::fila_con(v->lvEmpresas, 3, "02.MDB"));
    v->ver_contenido();
    QWidget* visor = nullptr;
    // The viewer is a top-level window of its own, so it is found by object name among the
    // application's windows and its file is read as a property.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmVerMDB" && w->isVisible()) visor = w;
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(lee_propiedad(visor, "NombreMDB").toString(), "02.MDB");
    EXPECT_TRUE(msg.textos_mostrados().isEmpty());
    // It does not belong to the unique_ptr above, so it has to be closed here; left visible, it
    // could be found by a later search of the top-level windows.
    visor->close();
}

TEST_F(GestorDatos, TheRibbonHelpsAndCloses) {
    auto v = abre();
    ASSERT_NE(v->ACPRibbon1, nullptr);
    QStringList rotulos;
    for (const auto& b : v->ACPRibbon1->modelo().botones()) rotulos << b.ButtonCaption;
    EXPECT_EQ(rotulos, QStringList({"A&yuda", "Sa&lir"}));
    v->show();
    // Emitting the signal stands in for a press of the button; the caption is passed complete,
    // with its ampersand. The window can still be asked afterwards because abre() turned off its
    // deletion on close.
    emit v->ACPRibbon1->ButtonClick("1", "Sa&lir");
    EXPECT_FALSE(v->isVisible());
}

TEST_F(GestorDatos, RepairWithoutCompaniesAsksForOne) {
    auto v = abre();
    v->reparar();
    EXPECT_EQ(msg.ultimo().texto, "Debe seleccionar alguna empresa.");
}

TEST_F(GestorDatos, ReservedFunctionsOnlyForTheSupervisorInAnyCase) {
    pruebas::crea_empresa("01.MDB");
    auto v = abre();
    estado().UsuarioActual = "pepe";
    // Messages are cleared before each call, so each of the three functions must give the refusal
    // itself, and give it exactly once.
    for (auto f : {&frmGestorDatos::ver_contenido, &frmGestorDatos::instalar_libreria, &frmGestorDatos::ver_registro}) {
        msg.limpia();
        (v.get()->*f)();
        EXPECT_EQ(msg.textos_mostrados(), QStringList({"Esta opción solo está disponible para el usuario Supervisor."}));
    }
    // ver_registro() would have opened a folder, so an empty list shows that the refusal comes
    // before any opening.
    EXPECT_TRUE(abiertos.isEmpty());

    estado().UsuarioActual = "supervisor";
    msg.limpia();
    v->instalar_libreria();
    // The supervisor passes the user check, but this function then answers only that the window is
    // not available.
    EXPECT_EQ(msg.textos_mostrados(), QStringList({texto_ventana_no_disponible()}));
    v->ver_registro();
    ASSERT_EQ(abiertos.size(), 1);
    // The folder travels as a file URL, so it is turned back into a path before it is compared.
    EXPECT_EQ(QUrl(abiertos[0]).toLocalFile(), carpeta_configuracion());
}

TEST_F(GestorDatos, TheDirectCommandOpensAddressesButNoProgram) {
    auto v = abre();
    v->texComando->setText("https://example.org");
    v->ejecutar();
    v->texComando->setText("/usr/bin/xterm");
    v->ejecutar();
    // Only the web address reached the desktop; the program path typed second was not passed on.
    EXPECT_EQ(abiertos, QStringList({"https://example.org"}));
}
