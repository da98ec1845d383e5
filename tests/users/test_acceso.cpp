/*
 * Checks the way into the program: the first supervisor, choosing a user, choosing, listing and
 * retiring companies, and the message on what falls due today. Answers to prompts are queued in
 * msg before the call that asks for them and are used up in order, so their order is part of each
 * case. Results are read from the program state, the main window's title, the stored passwords and
 * the company's log table. Company files are made with empresa() and opened with abre(), which
 * needs the current user set beforehand if log rows are to carry a name.
 */
#include "UsuariosPrueba.h"

#include "core/base/EstadoPrograma.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/DocumentosVigentes.h"
#include "core/data/PermisosUsuario.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/VentanasNucleo.h"
#include "documents/totales/FacturasVigentes.h"
#include "users/BaseUsuarios.h"
#include "users/SeleccionEmpresa.h"
#include "users/SeleccionUsuario.h"

#include <QFile>
#include <QWidget>
#include <functional>
#include <vector>

namespace tarnex::pruebas {
namespace {

// Gives the program a plain widget as its main window, so that the title it writes after a log-in
// or a change of company can be read back.
class Acceso : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        principal_ = std::make_unique<QWidget>();
        estado().FormularioPrincipal = principal_.get();
    }
    void TearDown() override {
        // Cleared before the widget is destroyed, so the program state doesn't keep a pointer to a
        // dead window.
        estado().FormularioPrincipal = nullptr;
        principal_.reset();
        PruebaUsuarios::TearDown();
    }
    QString titulo() const { return principal_->windowTitle(); }
    // (Usuario, accion) of the log rows of a company, in order.
    QStringList log(const QString& fichero) {
        // Gives one "user/event/action" text per row, such as "old/Login/Salida", ordered by Id so
        // that the order of writing shows. An empty table gives an empty list, since the cursor is
        // moved only when there are rows.
        QStringList r;
        auto bd = BaseDatos::abre(fichero, true);
        auto rs = bd->OpenRecordset("SELECT Usuario, Evento, accion FROM LogControlModificaciones ORDER BY Id");
        if (rs->RecordCount() > 0)
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
                r << rs->valor(0).toString() + "/" + rs->valor(1).toString() + "/" + rs->valor(2).toString();
        return r;
    }
    std::unique_ptr<QWidget> principal_;
};

// Five answers serve three rounds. The empty password is refused at once, with no request to
// repeat it; "clave1" and "otra" fail as a pair; the last two agree. That leaves two messages and
// no answer over.
TEST_F(Acceso, FirstStartMakesSupervisorWithAllRightsAfterTwoMatchingNonEmptyPasswords) {
    msg.responde_texto(QString(""));        // empty: refused and asked again
    msg.responde_texto(QString("clave1"));
    msg.responde_texto(QString("otra"));    // mismatch: asked again
    msg.responde_texto(QString("clave1"));
    msg.responde_texto(QString("clave1"));
    ASSERT_TRUE(prepara_base_usuarios());
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList({"La contraseña no puede quedar vacía.", "Las contraseñas no coinciden."}));
    const auto b = botones_usuarios();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].usuario, "Supervisor");
    EXPECT_TRUE(b[0].administrador);
    auto bd = BaseDatos::abre("USUARIOS.MDB", true);
    const QString guardada = bd->valor_consulta("SELECT [Contraseña] FROM Usuarios").toString();
    // What is stored must be a digest, not the text that was typed.
    EXPECT_TRUE(es_clave_cifrada(guardada));
    bd->Close();
    // The user was created as "Supervisor" and is asked about in capitals, so the lookup of rights
    // has to disregard case.
    for (const QString& d : todos()) EXPECT_TRUE(permiso_usuario("SUPERVISOR", d)) << d.toStdString();
    EXPECT_TRUE(prepara_base_usuarios());   // nothing more is asked once a user exists
    EXPECT_EQ(msg.respuestas_pendientes(), 0u);

    msg.responde_texto(QString("mala"));
    // The refused log-in leaves the current user empty: creating the supervisor above did not log
    // anyone in.
    EXPECT_FALSE(elige_usuario("Supervisor", "Selección de Usuario"));
    EXPECT_EQ(msg.ultimo().texto, "Contraseña de usuario incorrecta.");
    EXPECT_EQ(estado().UsuarioActual, "");
}

