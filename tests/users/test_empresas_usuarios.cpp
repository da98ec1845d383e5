/*
 * Runs the creating, saving, copying and deleting of companies, then the saving, duplicating and
 * deleting of users, against real database files in the test folder. Each of the two fixtures
 * first signs in a user holding every right, so a refusal comes from the data unless the test
 * signs in somebody weaker. A test queues its answers to the message boxes in `msg`, calls the
 * operation, and then checks the text shown, the files left behind and the rows read back. The
 * signed-in user, the open company and the main window live in the shared `estado()`, and hooks
 * are global too, so whatever a test points at its own locals has to be taken out again before
 * they die.
 */
#include "LecturaFallida.h"
#include "UsuariosPrueba.h"
#include "RespuestaInterfaz.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/modRutinasAPI.h"
#include "core/widgets/EjecucionFondo.h"
#include "users/GestionUsuarios.h"
#include "users/GuardaEmpresa.h"
#include "users/NuevaEmpresa.h"
#include "users/SeleccionEmpresa.h"
#include "core/platform/TraspasosEmpresaNueva.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <future>
#include <QWidget>

#include <atomic>

namespace tarnex::pruebas {
namespace {

// The messages of the tests, with a look at the program's state as each one shows.
class MiraAlMostrar : public InterfazMensajes {
public:
    // Registers its own address as the program's message interface, so the object must stay where
    // it was built while it is in force. `base` is borrowed and must outlive it.
    MiraAlMostrar(InterfazMensajes& base, std::function<void()> mira) : base_(base), mira_(std::move(mira)) {
        fija_interfaz_mensajes(this);
    }
    // Puts `base_` back whatever was in force before, so `base` should be the interface that was
    // installed when this one was built.
    ~MiraAlMostrar() override { fija_interfaz_mensajes(&base_); }
    Respuesta mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo) override {
        // The look comes before the message is passed on, so it sees the state in which the box is
        // shown. After the call it would see the state left once the answer was in.
        mira_();
        return base_.mensaje(texto, botones, icono, titulo);
    }
    // From here on the calls are passed straight through: a prompt, a wait panel or a pointer
    // change does not trigger the look.
    std::optional<QString> pide_texto(const QString& p, const QString& t, const QString& d, bool o) override {
        return base_.pide_texto(p, t, d, o);
    }
    std::optional<QString> pide_serie_numero(const QString& a, const QString& b, const QString& c, const QString& d) override {
        return base_.pide_serie_numero(a, b, c, d);
    }
    void muestra_espera(const QString& t) override { base_.muestra_espera(t); }
    void oculta_espera() override { base_.oculta_espera(); }
    void puntero(Puntero p) override { base_.puntero(p); }

private:
    InterfazMensajes& base_;
    std::function<void()> mira_;
};

// Companies are worked on as Ana, who holds every right; the one test about a missing right signs
// in its own user.
class Empresas : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Ana", todos());
        estado().UsuarioActual = "Ana";
    }
    // Form values keyed by field number. The first test shows where some of them land: 0 in
    // `Codigo`, 2 in `Razon Social`, 4 in `Codigo Postal` as the number 8001. The key is also what
    // a refused creation gives back as the field to focus.
    ValoresEmpresa valores(const QString& codigo, const QString& nombre) {
        return {{0, codigo}, {1, nombre}, {2, "Razón"}, {28, "2026"}, {4, "8001"}, {13, "B1"}};
    }
    // Opens the file anew for each query and lets it go on return, so the answer comes from what
    // the file holds and no connection lingers to disturb the next step.
    QVariant uno(const QString& fichero, const QString& sql) {
        auto bd = BaseDatos::abre(fichero, true);
        return bd->valor_consulta(sql);
    }
    // Names of half-made files, both beside the companies and in `tmp`. A missing `tmp` folder
    // simply gives an empty list, so the tests can ask without creating it.
    QStringList restos() const {
        return QDir(carpeta()).entryList({"*.nuevo*", "*.tmp*"}, QDir::Files) +
               QDir(carpeta() + "/tmp").entryList({"nueva-*"}, QDir::Files);
    }
};

