// A long run that writes one transaction after another (the periodic invoices' issue) gives the
// other workstations their turn between its documents: a colleague's save at another program,
// started once the run is under way, lands while the run still has templates to issue, and is
// never refused for waiting.

#include "../EmpresaDocumentos.h"
#include "../PuestoAlbaranes.h"

#include "BaseDatosPrueba.h"
#include "RespuestaInterfaz.h"
#include "documents/ventas/FacturasPeriodicas.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace tarnex::pruebas {
namespace {

using V = QVariantMap;

class TurnoEnTiradas : public PruebaDosPuestos {};

TEST_F(TurnoEnTiradas, LaEmisionPeriodicaDejaGuardarAOtroPuestoEntreSusFacturas) {
    constexpr int Plantillas = 150;
    constexpr int Cliente = 4242;
    for (int i = 1; i <= Plantillas; ++i)
        documento("Facturas de Venta Periodicas", 2600000 + i,
                  V{{"Fecha", QDate(2026, 5, 15)}, {"Cliente", 7}, {"Forma de Pago", 2}, {"Periocidad", 1},
                    {"Frecuencia", 1}, {"FechaSiguiente", QDate(2026, 6, 15)}, {"activo", "1"}},
                  {{"A", 1, 40, 0, 21, 0}});
    QProcess hijo;
    hijo.start(TARNEX_PEDIDO_EN_PAUSA, {carpeta(), "01.MDB", "guarda", QString::number(Cliente), "0", "-"});
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readLine().trimmed(), "listo");

    // The colleague saves once the first invoice is written; each later one looks whether the
    // save has landed.
    EmisionPeriodica run;
    int hechas = 0, vista = 0;
    run.fija_fallo_prueba([&](qint32) {
        ++hechas;
        if (hechas == 1) {
            hijo.write("sigue\n");
            hijo.waitForBytesWritten(60000);
            // The run goes on once the colleague waits for the file (its turn held beside it),
            // however slowly that program comes to it; the bound only keeps a broken test from
            // hanging.
            espera_a_que([&] { return hay_esperas_turno(carpeta() + QStringLiteral("/01.MDB")); }, 120000);
        } else if (vista == 0 &&
                   !bd().valor_consulta("SELECT 1 FROM [Clientes] WHERE [Codigo] = ?", {Cliente}).isNull()) {
            vista = hechas;
        }
    });
    const auto informe = run.procesa(run.listado(QDate(2026, 6, 1), QDate(2026, 6, 30)));
    EXPECT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    SCOPED_TRACE(salida.toStdString());

    EXPECT_EQ(informe.facturas.size(), static_cast<std::size_t>(Plantillas)) << informe.fallos.join("; ").toStdString();
    EXPECT_TRUE(salida.contains("guardado"));
    EXPECT_TRUE(salida.contains("fin 1"));
    // Landed during the run, with invoices still to come.
    EXPECT_GT(vista, 0);
    EXPECT_LT(vista, Plantillas);
}

// Where no turn can be held beside the file (its place taken by a folder), a run that writes one
// transaction after another still leaves the file free now and then, long enough for a colleague
// at another program to take it: told to save at the moment the run leaves the file free (and
// only told: the run goes on at once), the colleague's save lands right after the run's rows of
// before that moment, ahead of the run's next one; and the run says once that the workstations
// cannot take turns.
TEST_F(TurnoEnTiradas, SinFicheroDeTurnosUnTrabajoLargoDejaGuardarAOtroPuestoYLoDiceUnaVez) {
    ASSERT_TRUE(QDir().mkpath(carpeta() + QStringLiteral("/01.MDB.turnos.lock")));
    constexpr int Cliente = 4243;
    QProcess hijo;
    hijo.start(TARNEX_PEDIDO_EN_PAUSA, {carpeta(), "01.MDB", "guarda", QString::number(Cliente), "0", "-"});
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readLine().trimmed(), "listo");
    msg.limpia();
    QByteArray salida;
    int escritas = 0, antes_del_hueco = -1, huecos = 0, vista = -1;
    fija_aviso_hueco_turnos([&] {
        ++huecos;
        if (antes_del_hueco >= 0) return;
        antes_del_hueco = escritas;
        hijo.write("sigue\n");
        hijo.waitForBytesWritten(60000);
    });
    // The run: one write transaction after another, the next taken the moment one commits, until
    // the colleague has ended (landed or refused); the bound of pauses only keeps a broken run
    // from going on for good.
    while (!salida.contains("fin ") && hijo.state() == QProcess::Running && huecos < 60) {
        Transaccion t(bd());
        if (vista < 0 && !bd().valor_consulta("SELECT 1 FROM [Clientes] WHERE [Codigo] = ?", {Cliente}).isNull())
            vista = escritas;
        bd().Execute("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, 'De la tirada')", {900000 + escritas});
        t.confirma();
        ++escritas;
        hijo.waitForReadyRead(0);
        salida += hijo.readAllStandardOutput();
    }
    fija_aviso_hueco_turnos({});
    EXPECT_TRUE(hijo.state() == QProcess::NotRunning || hijo.waitForFinished(120000));
    salida += hijo.readAllStandardOutput();
    QCoreApplication::processEvents();
    SCOPED_TRACE(salida.toStdString());
    ASSERT_GE(antes_del_hueco, 0) << "the run never left the file free";
    EXPECT_TRUE(salida.contains("guardado"));
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_FALSE(bd().valor_consulta("SELECT 1 FROM [Clientes] WHERE [Codigo] = ?", {Cliente}).isNull());
    // Seen by the run's first transaction after the pause: it landed in it.
    EXPECT_EQ(vista, antes_del_hueco) << "the colleague's save did not land while the run left the file free";
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Clientes] WHERE [Codigo] >= 900000").toInt(), escritas);
    QStringList dicho = msg.textos_mostrados();
    dicho.removeIf([](const QString& t) { return !t.startsWith(QStringLiteral("No se puede usar el fichero")); });
    ASSERT_EQ(dicho.size(), 1) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(dicho.front().contains(QDir::toNativeSeparators(carpeta() + QStringLiteral("/01.MDB.turnos.lock"))))
        << dicho.front().toStdString();
    EXPECT_TRUE(dicho.front().contains("un trabajo largo deja la empresa libre")) << dicho.front().toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
