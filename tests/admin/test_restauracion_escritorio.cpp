// What the desk tells around a restore, through the windows: a colleague's program (this test
// program again) that opens the company while a restore holds it is told so and is left with no
// company open, and its save meanwhile is refused, told and kept in its window, landing once the
// restore is over.

#include "PruebaTarnex.h"
#include "RestauracionVentana.h"
#include "../documents/VentanaPrueba.h"

#include "BaseDatosPrueba.h"
#include "admin/CopiaSeguridad.h"
#include "admin/VentanasAdmin.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/lineas/RejillaLineas.h"
#include "documents/modelo/CamposDocumento.h"
#include "documents/ventas/frmFacVentas.h"
#include "plantilla/PlantillaPrueba.h"
#include "users/SeleccionEmpresa.h"
#include "users/frmSeleccionEmpresa.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");
const QString Restaurandose = QStringLiteral("Se está restaurando una copia de seguridad de la empresa 01.MDB en este ordenador.");

// Waits for a file another process makes, while `vive` says that process goes on (the guard
// only ends a hang).
bool espera_fichero(const QString& f, const std::function<bool()>& vive = {}) {
    const QDeadlineTimer guarda(600000);
    while (!QFile::exists(f)) {
        if (guarda.hasExpired() || (vive && !vive())) return false;
        QThread::msleep(5);
    }
    return true;
}

void toca(const QString& f) { QFile(f).open(QIODevice::WriteOnly); }

// The company of the template with a client and an article, and a user who may make invoices.
void prepara_empresa() {
    auto bd = empresa_de_plantilla("01.MDB");
    fija_datos_empresa(*bd, {{"Codigo", 1}, {"Nombre", "Empresa"}, {"NIF", "B00000034"}});
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, Domicilio) VALUES (7, 'CLIENTE SIETE SL', "
                "'12345678Z', 'Calle Mayor 1')");
    bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, [PVP 1], [Tipo Impuesto], Stock) VALUES ('A1', "
                "'Tornillo', 10, 1, 100)");
    auto u = crea_usuarios();
    inserta_usuario(*u, "ana", {"C51", "C72", "C73"});
}

void como_el_programa() {
    fija_euros(true);
    estado().UsuarioActual = QStringLiteral("ana");
    registra_documentos();
    registra_ventanas_admin();
}

class ColegaEnRestauracion : public PruebaTarnex {
protected:
    void TearDown() override {
        estado().FormularioPrincipal = nullptr;
        borra_registro_ventanas();
        PruebaTarnex::TearDown();
    }
};

// Run by the test below in another process, on the test's program folder: a colleague who had
// the company open types an invoice; while the restore holds the company (its word: «.ve») the
// save is refused, told and kept, and choosing the company in the selection window is refused and
// leaves no company open; once the restore is over («.fin») the same invoice saves.
TEST_F(ColegaEnRestauracion, DISABLED_AbreYGuardaMientrasSeRestaura) {
    const QString aviso = qEnvironmentVariable("TARNEX_AVISO_COLEGA");
    ASSERT_FALSE(aviso.isEmpty());
    // However it ends, the test is not left waiting for its word.
    struct Fin {
        QString aviso;
        ~Fin() {
            for (const char* f : {".listo", ".hecho"}) toca(aviso + f);
        }
    } fin{aviso};
    estado().CarpetaPrograma = qEnvironmentVariable("TARNEX_CARPETA_COLEGA");
    estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
    como_el_programa();
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("Tarnex Gestión"));
    estado().FormularioPrincipal = &principal;
    const FilaEmpresa fila{"1", "Empresa", "2026", "01.MDB"};
    ASSERT_TRUE(abre_empresa_elegida(fila, "Selección de Empresa")) << msg.textos_mostrados().join("\n").toStdString();

    frmFacVentas w;
    w.NombreDocumento = Factura;
    w.show();
    QCoreApplication::processEvents();
    w.anadir();
    teclea_en(w.findChild<QLineEdit*>(def_campo(*clase_documento(Factura), Campo::Tercero)->control), "7");
    w.rejilla()->lineas().fija_cursor(1, 0);
    teclea_linea(w.rejilla()->lineas(), "A1", "3");
    ASSERT_TRUE(w.creando());
    toca(aviso + ".listo");
    ASSERT_TRUE(espera_fichero(aviso + ".ve"));

    // The save: refused in the program's words, with nothing written and the invoice kept.
    msg.limpia();
    EXPECT_FALSE(w.guardar());
    const QString dicho = msg.textos_mostrados().join("\n");
    EXPECT_EQ(dicho, Restaurandose + " Mientras dure no se puede guardar nada en ella: no se ha guardado, y lo escrito sigue "
                                     "en la ventana. Guárdelo cuando termine la restauración.");
    EXPECT_FALSE(dicho.contains("error nº")) << dicho.toStdString();
    EXPECT_TRUE(w.creando());
    EXPECT_EQ(BaseDatos::abre("01.MDB", true)->valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(), 0);

    // Another colleague chooses the company now: told, and nothing of it is open or noted.
    estado().FicheroEmpresa.clear();
    estado().BaseDatosEmpresa.reset();
    SaveSetting("Empresa", "ultima", QString());
    principal.setWindowTitle(QStringLiteral("Tarnex Gestión. Usuario: ana"));
    msg.limpia();
    {
        frmSeleccionEmpresa s;
        s.show();
        QCoreApplication::processEvents();
        QTest::keyClick(&s, Qt::Key_Return);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.result(), QDialog::Rejected);
    }
    EXPECT_EQ(msg.textos_mostrados().join("\n"),
              Restaurandose + " Mientras dure no se puede abrir: vuelva a abrirla cuando termine la restauración.");
    EXPECT_TRUE(estado().FicheroEmpresa.isEmpty());
    EXPECT_FALSE(estado().BaseDatosEmpresa);
    EXPECT_TRUE(GetSetting("Empresa", "ultima").isEmpty());
    EXPECT_EQ(principal.windowTitle(), "Tarnex Gestión. Usuario: ana");
    toca(aviso + ".hecho");

    // Over: the company opens, and the invoice the window kept saves into it.
    ASSERT_TRUE(espera_fichero(aviso + ".fin"));
    msg.limpia();
    ASSERT_TRUE(abre_empresa_elegida(fila, "Selección de Empresa")) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_EQ(GetSetting("Empresa", "ultima"), "01.MDB");
    EXPECT_TRUE(w.guardar()) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_FALSE(w.creando());
    estado().BaseDatosEmpresa.reset();
}

