// A restore of a TicketBAI company while its queue is being sent. The invoice F26 - 2 was signed
// under the internal number of a draft that backup B holds; B is restored while F26 - 2's message
// waits at a slow agency. The restore of this program lets its pass end first (the answer written
// on the invoice, then brought back with it); a pass of another program, which the restore cannot
// stop, writes its answer on the message wherever the restored file holds it, or keeps it while the
// file is held and writes it once the file is free. Whichever way, the answer lands on F26 - 2 (now
// under another internal number), never on the draft, and the message reaches the agency once.
// Leaving a company (a switch to another) lets its pass end too.

#include "PruebaTbai.h"
#include "ProgramaExterno.h"
#include "RespuestaInterfaz.h"

#include "admin/CopiaSeguridad.h"
#include "admin/VentanasAdmin.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/ReemplazoBase.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "fiscal/agencia/InicioEnvios.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"
#include "OtroPrograma.h"

#include <QFile>
#include <QProcess>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

const QString Factura = QStringLiteral("Facturas de Venta");

QDateTime hora(int h, int m) { return QDateTime(QDate(2026, 6, 15), QTime(h, m)); }

// What a restore's named point or a pass's wait asks the test to do there.
std::function<void(const QString&)> en_punto;

class RestauracionEnvios : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        registra_documentos();
        registra_ventanas_admin();
        // The program's own start of the sender: it also makes the routines that replace or
        // leave a company end the passes first.
        instala_envio_agencia(AgenciaEnvio::TicketBai, &inicia_envio_tbai);
        apunta_a(agencia);
        agencia.modo("acepta");
        // The answer held at the agency is waited for as long as the program waits by default: the
        // test lets it go at the named points, whatever the machine's load.
        GuardarConfiguracion("tBai", "TiempoEspera", "120");
        fija_pausa_restauracion([](const char* punto) {
            if (en_punto) en_punto(QString::fromLatin1(punto));
        });
        pase_envio::fija_pausa_detencion([](const QString& punto) {
            if (en_punto) en_punto(punto);
        });
    }
    void TearDown() override {
        // Nothing the test held back keeps a pass alive past it.
        agencia.suelta();
        pase_envio::espera(QStringLiteral("TicketBAI"), QString());
        en_punto = {};
        fija_pausa_restauracion(nullptr);
        pase_envio::fija_pausa_detencion({});
        borra_registro_ventanas();
        PruebaEmpresaTbai::TearDown();
    }
    void suelta_empresa() {
        estado().BaseDatosEmpresa.reset();
        bd.reset();
    }
    void vuelve_a_abrir() {
        bd = BaseDatos::abre(QStringLiteral("01.MDB"));
        estado().BaseDatosEmpresa = bd;
    }
    // F26 - 1 accepted; backup A; a draft saved under 2600002; backup B (`b`); A restored and
    // F26 - 2 signed and queued under 2600002, not yet sent. The message of F26 - 2.
    QByteArray firmada_sobre_el_borrador() {
        reloj(hora(10, 0));
        factura(2600001, {{{1, 100, 21, 0}}});
        EXPECT_EQ(emite_tbai(Factura, 2600001).estado, EstadoEnvioTbai::Aceptado);
        const QString a = ruta("a.zip");
        EXPECT_TRUE(hace_copia_zip(a, {"01.MDB"}));
        reloj(hora(10, 10));
        factura(2600002, {{{2, 100, 21, 0}}});
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET SerieE = NULL, NumeroE = NULL, Emitida = 0 WHERE Numero = 2600002");
        EXPECT_TRUE(hace_copia_zip(b(), {"01.MDB"}));
        suelta_empresa();
        EXPECT_EQ(restaura_copia(a, {"01.MDB"}), 1);
        vuelve_a_abrir();
        reloj(hora(10, 20));
        factura(2600002, {{{3, 100, 21, 0}}});
        EXPECT_TRUE(encola_tbai(Factura, 2600002));
        return valor("SELECT Mensaje FROM ColaTbai WHERE Numero = 2600002").toString().toUtf8();
    }
    // How many times the agency got `mensaje`.
    int veces(const QByteArray& mensaje) const {
        int n = 0;
        for (const QByteArray& p : agencia.peticiones()) n += p == mensaje;
        return n;
    }
    // After B's restore: F26 - 2 under the next free number, accepted, the draft untouched, and
    // nothing left for a pass to send.
    void aceptada_fuera_del_borrador(const QByteArray& mensaje) {
        EXPECT_EQ(valor("SELECT NumeroE || ':' || COALESCE(EstadoTbai, '') FROM [Cabecera Facturas de Venta] WHERE Numero = 2600003")
                      .toString()
                      .toStdString(),
                  "2:Aceptado");
        EXPECT_EQ(valor("SELECT COALESCE(tbai, '') || COALESCE(EstadoTbai, '') || COALESCE(SerieE, '') FROM [Cabecera Facturas "
                        "de Venta] WHERE Numero = 2600002")
                      .toString()
                      .toStdString(),
                  "");
        EXPECT_EQ(valor("SELECT group_concat(Numero || ':' || Estado) FROM ColaTbai WHERE Numero >= 2600002").toString().toStdString(),
                  "2600003:Aceptado");
        const int antes = agencia.peticiones().size();
        procesa_cola_tbai();
        EXPECT_EQ(agencia.peticiones().size(), antes);
        EXPECT_EQ(veces(mensaje), 1);
    }
    // Another program sending the company's queue, its message held at the agency; none when it
    // never got there.
    std::unique_ptr<QProcess> otro_programa_en_la_agencia() {
        agencia.modo("retenida");
        const int antes = agencia.peticiones().size();
        suelta_empresa();
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(TARNEX_ENVIA_TBAI), {carpeta(), QStringLiteral("01.MDB")});
        p->waitForStarted();
        if (!espera_a_que([&] { return agencia.peticiones().size() == antes + 1; })) {
            ADD_FAILURE() << "the other program's message never reached the agency: " << p->readAll().toStdString();
            return nullptr;
        }
        return p;
    }

    void guardada_mientras_retenida(bool restaura);
    QString b() { return ruta("b.zip"); }

    AgenciaPrueba agencia;
};

}  // namespace