TEST_F(Acceso, FirstStartGivenUpLeavesNoUsersDatabase) {
    // An empty optional is the prompt being cancelled, unlike the empty text of the test above,
    // which is an answer and is asked again.
    msg.responde_texto(std::nullopt);
    EXPECT_FALSE(prepara_base_usuarios());
    EXPECT_FALSE(QFile::exists(ruta("USUARIOS.MDB")));
    // The name with ".nuevo" is looked for as well, so a half-made database left beside the real
    // name would fail here.
    EXPECT_FALSE(QFile::exists(ruta("USUARIOS.MDB.nuevo")));
}

TEST_F(Acceso, AdministratorsComeFirstAndOnlyTenUsersGetAButton) {
    // An administrator is a user holding these four rights together. Ana has three and is not one;
    // Carla has one right more and still is. Ana is added first, so her last place comes from the
    // sorting and not from the order of entry.
    const QStringList admin = {"C161", "C162", "C163", "C164"};
    usuario("Ana", {"C161", "C162", "C163"});   // three of four: not an administrator
    usuario("Berta", admin);
    usuario("Carla", admin + QStringList{"C11"});
    auto b = botones_usuarios();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].usuario, "Berta");
    EXPECT_EQ(b[1].usuario, "Carla");
    EXPECT_EQ(b[2].usuario, "Ana");
    EXPECT_TRUE(b[0].administrador && b[1].administrador);
    EXPECT_FALSE(b[2].administrador);
    // Nine more users make twelve in the table, two above the limit of ten buttons.
    for (int i = 0; i < 9; ++i) usuario(QString("U%1").arg(i), {});
    EXPECT_EQ(botones_usuarios().size(), 10u);
}

TEST_F(Acceso, ChangingUserLogsOutAndInRenewsAClearPasswordAndNamesUserAndCompany) {
    usuario("old", todos(), digest("x"));
    usuario("new", {}, "abc");   // stored in clear by an older version
    empresa("01.MDB", 1, "Ferretería Sol");
    // The user is set directly, without a log-in, so the log holds no entry row for "old". Opening
    // the company adds none either: the first row is the exit written when the user changes.
    estado().UsuarioActual = "old";
    abre("01.MDB");

    msg.responde_texto(QString("abc"));
    ASSERT_TRUE(elige_usuario("new", "Selección de Usuario"));
    EXPECT_EQ(log("01.MDB"), QStringList({"old/Login/Salida", "new/Login/Entrada"}));
    EXPECT_EQ(titulo(), "Tarnex Gestión. Usuario: new. Empresa: 1 - Ferretería Sol");
    auto bd = BaseDatos::abre("USUARIOS.MDB", true);
    const QString guardada =
        bd->valor_consulta("SELECT [Contraseña] FROM Usuarios WHERE Usuario = ?", {"new"}).toString();
    // The successful log-in has replaced the clear text with a digest, and that digest must still
    // accept the same password.
    EXPECT_TRUE(es_clave_cifrada(guardada));
    EXPECT_TRUE(clave_coincide(guardada, "abc"));
    bd->Close();

    // The same user again: no rows; a wrong password: nothing changes.
    msg.responde_texto(QString("abc"));
    // The password now goes against the renewed digest. Since the user stays the same, no exit or
    // entry is logged, and the count below remains at two.
    ASSERT_TRUE(elige_usuario("new", "Selección de Usuario"));
    msg.responde_texto(QString("no"));
    EXPECT_FALSE(elige_usuario("old", "Selección de Usuario"));
    EXPECT_EQ(estado().UsuarioActual, "new");
    EXPECT_EQ(log("01.MDB").size(), 2);

    // The title begins with this setting, and logging in again as the same user is enough to have
    // it rewritten.
    SaveSetting("Instalación", "NombrePrograma", "Otro");
    msg.responde_texto(QString("abc"));
    ASSERT_TRUE(elige_usuario("new", "Selección de Usuario"));
    EXPECT_TRUE(titulo().startsWith("Otro Gestión. Usuario: new"));
}