TEST_F(Empresas, NewCompanyFromTheTemplateTakesTheTypedFieldsAndRefusesAnExistingCode) {
    // The creation starts from MODELO.MDB, so the template has to be in the folder first.
    copia_modelo();
    // The code is padded for the file name but kept as a number inside: "3" gives 03.MDB with
    // `Codigo` 3.
    ASSERT_TRUE(crea_empresa_desde_modelo(valores("3", "Nueva"), "Crear Nueva Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 3 - Nueva creada correctamente.");
    EXPECT_EQ(uno("03.MDB", "SELECT Codigo FROM [Datos Empresa]").toInt(), 3);
    EXPECT_EQ(uno("03.MDB", "SELECT [Codigo Postal] FROM [Datos Empresa]").toInt(), 8001);
    EXPECT_EQ(uno("03.MDB", "SELECT [Razon Social] FROM [Datos Empresa]").toString(), "Razón");
    // Its own identity from its making: what left a company deleted under its code is never its.
    EXPECT_NE(uno("03.MDB", "SELECT COALESCE(IdentidadEmpresa, '') FROM [Datos Empresa]").toString(), "");
    // The new company holds as many update records as the template it was copied from.
    EXPECT_EQ(uno("03.MDB", "SELECT COUNT(*) FROM Actualizaciones").toInt(),
              uno("MODELO.MDB", "SELECT COUNT(*) FROM Actualizaciones").toInt());

    // Starts at -1 so that the 0 found afterwards must have been written by the call: 0 is the key
    // of the code in `valores`.
    int foco = -1;
    // "03" is typed differently from "3" but leads to the same 03.MDB, so it counts as taken.
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("03", "Otra"), "Crear Nueva Empresa", &foco));
    EXPECT_EQ(msg.ultimo().texto, "Este código ya existe.");
    EXPECT_EQ(foco, 0);
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("", "Otra"), "Crear Nueva Empresa"));
    EXPECT_EQ(msg.ultimo().texto, "Código:. Campo a rellenar obligatorio.");
    // A code of dots must not become a file name: ".." plus ".MDB" would give "...MDB".
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("..", "Otra"), "Crear Nueva Empresa"));
    EXPECT_FALSE(QFile::exists(ruta("...MDB")));
}

TEST_F(Empresas, AFailureAfterTheCopyLeavesNoCompanyAndNoTemporaryFile) {
    copia_modelo();
    // Without its row in `Datos Empresa` the template can still be copied, but there is no record
    // to take the typed fields, so the creation fails once the copy exists.
    BaseDatos::abre("MODELO.MDB")->Execute("DELETE FROM [Datos Empresa]");
    EXPECT_FALSE(crea_empresa_desde_modelo(valores("3", "Nueva"), "Crear Nueva Empresa"));
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Se ha producido el error nº 3021"));
    EXPECT_FALSE(QFile::exists(ruta("03.MDB")));
    EXPECT_TRUE(restos().isEmpty());
}

TEST_F(Empresas, SavingWithoutC13IsRefused) {
    // Bea holds a right, but not C13, so the refusal is about that one right and not about a user
    // with none.
    usuario("Bea", {"C11"});
    estado().UsuarioActual = "Bea";
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    // The values carry the name "Cambio"; finding "Uno" in the file afterwards shows that the
    // refusal came before anything was written.
    EXPECT_EQ(guarda_empresa(false, true, valores("1", "Cambio"), "Datos de Empresa"),
              ResultadoGuardaEmpresa::Rechazado);
    EXPECT_EQ(msg.ultimo().texto, "El usuario actual Bea no tiene acceso a esta opción.");
    EXPECT_EQ(uno("01.MDB", "SELECT Nombre FROM [Datos Empresa]").toString(), "Uno");
}

