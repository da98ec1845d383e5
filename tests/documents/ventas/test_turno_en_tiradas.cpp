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
#include <QElapsedTimer>
#include <QFile>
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
            // The run goes on once the colleague waits for the file (its name beside it), however
            // slowly that program comes to it; the bound only keeps a broken test from hanging.
            const QDir turnos(carpeta() + QStringLiteral("/01.MDB.turnos"));
            espera_a_que([&] { return !turnos.entryList(QDir::Files).isEmpty(); }, 120000);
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

// Where no name can be left beside the file (its place taken by a plain file), a run that writes
// one transaction after another still leaves the file free now and then: a colleague's save at
// another program, waiting as long as the program waits, lands while the run goes on, and the run
// says once that the workstations cannot take turns.
TEST_F(TurnoEnTiradas, SinCarpetaDeTurnosUnTrabajoLargoDejaGuardarAOtroPuestoYLoDiceUnaVez) {
    QFile sitio(carpeta() + QStringLiteral("/01.MDB.turnos"));
    ASSERT_TRUE(sitio.open(QIODevice::WriteOnly));
    sitio.close();
    constexpr int Cliente = 4243;
    QProcess hijo;
    hijo.start(TARNEX_PEDIDO_EN_PAUSA, {carpeta(), "01.MDB", "guarda", QString::number(Cliente), "0", "-"});
    ASSERT_TRUE(hijo.waitForReadyRead(60000)) << hijo.readAllStandardError().toStdString();
    ASSERT_EQ(hijo.readLine().trimmed(), "listo");
    hijo.write("sigue\n");
    hijo.waitForBytesWritten(60000);
    msg.limpia();
    QByteArray salida;
    // Proven where the run leaves the file free: at that pause the run waits for the colleague's
    // word that its save landed (the bound only keeps a broken test from hanging). A run that
    // never leaves it free never comes there, however its colleague fares.
    bool en_hueco = false;
    fija_aviso_hueco_turnos([&] {
        if (en_hueco) return;
        QElapsedTimer reloj;
        reloj.start();
        while (!salida.contains("guardado") && hijo.state() == QProcess::Running && reloj.elapsed() < 120000) {
            hijo.waitForReadyRead(100);
            salida += hijo.readAllStandardOutput();
        }
        en_hueco = salida.contains("guardado");
    });
    // The run: one write transaction after another, the next taken the moment one commits, for
    // as long as the colleague's save takes (landed or refused).
    int escritas = 0;
    while (!salida.contains("fin ")) {
        Transaccion t(bd());
        bd().Execute("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (?, 'De la tirada')", {900000 + escritas});
        hijo.waitForReadyRead(0);
        salida += hijo.readAllStandardOutput();
        const bool acabado = hijo.state() == QProcess::NotRunning;
        t.confirma();
        ++escritas;
        if (acabado) break;
    }
    EXPECT_TRUE(hijo.state() == QProcess::NotRunning || hijo.waitForFinished(120000));
    fija_aviso_hueco_turnos({});
    salida += hijo.readAllStandardOutput();
    QCoreApplication::processEvents();
    SCOPED_TRACE(salida.toStdString());
    EXPECT_TRUE(en_hueco);
    EXPECT_TRUE(salida.contains("guardado"));
    EXPECT_TRUE(salida.contains("fin 1"));
    EXPECT_FALSE(bd().valor_consulta("SELECT 1 FROM [Clientes] WHERE [Codigo] = ?", {Cliente}).isNull());
    EXPECT_EQ(bd().valor_consulta("SELECT COUNT(*) FROM [Clientes] WHERE [Codigo] >= 900000").toInt(), escritas);
    QStringList dicho = msg.textos_mostrados();
    dicho.removeIf([](const QString& t) { return !t.startsWith(QStringLiteral("No se puede escribir en la carpeta")); });
    ASSERT_EQ(dicho.size(), 1) << msg.textos_mostrados().join("\n").toStdString();
    EXPECT_TRUE(dicho.front().contains(QDir::toNativeSeparators(carpeta() + QStringLiteral("/01.MDB.turnos"))))
        << dicho.front().toStdString();
    EXPECT_TRUE(dicho.front().contains("un trabajo largo deja la empresa libre")) << dicho.front().toStdString();
}

}  // namespace
}  // namespace tarnex::pruebas