// The digest of a user's or a company's password is worked off the interface thread, so that the
// windows answer while it runs; a clear-text password of an older version is digested there too.
TEST_F(Acceso, PasswordDigestsAtLogInRunOffTheInterfaceThread) {
    usuario("Ana", todos(), digest("x"));
    usuario("Luis", {}, "abc");
    empresa("01.MDB", 1, "Uno");
    empresa("02.MDB", 2, "Cerrada", 2026, digest("secreta"));
    estado().UsuarioActual = "Ana";
    abre("01.MDB");
    // The core's own registration, as the program's start makes it.
    struct Vuelve {
        // Filled in when the object is built, so vuelve has to be declared before the registration
        // below; otherwise it would remember the services that registration installs. The
        // destructor puts the earlier ones back however the test ends.
        std::function<void()> servicios = recuerda_servicios();
        ~Vuelve() {
            fija_vigia_ejecuciones({});
            servicios();
        }
    } vuelve;
    registra_ventanas_nucleo();
    std::vector<bool> fuera;
    // The watcher is told for each run whether it took place off the interface thread, and the
    // flags are gathered in order.
    fija_vigia_ejecuciones([&fuera](bool f) { fuera.push_back(f); });
    // Runs one step and compares the flags with `calculos` times true. With 1 expected, a digest
    // worked on the interface thread gives {false} and a second digest gives {true, true}; both
    // fail. The list is emptied first, so steps don't add up.
    const auto cuenta = [&](const char* que, const std::function<bool()>& paso, bool esperado, size_t calculos) {
        SCOPED_TRACE(que);
        fuera.clear();
        EXPECT_EQ(paso(), esperado);
        EXPECT_EQ(fuera, std::vector<bool>(calculos, true));
    };
    msg.responde_texto(QString("x"));
    cuenta("user's digest", [] { return elige_usuario("Ana", "Selección de Usuario"); }, true, 1);
    msg.responde_texto(QString("mal"));
    // A wrong password costs one digest as well, because the typed text must be digested before it
    // can be compared.
    cuenta("wrong password", [] { return elige_usuario("Ana", "Selección de Usuario"); }, false, 1);
    // Compared as text, then digested to be stored.
    msg.responde_texto(QString("abc"));
    cuenta("clear-text password renewed", [] { return elige_usuario("Luis", "Selección de Usuario"); }, true, 1);
    msg.responde_texto(QString("secreta"));
    // The list starts with the highest file number, so the first row is 02.MDB, the company with a
    // password.
    const FilaEmpresa dos = filas_empresas()[0];
    cuenta("company's digest", [&] { return abre_empresa_elegida(dos, "Selección de Empresa"); }, true, 1);
}

// The marker is set just when there is no current user; cancelling with Ana logged in leaves her
// in place.
TEST_F(Acceso, CancellingBeforeAnyLogInLeavesNoUserMarker) {
    cancela_seleccion_usuario();
    EXPECT_EQ(estado().UsuarioActual, "[Ningun Usuario Activo]");
    estado().UsuarioActual = "Ana";
    cancela_seleccion_usuario();
    EXPECT_EQ(estado().UsuarioActual, "Ana");
}