TEST_F(Empresas, ACopyKeepsUninvoicedNotesAndUnpaidDuesRenumberedAndRestarts) {
    empresa("01.MDB", 1, "Uno", 2026, digest("pw"));
    {
        // The block closes this connection before `abre` opens the same file as the current
        // company.
        auto bd = BaseDatos::abre("01.MDB");
        // Note 1 is invoiced and note 2 is not, with one line and two lines respectively: the copy
        // should keep note 2 and its two lines.
        bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Facturado) VALUES (1, 1), (2, 0)");
        bd->Execute("INSERT INTO [Lineas Albaranes de Venta] (Numero, Linea) VALUES (1, 1), (2, 1), (2, 2)");
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado) VALUES "
                    "(3, 'Pagado'), (5, 'Pendiente'), (9, 'Pendiente'), (12, 'Pendiente')");
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (1)");
        bd->Execute("INSERT INTO [Gastos] ([Numero Gasto]) VALUES (1)");
    }
    const QByteArray antes = [&] { QFile f(ruta("01.MDB")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    abre("01.MDB");
    QWidget principal;
    // Set to false beforehand, so that the true read after the restart is the restart's doing.
    principal.setProperty("SalirRegistro", false);
    // The shared state now points at a widget on this test's stack; it is set back to null below,
    // before the widget is destroyed.
    estado().FormularioPrincipal = &principal;
    int reinicios = 0;
    // Counts restarts in place of starting another instance. The function holds a reference to the
    // local counter, so it is replaced by an empty one before the test ends.
    fija_nueva_instancia([&] { ++reinicios; });

    msg.responde(Respuesta::Si);   // keep what is pending
    EXPECT_EQ(guarda_empresa(true, false, valores("7", "Copia"), "Datos de Empresa"),
              ResultadoGuardaEmpresa::Creada);
    EXPECT_EQ(msg.ultimo().texto, "Nueva Empresa 7 - Copia creada correctamente.");
    reinicia_tras_nueva_empresa();
    // Counted over the saving and the explicit restart together: one new instance in all.
    EXPECT_EQ(reinicios, 1);
    EXPECT_TRUE(principal.property("SalirRegistro").toBool());
    fija_nueva_instancia({});
    estado().FormularioPrincipal = nullptr;

    // Receipts 5, 9 and 12 are unpaid and become 1, 2 and 3 in that order; the paid receipt 3
    // stays behind.
    EXPECT_EQ(uno("07.MDB", "SELECT group_concat(Numero) FROM (SELECT Numero FROM [Recibos de Clientes] ORDER BY Numero)").toString(), "1,2,3");
    // Delivery notes keep their number, unlike the receipts: note 2 is still 2.
    EXPECT_EQ(uno("07.MDB", "SELECT group_concat(Numero) FROM [Cabecera Albaranes de Venta]").toString(), "2");
    EXPECT_EQ(uno("07.MDB", "SELECT COUNT(*) FROM [Lineas Albaranes de Venta]").toInt(), 2);
    for (const QString& t : tablas_vaciadas_en_copia()) {
        auto bd = BaseDatos::abre("07.MDB", true);
        // The list of tables to empty may name one that this company file does not have; querying
        // it would fail, so it is passed over.
        if (bd->existe_tabla(t))
            EXPECT_EQ(bd->valor_consulta(QString("SELECT COUNT(*) FROM [%1]").arg(t)).toInt(), 0) << t.toStdString();
    }
    EXPECT_EQ(uno("07.MDB", "SELECT Codigo FROM [Datos Empresa]").toInt(), 7);
    // Another company: what left the old one is never the new one's.
    const QString identidad = uno("07.MDB", "SELECT COALESCE(IdentidadEmpresa, '') FROM [Datos Empresa]").toString();
    EXPECT_NE(identidad, "");
    EXPECT_NE(identidad, uno("01.MDB", "SELECT COALESCE(IdentidadEmpresa, '') FROM [Datos Empresa]").toString());
    // The copy keeps the password of the company it came from, although it gets an identity of its
    // own.
    EXPECT_EQ(uno("07.MDB", "SELECT [Contraseña] FROM [Datos Empresa]").toString(),
              uno("01.MDB", "SELECT [Contraseña] FROM [Datos Empresa]").toString());
    // The open company changed only by the marks of what the new one carried, each with its
    // number there: the pending note and the receipts not paid.
    EXPECT_EQ(uno("01.MDB", "SELECT group_concat(t, ' ') FROM (SELECT [Tabla] || ':' || [Numero] || '>' || [Nuevo] || ':' "
                            "|| [Empresa] || ':' || [Nombre] || ':' || COALESCE([Cerrojo], '-') AS t FROM [Traspasos "
                            "Empresa Nueva] ORDER BY [Tabla], [Numero])")
                  .toString(),
              "Albaranes de Venta:2>2:07.MDB:7 - Copia:- Recibos de Clientes:5>1:07.MDB:7 - Copia:- "
              "Recibos de Clientes:9>2:07.MDB:7 - Copia:- Recibos de Clientes:12>3:07.MDB:7 - Copia:-");
    {
        auto bd = BaseDatos::abre("01.MDB");
        bd->Execute("DELETE FROM [Traspasos Empresa Nueva]");
        bd->Execute("VACUUM");
    }
    Q_UNUSED(antes);
    // Carrying the receipts over does not take them from the old company: all four are still there
    // under their old numbers.
    EXPECT_EQ(uno("01.MDB", "SELECT group_concat(Numero) FROM [Recibos de Clientes]").toString(), "3,5,9,12");
    EXPECT_TRUE(restos().isEmpty());
}

// A second new company of the same year, keeping what is pending, would carry again what the first
// took: refused, naming the first, with nothing made; made without the pending, it is made.
TEST_F(Empresas, WhatOneNewCompanyTookNoSecondOneTakesAgain) {
    empresa("01.MDB", 1, "Uno");
    BaseDatos::abre("01.MDB")->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado) VALUES (5, 'Pendiente')");
    abre("01.MDB");
    // The last argument says whether the pending items are kept; with true, receipt 5 is carried
    // to 07.MDB and marked here.
    ASSERT_TRUE(crea_copia_empresa(valores("7", "Copia"), true)) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_FALSE(crea_copia_empresa(valores("8", "Otra"), true));
    EXPECT_EQ(msg.ultimo().texto, "Los albaranes, recibos y pagos pendientes de esta empresa ya pasaron a la empresa del "
                                  "nuevo año «7 - Copia» (07.MDB): no pueden pasar también a otra. Cree la empresa nueva "
                                  "sin copiar los pendientes, o siga con ellos en «7 - Copia».\nNo se ha creado la empresa.");
    EXPECT_FALSE(QFile::exists(ruta("08.MDB")));
    EXPECT_TRUE(restos().isEmpty()) << restos().join(" ").toStdString();
    EXPECT_TRUE(crea_copia_empresa(valores("8", "Otra"), false)) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(uno("08.MDB", "SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 0);
    // Still the one mark from the first copy: neither the refused attempt nor the copy without
    // pending items added another.
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Traspasos Empresa Nueva]").toInt(), 1);
}

// The new year's company deleted with «Eliminar Empresa»: its marks go with it, so the old company
// takes its carried items again and a new copy keeping them is made. A mark of another company
// stays.
TEST_F(Empresas, ANewCompanyDeletedGivesItsCarriedItemsBack) {
    empresa("01.MDB", 1, "Uno");
    BaseDatos::abre("01.MDB")->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado) VALUES (5, 'Pendiente')");
    abre("01.MDB");
    ASSERT_TRUE(crea_copia_empresa(valores("7", "Copia"), true)) << msg.textos_mostrados().join(" / ").toStdString();
    BaseDatos& bd = base_datos_empresa();
    // A mark that points at a different file, 09.MDB, to show that the deletion picks its marks by
    // company and does not clear the table.
    bd.Execute("INSERT INTO [Traspasos Empresa Nueva] ([Tabla], [Numero], [Nuevo], [Empresa], [Nombre]) VALUES "
               "('Albaranes de Venta', 3, 3, '09.MDB', '9 - Otra')");
    // Receipt 5 must count as carried at this point, or finding it free after the deletion would
    // prove nothing.
    ASSERT_FALSE(texto_traspasados(bd, "Recibos de Clientes", {5}).isEmpty());

    msg.responde(Respuesta::Si);
    ASSERT_TRUE(retira_empresa({"7", "Copia", "2026", "07.MDB"}, "Eliminar Empresa"))
        << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(msg.ultimo().texto, "Empresa 7 - Copia eliminada correctamente.");
    EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
    EXPECT_TRUE(texto_traspasados(bd, "Recibos de Clientes", {5}).isEmpty());
    // Of the two marks, the one for 07.MDB has gone and the one for 09.MDB remains.
    EXPECT_EQ(bd.valor_consulta("SELECT group_concat([Empresa]) FROM [Traspasos Empresa Nueva]").toString(), "09.MDB");
    bd.Execute("DELETE FROM [Traspasos Empresa Nueva]");
    // A copy under the same code keeps the receipt again.
    EXPECT_TRUE(crea_copia_empresa(valores("7", "Copia"), true)) << msg.textos_mostrados().join(" / ").toStdString();
    EXPECT_EQ(uno("07.MDB", "SELECT COUNT(*) FROM [Recibos de Clientes]").toInt(), 1);
}

