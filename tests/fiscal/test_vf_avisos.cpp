// What the user is told of VERI*FACTU records where they work: each cause that keeps records
// from going told once, naming what failed and what happens next, told again only after records
// went; and what a document's records say of it (a refusal, a cancellation) read from the records.

#include "PruebaVerifactu.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/services/AvisosAgencia.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/EstadoVerifactu.h"
#include "core/services/AperturaEmpresa.h"
#include "fiscal/agencia/InicioEnvios.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class AvisosVerifactu : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        AvisosAgencia::instancia().olvida();
    }
    void TearDown() override {
        AvisosAgencia::instancia().olvida();
        PruebaEmpresaVerifactu::TearDown();
    }
    // A pass started as the issue and the periodic timer start it, run to its end.
    void pasa() {
        inicia_envio_verifactu();
        pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    }
};

}  // namespace

TEST_F(AvisosVerifactu, EachCauseIsToldOnceWithWhatFailedAndWhatHappensNext) {
    const QString url = aeat.url();
    const struct {
        const char* que;
        std::function<void()> prepara;
        const char* causa;
        QStringList dice;   // each in the notice
    } casos[] = {
        {"sin certificado", [] { GuardarConfiguracion("VeriFactu", "Certificado", ""); }, "certificado",
         {"No hay certificado", "quedan a la espera", "se enviarán solos", "Activar VERI*FACTU"}},
        {"contraseña mala", [] { GuardarConfiguracion("VeriFactu", "ClaveCertificado", "mala"); }, "certificado",
         {"No se puede usar el certificado de cliente", "contraseña", "se enviarán solos"}},
        {"AEAT inalcanzable",
         [] { SaveSetting("VeriFactu", "UrlPruebas", "https://127.0.0.1:1/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP"); },
         "conexion", {"No se puede conectar con el servidor", "127.0.0.1", "quedan a la espera", "se enviarán solos"}},
        {"rechazo", [this] { aeat.pon("rechazar", "F26/4"); }, "rechazo", {"ha rechazado", "Registros VERI*FACTU"}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        QSignalSpy avisos(&AvisosAgencia::instancia(), &AvisosAgencia::aviso);
        c.prepara();
        registro(QStringLiteral("F26/%1").arg(++n));
        pasa();
        ASSERT_EQ(avisos.count(), 1);
        EXPECT_EQ(avisos.at(0).at(0).toString(), QString::fromLatin1(c.causa));
        const QString texto = avisos.at(0).at(1).toString();
        for (const QString& d : c.dice) EXPECT_TRUE(texto.contains(d)) << d.toStdString() << " in " << texto.toStdString();
        // The same cause again, at the next issue or pass: not told again.
        registro(QStringLiteral("F26/%1b").arg(n));
        inicia_envio_verifactu();
        pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
        envia_cola_verifactu(true);
        EXPECT_EQ(avisos.count(), 1);
        // Mended, the records go and the notice goes with them; the cause is told again when it
        // comes back.
        QSignalSpy resuelto(&AvisosAgencia::instancia(), &AvisosAgencia::aviso_resuelto);
        GuardarConfiguracion("VeriFactu", "Certificado", certificados().cliente_p12);
        GuardarConfiguracion("VeriFactu", "ClaveCertificado", "secreto");
        SaveSetting("VeriFactu", "UrlPruebas", url);
        aeat.pon("rechazar", "");
        envia_cola_verifactu(true);
        // A refusal is no fault the next records mend: its notice stays until the records are seen.
        const bool rechazo = QString::fromLatin1(c.causa) == QLatin1String("rechazo");
        EXPECT_EQ(resuelto.count(), rechazo ? 0 : 1);
        EXPECT_EQ(AvisosAgencia::instancia().causa(), rechazo ? QStringLiteral("rechazo") : QString());
        AvisosAgencia::instancia().olvida();
    }
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

namespace {

QStringList causas() {
    QStringList r;
    for (const auto& [causa, texto] : AvisosAgencia::instancia().abiertas()) r << causa;
    return r;
}

}  // namespace

// Every cause that holds is told and kept, each until it is mended or dismissed: a later doubt
// neither replaces a refusal nor, once settled, takes it away; a refusal not yet corrected is told
// again at the company's next opening, and goes once it is corrected.
TEST_F(AvisosVerifactu, EveryCauseIsKeptUntilMendedAndARefusalIsToldAgainAtTheNextOpening) {
    AvisosAgencia& a = AvisosAgencia::instancia();
    aeat.pon("rechazar", "R/1");
    const qint64 rechazado = registro("R/1");
    pasa();
    ASSERT_EQ(causas(), QStringList({"rechazo"}));
    EXPECT_TRUE(a.texto().contains("1 sin corregir")) << a.texto().toStdString();
    // The answer lost on the way: a doubt, told beside the refusal.
    aeat.modo("corta");
    registro("R/2");
    pasa();
    EXPECT_EQ(causas(), QStringList({"rechazo", "duda"}));
    // Settled by asking the AEAT: the doubt's notice goes, the refusal's stays.
    aeat.modo("acepta");
    pasa();
    EXPECT_EQ(causas(), QStringList({"rechazo"}));
    // Dismissed: nothing shown, and the next passes do not tell it again...
    a.descarta();
    registro("R/3");
    pasa();
    EXPECT_TRUE(causas().isEmpty()) << causas().join(", ").toStdString();
    // ...but the company's next opening does, as the program opens it.
    instala_envio_agencia(AgenciaEnvio::Verifactu, &inicia_envio_verifactu);
    servicio_empresa_abierta();
    pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    EXPECT_EQ(causas(), QStringList({"rechazo"}));
    // Corrected, its record held by the AEAT: the notice goes.
    aeat.pon("rechazar", "");
    corrige_registro_verifactu(rechazado);
    pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    EXPECT_TRUE(causas().isEmpty()) << causas().join(", ").toStdString();
    servicio_empresa_abierta.instala({});
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// The company switched while its pass waits for the AEAT's answer: the pass's worker writes the
// answer, and its invoice's mark, into the company it was handed, never into the one open now, and
// what it reads of the program's state after the switch is still the copy it was handed; what it
// found (a refusal) is not told while the other company is open, and is told when its own company
// opens again.
TEST_F(AvisosVerifactu, ACompanySwitchedMidSendGetsItsOwnAnswerAndTheOtherIsToldNothingOfIt) {
    const QString fichero = estado().FicheroEmpresa;
    ASSERT_TRUE(QFile::copy(bd->Name(), ruta("02.MDB")));   // another company, with no records
    auto otra = BaseDatos::abre(ruta("02.MDB"));
    aeat.pon("rechazar", "S/1");
    const qint64 id = registro("S/1");
    bool cambiada = false;
    QString visto_en_el_trabajador;
    pon_gancho_envio_verifactu([&](const QString& punto) {
        if (punto != QLatin1String("respuesta_recibida") || QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        // The interface opens the other company while the worker waits here for it.
        QSemaphore hecho;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                estado().BaseDatosEmpresa = otra;
                estado().FicheroEmpresa = QStringLiteral("02.MDB");
                AvisosAgencia::instancia().olvida();
                cambiada = true;
                hecho.release();
            },
            Qt::QueuedConnection);
        hecho.acquire();
        visto_en_el_trabajador = estado().FicheroEmpresa;
    });
    pasa();
    pon_gancho_envio_verifactu({});
    ASSERT_TRUE(cambiada);
    EXPECT_EQ(QFileInfo(visto_en_el_trabajador).fileName(), QFileInfo(bd->Name()).fileName());
    EXPECT_EQ(columna(id, "Estado"), "Incorrecto");
    EXPECT_EQ(valor("SELECT EstadoVerifactu FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {columna(id, "Numero")})
                  .toString(),
              "Incorrecto");
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM [Registros VeriFactu]").toInt(), 0);
    EXPECT_EQ(otra->valor_consulta("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE EstadoVerifactu IS NOT NULL")
                  .toInt(),
              0);
    EXPECT_TRUE(causas().isEmpty()) << causas().join(", ").toStdString();
    // Its own company open again: its refusal is told.
    estado().BaseDatosEmpresa = bd;
    estado().FicheroEmpresa = fichero;
    instala_envio_agencia(AgenciaEnvio::Verifactu, &inicia_envio_verifactu);
    servicio_empresa_abierta();
    pase_envio::espera(QStringLiteral("VERI*FACTU"), QString());
    servicio_empresa_abierta.instala({});
    EXPECT_EQ(causas(), QStringList({"rechazo"}));
}

TEST_F(AvisosVerifactu, TheDocumentReadsWhatItsLastRecordSaysACancellationAsOne) {
    const qint64 alta = registro("F26/1");
    EXPECT_EQ(estado_documento_verifactu(*bd, "Facturas de Venta", 1), "Pendiente");
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(alta, "Estado"), "Correcto");
    EXPECT_EQ(estado_documento_verifactu(*bd, "Facturas de Venta", 1), "Correcto");
    // Its cancellation: pending, then held; the invoice reads cancelled, never «Correcto».
    DatosRegistro baja;
    baja.anulacion = true;
    baja.numero = 1;
    const qint64 anulacion = registro("F26/1", baja);
    EXPECT_EQ(estado_documento_verifactu(*bd, "Facturas de Venta", 1), "Anulación pendiente");
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(anulacion, "Estado"), "Correcto");
    EXPECT_EQ(estado_documento_verifactu(*bd, "Facturas de Venta", 1), "Anulada");
    // A refused one reads refused; a document without records, nothing.
    aeat.pon("rechazar", "F26/2");
    registro("F26/2");
    envia_cola_verifactu(true);
    EXPECT_EQ(estado_documento_verifactu(*bd, "Facturas de Venta", 2), "Rechazado");
    EXPECT_EQ(estado_documento_verifactu(*bd, "Facturas de Venta", 99), "");
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

TEST_F(AvisosVerifactu, EveryAnswerWrittenTellsTheWindows) {
    QSignalSpy cambios(&AvisosAgencia::instancia(), &AvisosAgencia::cambio_registros);
    registro("F26/1");
    registro("F26/2");
    envia_cola_verifactu(true);
    EXPECT_GE(cambios.count(), 1);
    const int antes = cambios.count();
    // Nothing written: nothing told.
    envia_cola_verifactu(true);
    EXPECT_EQ(cambios.count(), antes);
}