TEST_F(Acceso, CompaniesAreListedNewestFileFirstOrByYear) {
    empresa("01.MDB", 1, "Uno", 2026);
    empresa("03.MDB", 3, "Tres", 2024);
    empresa("05.MDB", 5, "Cinco", 2025);
    // A full copy of a valid company under a one-digit name: what keeps it out of the list is its
    // name, not its contents.
    QFile::copy(ruta("01.MDB"), ruta("1.MDB"));   // not a company file name
    auto f = filas_empresas();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].fichero, "05.MDB");
    EXPECT_EQ(f[1].fichero, "03.MDB");
    EXPECT_EQ(f[2].fichero, "01.MDB");
    EXPECT_EQ(f[1].nombre, "Tres");
    EXPECT_EQ(f[1].anio, "2024");
    // This value changes the order to the latest year first: 01.MDB (2026), 05.MDB (2025), 03.MDB
    // (2024). Both the file numbers and the years were chosen so that the two orders differ.
    SaveSetting("OpcionesTPV", "NoMostrarSeleccionEmpresa", "No");
    f = filas_empresas();
    EXPECT_EQ(f[0].fichero, "01.MDB");
    EXPECT_EQ(f[2].fichero, "03.MDB");
}

TEST_F(Acceso, AWrongCompanyPasswordTouchesNothingAndARightOneOpensAndLogs) {
    usuario("Ana", todos());
    estado().UsuarioActual = "Ana";
    empresa("01.MDB", 1, "Abierta");
    empresa("02.MDB", 2, "Cerrada", 2026, digest("secreta"));
    abre("01.MDB");
    // A text the program would not write itself, so any rewriting of the title during the refused
    // attempt shows.
    principal_->setWindowTitle("antes");
    const auto filas = filas_empresas();
    const FilaEmpresa dos = filas[0];
    ASSERT_EQ(dos.fichero, "02.MDB");

    msg.responde_texto(QString("mala"));
    EXPECT_FALSE(abre_empresa_elegida(dos, "Selección de Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Contraseña de empresa incorrecta.");
    EXPECT_EQ(estado().FicheroEmpresa, "01.MDB");
    EXPECT_EQ(estado().EmpNombre.toStdString(), "Abierta") << msg.textos_mostrados().join("|").toStdString();
    EXPECT_EQ(titulo(), "antes");

    msg.responde_texto(QString("secreta"));
    ASSERT_TRUE(abre_empresa_elegida(dos, "Selección de Empresa"));
    EXPECT_EQ(estado().FicheroEmpresa, "02.MDB");
    EXPECT_EQ(estado().EmpNombre, "Cerrada");
    // The file is also stored as the last company used, which happens after the password has been
    // accepted.
    EXPECT_EQ(GetSetting("Empresa", "ultima"), "02.MDB");
    EXPECT_EQ(titulo(), "Tarnex Gestión. Usuario: Ana. Empresa: 2 - Cerrada");
    EXPECT_EQ(log("02.MDB"), QStringList({"Ana/Login/Entrada"}));
}

TEST_F(Acceso, DuesOfTodayReadAsOneMessageWithBothHeadings) {
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    // With nothing due the text is empty, without headings. One receipt is enough for both
    // headings to appear, even though no payment to a supplier is due.
    EXPECT_EQ(texto_recibos_pagos_dia().toStdString(), "");
    {
        auto bd = BaseDatos::abre("01.MDB");
        // The fixture's clock stands at 15 June 2026. Receipt 12 falls due that day and is listed;
        // receipt 13 falls due a day later and is not.
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Vencimiento, Importe, Moneda) "
                    "VALUES (12, ?, 100, 2), (13, ?, 50, 2)",
                    {QDate(2026, 6, 15), QDate(2026, 6, 16)});
    }
    EXPECT_EQ(texto_recibos_pagos_dia().toStdString(),
              "RECIBOS DE CLIENTE CON VENCIMIENTO HOY:\n\nRecibo Nº 12  Importe: 100,00\n\n\n"
              "PAGOS A PROVEEDOR CON VENCIMIENTO HOY:\n");
}