// This program's pass waits at the agency with F26 - 2's message when B's restore starts: the
// restore waits for it (the answer written while nothing of the file is held yet), and only then
// holds the file; the answer comes back with the invoice.
TEST_F(RestauracionEnvios, TheRestoreLetsThisProgramsPassEndBeforeItHoldsTheFile) {
    const QByteArray mensaje = firmada_sobre_el_borrador();
    agencia.modo("retenida");
    const int antes = agencia.peticiones().size();
    ASSERT_TRUE(inicia_envio_tbai());
    ASSERT_TRUE(espera_a_que([&] { return agencia.peticiones().size() == antes + 1; }));
    suelta_empresa();
    bool esperada = false, respondida = false;
    en_punto = [&](const QString& punto) {
        if (punto == "esperando") {
            // The restore waits for the pass with the file free: the pass's answer can land.
            esperada = true;
            EXPECT_EQ(otro_programa_escribe(ruta("01.MDB")), "escribe");
            agencia.suelta();
        }
        // Held by the restore: the answer is in the file, to be read with it.
        if (punto == "retenida")
            respondida = BaseDatos::abre(ruta("01.MDB"), true)
                           ->valor_consulta("SELECT EstadoTbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002")
                           .toString() == "Aceptado";
    };
    ASSERT_EQ(restaura_copia(b(), {"01.MDB"}), 1);
    EXPECT_TRUE(esperada);
    EXPECT_TRUE(respondida);
    vuelve_a_abrir();
    aceptada_fuera_del_borrador(mensaje);
}

// Another program's pass waits at the agency while this program restores B: its answer, which
// comes once the restore is over, lands on F26 - 2 where the restored file holds it.
TEST_F(RestauracionEnvios, AnotherProgramsAnswerAfterTheRestoreLandsOnTheInvoiceItsMessageIsFor) {
    const QByteArray mensaje = firmada_sobre_el_borrador();
    auto otro = otro_programa_en_la_agencia();
    ASSERT_TRUE(otro);
    ASSERT_EQ(restaura_copia(b(), {"01.MDB"}), 1);
    agencia.suelta();
    QFile(ruta("basta")).open(QIODevice::WriteOnly);
    const QString dicho = termina(*otro);
    EXPECT_TRUE(dicho.contains("fin 1")) << dicho.toStdString() << otro->readAllStandardError().toStdString();
    EXPECT_FALSE(dicho.contains("guardada")) << dicho.toStdString();
    vuelve_a_abrir();
    aceptada_fuera_del_borrador(mensaje);
}