// «Cancelar» while the copy runs, at its snapshot or later: no new company file, no temporary, and
// no mark of anything carried in the open company; the user is told.
TEST_F(Empresas, ACopyStoppedWithCancelarLeavesNothing) {
    empresa("01.MDB", 1, "Uno");
    {
        auto bd = BaseDatos::abre("01.MDB");
        bd->Execute("INSERT INTO [Cabecera Albaranes de Venta] (Numero, Facturado) VALUES (2, 0)");
        bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Estado) VALUES (5, 'Pendiente')");
    }
    abre("01.MDB");
    for (const char* punto : {"retenida", "compactada", "modificada"}) {
        SCOPED_TRACE(punto);
        msg.limpia();
        // The user presses «Cancelar» of the panel once the copy has reached that point.
        std::atomic<bool> llegado{false};
        // Made anew for each point, as a promise can be fulfilled just once.
        std::promise<void> pulsacion;
        const std::shared_future<void> pulsado = pulsacion.get_future().share();
        // Called by the copy with the name of each point it reaches. It has to run away from the
        // interface thread: it blocks there, while the timer below needs that thread to press the
        // button. The function refers to locals of this round, so it is removed before the round
        // ends.
        pon_gancho_copia_empresa([&](const QString& p) {
            if (p != QLatin1String(punto)) return;
            llegado = true;
            // Held there until the press; the bound only keeps a broken test from hanging.
            pulsado.wait_for(std::chrono::minutes(2));
        });
        fija_espera_sin_panel(0);
        QTimer pulsa;
        // Runs while `crea_copia_empresa` waits with events being processed, and keeps trying
        // until the copy is at the point and the button exists. The order inside counts: the timer
        // stops first, since a second `set_value` would throw, and the click comes before the
        // release, so the copy cannot go on and finish before it has been cancelled.
        QObject::connect(&pulsa, &QTimer::timeout, [&] {
            if (!llegado) return;
            if (QPushButton* b = cancelar_del_panel()) {
                pulsa.stop();
                b->click();
                pulsacion.set_value();
            }
        });
        pulsa.start(1);
        EXPECT_FALSE(crea_copia_empresa(valores("7", "Copia"), true));
        // Needed for a round in which the button was not found, where the timer would still be
        // running.
        pulsa.stop();
        pon_gancho_copia_empresa({});
        fija_espera_sin_panel(-1);
        // Confirms that the copy really got to this point; otherwise the round would say nothing
        // about being stopped there.
        EXPECT_TRUE(llegado.load());
        EXPECT_EQ(msg.ultimo().texto, "Se ha cancelado la creación de la empresa nueva: no se ha creado ningún fichero y "
                                      "esta empresa sigue como estaba.");
        EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
        EXPECT_TRUE(restos().isEmpty()) << restos().join(" ").toStdString();
        // Note 2 and receipt 5 were both due to be carried, so an empty table shows that the
        // cancelled copy left neither marked.
        EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT COUNT(*) FROM [Traspasos Empresa Nueva]").toInt(), 0);
    }
}