// A receipt of an invoice cancelled at its agency falls due today too: nothing is owed of it, and
// the day's message leaves it out.
TEST_F(Acceso, DuesOfTodayLeaveOutTheReceiptOfACancelledInvoice) {
    instala_servicios_vigentes();
    // The services are held in global objects, so they are emptied again when the test ends and
    // later tests run without them.
    mientras_dure(Restaurador([] {
        servicio_condicion_vigente.instala({});
        servicio_condicion_vencimiento_vigente.instala({});
        servicio_condicion_movimiento_vigente.instala({});
        servicio_importe_vigente.instala({});
        servicio_comision_vigente.instala({});
    }));
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    {
        auto bd = BaseDatos::abre("01.MDB");
        // The two invoices differ in Anulada, '0' against '4', and their receipts 12 and 14 are
        // both pending and due on the same day. The invoice's state is therefore what keeps
        // receipt 14 out of the message.
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Anulada) VALUES (2600001, ?, '0'), "
                    "(2600002, ?, '4')",
                    {QDate(2026, 6, 1), QDate(2026, 6, 1)});
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Factura, Vencimiento, Importe, Estado, Moneda) "
                    "VALUES (12, 2600001, ?, 100, 'Pendiente', 2), (14, 2600002, ?, 121, 'Pendiente', 2)",
                    {QDate(2026, 6, 15), QDate(2026, 6, 15)});
    }
    EXPECT_EQ(texto_recibos_pagos_dia().toStdString(),
              "RECIBOS DE CLIENTE CON VENCIMIENTO HOY:\n\nRecibo Nº 12  Importe: 100,00\n\n\n"
              "PAGOS A PROVEEDOR CON VENCIMIENTO HOY:\n");
}

TEST_F(Acceso, RetiringRenamesTheFileAndRefusesTheOpenCompany) {
    usuario("Ana", todos());
    estado().UsuarioActual = "Ana";
    empresa("01.MDB", 1, "Uno");
    empresa("02.MDB", 2, "Dos", 2026, digest("pw"));
    abre("02.MDB");
    // The retired file's name is built from this moment with no leading zeros: 2024, 5 and 7 give
    // "202457", 9, 3 and 4 give "934", and the old name follows, so "202457_934_01.MDB".
    reloj(QDateTime(QDate(2024, 5, 7), QTime(9, 3, 4)));
    auto filas = filas_empresas();
    // Rows come with the highest file number first, hence 02.MDB at 0 and 01.MDB at 1. The copies
    // are used after the rename, when a new list would no longer hold the first company.
    const FilaEmpresa uno = filas[1], dos = filas[0];

    msg.responde(Respuesta::No);
    EXPECT_FALSE(retira_empresa(uno, "Eliminar Empresa"));
    EXPECT_TRUE(QFile::exists(ruta("01.MDB")));

    EXPECT_FALSE(retira_empresa(dos, "Eliminar Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Imposible eliminar la empresa activa.");

    ASSERT_TRUE(retira_empresa(uno, "Eliminar Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Empresa 1 - Uno eliminada correctamente.");
    EXPECT_FALSE(QFile::exists(ruta("01.MDB")));
    EXPECT_TRUE(QFile::exists(ruta("202457_934_01.MDB")));
    // The renamed file no longer has a company file's name, so the list drops it although it is
    // still in the folder.
    EXPECT_EQ(filas_empresas().size(), 1u);

    // A company with a password asks for it before it goes.
    abre("202457_934_01.MDB");
    // Two answers in the order they are asked for: first the confirmation, then the password.
    msg.responde(Respuesta::Si);
    msg.responde_texto(QString("no"));
    EXPECT_FALSE(retira_empresa(dos, "Eliminar Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Contraseña de empresa incorrecta.");
    EXPECT_TRUE(QFile::exists(ruta("02.MDB")));
}

}  // namespace
}  // namespace tarnex::pruebas