// Another program's answer comes while the file cannot be written: B's restore holds it
// (`restaura`), or another program holds it for writing past the wait. The answer is kept, written
// once the file is free on the message wherever the file holds it, and the message never goes
// again.
void RestauracionEnvios::guardada_mientras_retenida(bool restaura) {
    const QByteArray mensaje = firmada_sobre_el_borrador();
    auto otro = otro_programa_en_la_agencia();
    ASSERT_TRUE(otro);
    QStringList lineas;
    const auto guardada = [&] {
        agencia.suelta();
        EXPECT_TRUE(lee_hasta(*otro, {"guardada"}, [&](const QByteArray& l) { lineas << QString::fromUtf8(l); }))
            << lineas.join("\n").toStdString() << otro->readAllStandardError().toStdString();
    };
    if (restaura) {
        en_punto = [&](const QString& punto) {
            if (punto == "retenida") guardada();
        };
        ASSERT_EQ(restaura_copia(b(), {"01.MDB"}), 1);
        en_punto = {};
    } else {
        const ReservaEscritura otra_escritura(ruta("01.MDB"));
        guardada();
    }
    QFile(ruta("basta")).open(QIODevice::WriteOnly);
    const QString dicho = termina(*otro);
    EXPECT_TRUE(dicho.contains("fin")) << dicho.toStdString() << otro->readAllStandardError().toStdString();
    vuelve_a_abrir();
    if (restaura) {
        aceptada_fuera_del_borrador(mensaje);
    } else {
        EXPECT_EQ(valor("SELECT EstadoTbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600002").toString().toStdString(),
                  "Aceptado");
        EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600002").toString().toStdString(), "Aceptado");
        EXPECT_EQ(veces(mensaje), 1);
    }
    EXPECT_TRUE(BaseDatos::abre(ruta("LibroSalidas.db"), true)->valor_consulta("SELECT 1 FROM Respuestas").isNull());
}

TEST_F(RestauracionEnvios, AnAnswerThatComesWhileTheRestoreHoldsTheFileIsKeptAndWrittenAfterIt) {
    guardada_mientras_retenida(true);
}

TEST_F(RestauracionEnvios, AnAnswerThatComesWhileAnotherProgramHoldsTheFilePastTheWaitIsKeptNeverSentAgain) {
    guardada_mientras_retenida(false);
}

// A switch to another company while this program's pass waits at the agency: the pass ends first,
// its answer written in the company left, before the other company opens and starts its own.
TEST_F(RestauracionEnvios, ASwitchOfCompanyLetsThePassEndItsAnswerWritten) {
    suelta_empresa();
    ASSERT_TRUE(QFile::copy(ruta("01.MDB"), ruta("02.MDB")));
    abre(QStringLiteral("02.MDB"));
    factura(2600001, {{{1, 50, 21, 0}}});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET NumeroE = 5 WHERE Numero = 2600001");
    ASSERT_TRUE(encola_tbai(Factura, 2600001));
    abre(QStringLiteral("01.MDB"));
    factura(2600001, {{{1, 100, 21, 0}}});
    ASSERT_TRUE(encola_tbai(Factura, 2600001));
    agencia.modo("retenida");
    const int antes = agencia.peticiones().size();
    ASSERT_TRUE(inicia_envio_tbai());
    ASSERT_TRUE(espera_a_que([&] { return agencia.peticiones().size() == antes + 1; }));
    bool esperada = false;
    en_punto = [&](const QString& punto) {
        if (punto != "esperando") return;
        esperada = true;
        agencia.suelta();
    };
    suelta_empresa();
    estado().FicheroEmpresa = QStringLiteral("02.MDB");
    abre_empresa();
    EXPECT_TRUE(esperada);
    const auto estado_en = [&](const char* fichero) {
        return BaseDatos::abre(ruta(fichero), true)
            ->valor_consulta("SELECT EstadoTbai FROM [Cabecera Facturas de Venta] WHERE Numero = 2600001")
            .toString()
            .toStdString();
    };
    EXPECT_EQ(estado_en("01.MDB"), "Aceptado");
    // The company opened sends what it has waiting.
    pase_envio::espera(QStringLiteral("TicketBAI"), QString());
    EXPECT_EQ(estado_en("02.MDB"), "Aceptado");
    EXPECT_EQ(agencia.peticiones().size(), antes + 2);
}