// A bank file's run that lives, at another computer: the new company is refused naming that
// computer, so that the user knows whom to ask, and while the refusal is shown no copy counts as
// being made; once it has ended, nothing is refused. A run of an earlier version that died (here,
// or at another computer: its lock let go) refuses nothing either.
TEST_F(Empresas, ABankFileOnItsWayIsNamedByItsComputerAndADeadOneRefusesNothing) {
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    QDir().mkpath(ruta("tmp"));
    // A run is known by two files with the same stem: the lock, telling who runs it, and the
    // object, naming the company it works on.
    const QString cerrojo = ruta("tmp/banco-000000000001.lock");
    const QString objeto = ruta("tmp/banco-000000000001.objeto");
    {
        QFile o(objeto);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("01.MDB");
    }
    // Writes the lock as three lines: process number, program and computer, such as 999999, tarnex
    // and puesto-del-almacen. An ASSERT in here leaves just the lambda, not the test.
    const auto escribe_cerrojo = [&](qint64 pid, const QString& maquina) {
        QFile l(cerrojo);
        ASSERT_TRUE(l.open(QIODevice::WriteOnly | QIODevice::Truncate));
        l.write(QStringLiteral("%1\ntarnex\n%2\n").arg(pid).arg(maquina).toUtf8());
    };
    // A process of this computer that is gone: a child that has ended.
    QProcess hijo;
    hijo.start("true");
    ASSERT_TRUE(hijo.waitForFinished(30000));
    escribe_cerrojo(hijo.processId() > 0 ? hijo.processId() : 999999, QSysInfo::machineHostName());
    msg.responde(Respuesta::Aceptar);
    EXPECT_TRUE(crea_copia_empresa(valores("8", "Otra"), false)) << msg.textos_mostrados().join(" / ").toStdString();

    // One of another computer whose lock is free: its run died there.
    escribe_cerrojo(999999, "puesto-del-almacen");
    {
        // Written again so that this case does not depend on what the previous creation did with
        // the file.
        QFile o(objeto);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly));
        o.write("01.MDB");
    }
    EXPECT_TRUE(crea_copia_empresa(valores("6", "Otra más"), false)) << msg.textos_mostrados().join(" / ").toStdString();
    QFile::remove(cerrojo);
    QFile::remove(objeto);

    // A run of this version going on at the computer of the store.
    fija_puesto_notas("puesto-del-almacen");
    // The computer's name is set just around this construction: the run keeps the name it was born
    // with, as the message below shows, while the test itself goes back to its own.
    auto viva = std::make_unique<EjecucionRegistrada>(ruta("tmp/banco-"));
    fija_puesto_notas({});
    viva->anota_objeto(ruta("01.MDB"));
    // Starts as true, so the false expected below can come only from the look taken while the
    // refusal was shown.
    bool en_curso = true;
    {
        // The block bounds the watching interface to the refused creation; `msg` is back in force
        // for what follows.
        const MiraAlMostrar mira(msg, [&] { en_curso = empresa_nueva_en_curso(base_datos_empresa().Name()); });
        EXPECT_FALSE(crea_copia_empresa(valores("7", "Copia"), true));
    }
    EXPECT_FALSE(en_curso) << "a bank file would be refused for a copy that is not being made";
    EXPECT_TRUE(msg.ultimo().texto.contains("Se está generando un fichero del banco de esta empresa en el puesto "
                                            "«puesto-del-almacen»"))
        << msg.ultimo().texto.toStdString();
    EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
    // Destroying the object ends the run, and the same code 7 that was refused a moment ago is now
    // accepted.
    viva.reset();
    EXPECT_TRUE(crea_copia_empresa(valores("7", "Copia"), false)) << msg.textos_mostrados().join(" / ").toStdString();
}