class RestauracionEscritorio : public PruebaTarnex {
protected:
    void SetUp() override {
        PruebaTarnex::SetUp();
        prepara_empresa();
        como_el_programa();
    }
    void TearDown() override {
        fija_pausa_restauracion(nullptr);
        borra_registro_ventanas();
        PruebaTarnex::TearDown();
    }
};

QString aviso_colega;
QProcess* colega = nullptr;

// Whether the colleague's program still runs.
bool colega_vive() { return colega && !colega->waitForFinished(0) && colega->state() != QProcess::NotRunning; }

// At the restore's first named point, once it tells every workstation it runs: the colleague
// saves and opens, and the restore goes on when it is done.
void colega_en_anuncio(const char* punto) {
    if (QByteArray(punto) != "anunciada" || aviso_colega.isEmpty()) return;
    toca(aviso_colega + ".ve");
    EXPECT_TRUE(espera_fichero(aviso_colega + ".hecho"));
}

}  // namespace

// The colleague's program held at the restore's announcement: its save is refused and told, its
// opening refused; once the restore is over its invoice lands in the restored company, and only
// there.
TEST_F(RestauracionEscritorio, AColleagueHeldOutByARestoreIsNotOpenAndItsSaveWaitsInItsWindow) {
    const QString archivo = ruta("copia.zip");
    estado().BaseDatosEmpresa.reset();
    ASSERT_TRUE(hace_copia_zip(archivo, {"01.MDB"}));
    aviso_colega = ruta("colega");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNEX_CARPETA_COLEGA", carpeta());
    env.insert("TARNEX_AVISO_COLEGA", aviso_colega);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=ColegaEnRestauracion.DISABLED_AbreYGuardaMientrasSeRestaura", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(p.waitForStarted());
    colega = &p;
    const bool listo = espera_fichero(aviso_colega + ".listo", colega_vive);
    if (!listo) {
        p.waitForFinished(-1);
        FAIL() << "the colleague stopped before the restore:\n" << QString::fromLocal8Bit(p.readAll()).toStdString();
    }
    fija_pausa_restauracion(colega_en_anuncio);
    restaura_en_ventana(archivo);
    fija_pausa_restauracion(nullptr);
    EXPECT_TRUE(msg.textos_mostrados().join("\n").contains("Restauración realizada correctamente."))
        << msg.textos_mostrados().join("\n").toStdString();
    toca(aviso_colega + ".fin");
    if (p.state() != QProcess::NotRunning) ASSERT_TRUE(p.waitForFinished(-1));
    aviso_colega.clear();
    const QString salida = QString::fromLocal8Bit(p.readAll());
    EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();

    // The invoice is in the company the desk shows, once; the copy the restore left has none.
    auto bd = BaseDatos::abre("01.MDB", true);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE Cliente = 7").toInt(), 1);
    EXPECT_EQ(bd->valor_consulta("SELECT count(*) FROM [Lineas Facturas de Venta] WHERE Articulo = 'A1'").toInt(), 1);
    EXPECT_EQ(BaseDatos::abre("COPIA_01.MDB", true)->valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta]").toInt(),
              0);
}