TEST_F(Empresas, AFailingStatementLeavesNoFileAndTheOpenCompanyWorksOn) {
    empresa("01.MDB", 1, "Uno");
    // Removes a table the copy has statements for, so it breaks on the way; the message must name
    // that table.
    BaseDatos::abre("01.MDB")->borra_tabla("Lineas Albaranes de Compra");
    abre("01.MDB");
    msg.responde(Respuesta::Si);
    EXPECT_EQ(guarda_empresa(true, false, valores("7", "Copia"), "Datos de Empresa"),
              ResultadoGuardaEmpresa::Fallo);
    // The cause named, and what became of the work.
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Ha ocurrido algún error al crear la empresa: ")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains("Lineas Albaranes de Compra")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(msg.ultimo().texto.endsWith("No se ha creado la empresa nueva y la empresa abierta sigue como estaba."));
    EXPECT_FALSE(msg.ultimo().texto.contains("porgrama"));
    EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
    EXPECT_TRUE(restos().isEmpty());
    // Asked through the company that stayed open, to show that its connection still works after
    // the failure.
    EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Uno");
}

// A new company on a full disk, one whose writes fail, or in a program folder that takes no new
// file: nothing is made, the open company stays as it was, and the message says what happened
// where.
TEST_F(Empresas, ANewCompanyThatCannotBeWrittenSaysWhy) {
    const struct {
        EscrituraFallida::Fallo fallo;
        const char* dicho;   // %1: the folder, or the new company's file
        bool fichero = false;
    } casos[] = {
        {EscrituraFallida::Fallo::DiscoLleno, "Ha ocurrido algún error al crear la empresa: el disco de la carpeta «%1» está lleno."},
        {EscrituraFallida::Fallo::CarpetaSoloLectura,
         "Ha ocurrido algún error al crear la empresa: no se puede escribir en la carpeta «%1»."},
        // The disk error names the file being written, the new company's, not the open one.
        {EscrituraFallida::Fallo::ErrorEscritura,
         "Ha ocurrido algún error al crear la empresa: Error de disco o de red al escribir el archivo '%1", true},
    };
    empresa("01.MDB", 1, "Uno");
    abre("01.MDB");
    // The messages write the folder with the platform's own separators, so the expected path is
    // brought to the same form.
    const QString sitio = QDir::toNativeSeparators(QDir::cleanPath(carpeta()));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dicho);
        // Closes the company first, so that its next opening, and the writes that follow, happen
        // with the failing disk in place.
        estado().BaseDatosEmpresa.reset();
        {
            // The company opened again under the failing disk.
            EscrituraFallida disco(carpeta(), c.fallo);
            msg.responde(Respuesta::Si);
            EXPECT_EQ(guarda_empresa(true, false, valores("7", "Copia"), "Datos de Empresa"),
                      ResultadoGuardaEmpresa::Fallo);
            // At least one write must really have been made to fail; without this, a failure for
            // another reason could pass for the one wanted.
            EXPECT_GT(disco.fallos(), 0);
            // Closed again before the failing disk is lifted, so the check at the end of the round
            // opens the company on the normal one.
            estado().BaseDatosEmpresa.reset();
        }
        const QString dicho = msg.ultimo().texto;
        // The first two cases expect the folder in place of %1, the third the path of 07.MDB.
        EXPECT_TRUE(dicho.startsWith(QString::fromUtf8(c.dicho).arg(c.fichero ? ruta("07.MDB") : sitio)))
            << dicho.toStdString();
        EXPECT_FALSE(dicho.contains("01.MDB")) << dicho.toStdString();
        EXPECT_TRUE(dicho.contains("No se ha creado la empresa nueva y la empresa abierta sigue como estaba."))
            << dicho.toStdString();
        EXPECT_FALSE(QFile::exists(ruta("07.MDB")));
        EXPECT_TRUE(restos().isEmpty()) << restos().join(" ").toStdString();
        EXPECT_EQ(base_datos_empresa().valor_consulta("SELECT Nombre FROM [Datos Empresa]").toString(), "Uno");
    }
}

// Users are managed as Supervisor, who holds every right and has the password "sup".
class Usuarios : public PruebaUsuarios {
protected:
    void SetUp() override {
        PruebaUsuarios::SetUp();
        usuario("Supervisor", todos(), digest("sup"));
        estado().UsuarioActual = "Supervisor";
    }
    // A record with no rights and no mail account filled in; a test that needs rights adds them
    // itself.
    FichaUsuario ficha(const QString& codigo) {
        FichaUsuario f;
        f.usuario = codigo;
        f.nombre = "Nombre " + codigo;
        return f;
    }
};

TEST_F(Usuarios, TheEleventhUserIsRefusedBySaveAndByDuplicate) {
    // Supervisor already counts, so U1 to U9 bring the total to the limit of 10 and U10 would be
    // the eleventh.
    for (int i = 1; i < 10; ++i) ASSERT_TRUE(guarda_usuario(ficha(QString("U%1").arg(i)), true, QString(), QString(), "Usuarios"));
    EXPECT_FALSE(guarda_usuario(ficha("U10"), true, QString(), QString(), "Usuarios"));
    EXPECT_EQ(msg.ultimo().texto, "No se pueden añadir más de 10 usuarios.");
    // The code that the duplication asks for. It is refused for the limit just as the save is, and
    // the empty text returned means that no user was made.
    msg.responde_texto(QString("U11"));
    EXPECT_EQ(duplica_usuario(ficha("U1"), "U1", false, std::nullopt, std::nullopt, "Usuarios"), "");
    EXPECT_EQ(msg.ultimo().texto, "No se pueden añadir más de 10 usuarios.");
    EXPECT_EQ(cuenta_usuarios(), 10);
}

TEST_F(Usuarios, SupervisorInAnyCaseIsTheSameUserAndCannotBeDeleted) {
    // Saved as a new user, yet it clashes with the existing "Supervisor": codes are compared
    // without regard to case.
    EXPECT_FALSE(guarda_usuario(ficha("supervisor"), true, QString(), QString(), "Usuarios"));
    EXPECT_EQ(msg.ultimo().texto, "Este usuario ya existe.");
    EXPECT_FALSE(elimina_usuario("supervisor", "x", "Usuarios"));
    EXPECT_EQ(msg.ultimo().texto, "Imposible eliminar el usuario con este código.");
}

TEST_F(Usuarios, DuplicateCutsTheCodeLogsItAndGrantsOnlyRightsTheGiverHolds) {
    // Jefe holds C11 but not C24, the two rights that the duplicated record asks for below.
    usuario("Jefe", {"C161", "C162", "C11"});
    estado().UsuarioActual = "Jefe";
    FichaUsuario f = ficha("Jefe");
    f.derechos["C11"] = true;
    f.derechos["C24"] = true;   // not the giver's to give
    // 25 letters, A to Y; the code keeps the first 20 and so ends in T. The cut code is what is
    // returned, stored and logged.
    msg.responde_texto(QString("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    const QString nuevo = duplica_usuario(f, "Jefe", false, std::nullopt, std::nullopt, "Usuarios");
    ASSERT_EQ(nuevo, "ABCDEFGHIJKLMNOPQRST");
    const auto leida = lee_ficha_usuario(nuevo);
    ASSERT_TRUE(leida);
    EXPECT_TRUE(leida->derechos["C11"]);
    EXPECT_FALSE(leida->derechos["C24"]);
    QFile log(ruta("LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).trimmed().endsWith("DUPLICADO usuario  ABCDEFGHIJKLMNOPQRST"));
    // A user holding a right the current user lacks is out of reach.
    EXPECT_FALSE(elimina_usuario("Supervisor", "Supervisor", "Usuarios"));
    // Supervisor holds rights that Jefe lacks, so editing is barred as well as deleting.
    EXPECT_FALSE(guarda_usuario(ficha("Supervisor"), false, std::nullopt, std::nullopt, "Usuarios"));
}

TEST_F(Usuarios, AnUntouchedPasswordBoxKeepsThePassword) {
    FichaUsuario f = ficha("Supervisor");
    // `ficha` brings no rights, so the stored ones are copied in to keep the save from differing
    // in them; what changes is the name.
    f.derechos = lee_ficha_usuario("Supervisor")->derechos;
    f.nombre = "Otro nombre";
    // Passing `nullopt` stands for a box nobody touched, and the stored password is kept. An empty
    // `QString`, as passed for the new users above, is a value in its own right.
    ASSERT_TRUE(guarda_usuario(f, false, std::nullopt, std::nullopt, "Usuarios"));
    auto bd = BaseDatos::abre("USUARIOS.MDB", true);
    // Needs no WHERE, as Supervisor is the one user in the table here.
    const QString c = bd->valor_consulta("SELECT [Contraseña] FROM Usuarios").toString();
    bd->Close();
    msg.responde_texto(QString("sup"));
    EXPECT_EQ(lee_ficha_usuario("Supervisor")->nombre, "Otro nombre");
    EXPECT_TRUE(lee_ficha_usuario("Supervisor")->tiene_contrasena);
    EXPECT_FALSE(c.isEmpty());
    // What is stored is neither empty nor the password as typed.
    EXPECT_FALSE(c == "sup");
}

}  // namespace
}  // namespace tarnex::pruebas
