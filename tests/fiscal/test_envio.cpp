// Issuing and sending against the agency's test server: acceptance, rejection, failures that
// keep the message queued, an outage with a restart, sending off the interface thread,
// cancellation and Bizkaia batches.

#include "PruebaTbai.h"
#include "RespuestaInterfaz.h"
#include "core/config/Configuracion.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/RegistroServicios.h"
#include "core/data/DepuracionDocumentos.h"
#include "core/services/AperturaEmpresa.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/agencia/EnvioAgencia.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/tbai/FirmaTbai.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "fiscal/tbai/frmTbaiHistorico.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PasoEsquema.h"
#include "users/GuardaEmpresa.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTreeView>

#include <sqlite3.h>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class EnvioTbai : public PruebaEmpresaTbai {
protected:
    void SetUp() override {
        PruebaEmpresaTbai::SetUp();
        apunta_a(agencia);
        agencia.modo("acepta");
    }
    QString fichero(qint32 numero_emitido) {
        return ruta(QStringLiteral("Tbai/facturas/F26_%1_signed.xml").arg(numero_emitido));
    }
    QString columna(const QString& c, qint32 numero) {
        return valor("SELECT " + c + " FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toString();
    }
    AgenciaPrueba agencia;
};

}  // namespace

TEST_F(EnvioTbai, AcceptedInvoicesChainAndTellTheAgencysAnswer) {
    factura(2600001, {{{2, 50, 21, 0}}, {{1, 10, 10, 0}}});
    factura(2600002, {{{1, 100, 21, 5.2}}});
    EnviarFacturaTbai("Facturas de Venta", 2600001);
    EXPECT_EQ(msg.ultimo().texto, "Envio Realizado Correctamente.");
    EnviarFacturaTbai("Facturas de Venta", 2600002);
    EXPECT_EQ(msg.ultimo().texto, "Envio Realizado Correctamente.");

    for (int n : {1, 2}) {
        EXPECT_EQ(valida_tbai(fichero(n)).codigo, 0) << valida_tbai(fichero(n)).texto.toStdString();
        EXPECT_EQ(verifica_firma(fichero(n)).codigo, 0);
    }
    EXPECT_EQ(xpath(fichero(1), "count(//EncadenamientoFacturaAnterior)"), "0");
    const QString sv1 = valor_firma_tbai([&] { QFile f(fichero(1)); f.open(QIODevice::ReadOnly); return f.readAll(); }());
    EXPECT_EQ(xpath(fichero(2), "string(//SerieFacturaAnterior)"), "F26");
    EXPECT_EQ(xpath(fichero(2), "string(//NumFacturaAnterior)"), "1");
    EXPECT_EQ(xpath(fichero(2), "string(//FechaExpedicionFacturaAnterior)"), "15-06-2026");
    EXPECT_EQ(xpath(fichero(2), "string(//SignatureValueFirmaFacturaAnterior)"), sv1.left(100));

    // Identifier and QR on the header; the QR carries the invoice's total.
    const QString id = columna("QrLabel", 2600001);
    EXPECT_TRUE(id.startsWith("TBAI-B00000034-150626-" + sv1.left(13) + "-")) << id.toStdString();
    EXPECT_TRUE(columna("QrContenido", 2600001).contains("&s=F26&nf=1&i=132.00&cr=")) << columna("QrContenido", 2600001).toStdString();
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Aceptado");
    EXPECT_EQ(agencia.peticiones().size(), 2);
    EXPECT_EQ(valor("SELECT count(*) FROM Historico_tbai WHERE Estado = 'Aceptado' AND TipoDocumento = 'Facturas de Venta'").toInt(), 2);
    // Issuing again sends nothing new.
    EnviarFacturaTbai("Facturas de Venta", 2600001);
    EXPECT_EQ(agencia.peticiones().size(), 2);
}

TEST_F(EnvioTbai, ARejectionIsNeverShownAsSentAndTheNextInvoiceStillGoes) {
    factura(2600001, {{{1, 10, 21, 0}}});
    factura(2600002, {{{1, 20, 21, 0}}});
    agencia.modo("rechaza");
    EnviarFacturaTbai("Facturas de Venta", 2600001);
    EXPECT_TRUE(msg.ultimo().texto.startsWith("Ha ocurrido un error con en el envio")) << msg.ultimo().texto.toStdString();
    EXPECT_TRUE(msg.ultimo().texto.contains("005"));
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Rechazado");
    EXPECT_TRUE(columna("CodigosTbai", 2600001).contains("005"));
    agencia.modo("acepta");
    const ResultadoTbai r = emite_tbai("Facturas de Venta", 2600002);
    EXPECT_EQ(r.estado, EstadoEnvioTbai::Aceptado);
    EXPECT_EQ(agencia.peticiones().size(), 2);   // the rejected one is not sent again
    EXPECT_EQ(xpath(fichero(2), "string(//NumFacturaAnterior)"), "1");
}

TEST_F(EnvioTbai, UndeliveredMessagesStayQueuedWithTheReason) {
    const struct {
        const char* caso;
        std::function<void()> prepara;
        const char* motivo;
        bool quiza;   // the message had reached the agency
    } casos[] = {
        {"timeout", [&] { agencia.modo("espera"); }, "Tiempo de espera agotado", true},
        {"400", [&] { agencia.modo("error400"); }, "HTTP 400", false},
        {"refused", [&] { apunta_tbai_a("https://127.0.0.1:1/alta"); }, "No se puede conectar", false},
        {"untrusted server", [&] { SaveSetting("tBai", "CertificadoCA", certificados().otra_ca); }, "no es de confianza", false},
        // Turned away by the agency's secure layer, after the request had left under TLS 1.3.
        {"wrong client certificate", [&] { GuardarConfiguracion("firma", "FicheroFirma", certificados().extrano_p12); },
         "certificado de cliente", false},
    };
    qint32 numero = 2600001;
    for (const auto& c : casos) {
        apunta_a(agencia);
        agencia.modo("acepta");
        SaveSetting("tBai", "CertificadoCA", certificados().ca);
        GuardarConfiguracion("firma", "FicheroFirma", certificados().cliente_p12);
        bd->Execute("DELETE FROM ColaTbai");
        c.prepara();
        factura(numero, {{{1, 10, 21, 0}}});
        const ResultadoTbai r = emite_tbai("Facturas de Venta", numero);
        EXPECT_EQ(r.estado, EstadoEnvioTbai::EnCola) << c.caso;
        EXPECT_FALSE(r.motivo.isEmpty()) << c.caso;
        EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.motivo))) << c.caso << ": " << r.motivo.toStdString();
        EXPECT_EQ(r.quiza_enviado, c.quiza) << c.caso;
        EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = ?", {numero}).toString(), "Pendiente") << c.caso;
        EXPECT_EQ(columna("EstadoTbai", numero), "Pendiente") << c.caso;
        ++numero;
    }
}

TEST_F(EnvioTbai, AnOutageLosesNothingAndTheQueueLeavesInChainOrder) {
    agencia.modo("error500");
    for (int i = 1; i <= 5; ++i) {
        factura(2600000 + i, {{{1, 10.0 * i, 21, 0}}});
        EXPECT_EQ(emite_tbai("Facturas de Venta", 2600000 + i).estado, EstadoEnvioTbai::EnCola);
    }
    const int intentos = agencia.peticiones().size();
    // A restart: the company file is opened afresh.
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    agencia.modo("acepta");
    EXPECT_EQ(procesa_cola_tbai().enviados, 5);
    EXPECT_EQ(procesa_cola_tbai().enviados, 0);
    const QList<QByteArray> p = agencia.peticiones().mid(intentos);
    ASSERT_EQ(p.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(p[i].contains("<NumFactura>" + QByteArray::number(i + 1) + "</NumFactura>")) << i;
        if (i > 0) {
            EXPECT_TRUE(p[i].contains("<NumFacturaAnterior>" + QByteArray::number(i) + "</NumFacturaAnterior>")) << i;
        }
    }
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE EstadoTbai = 'Aceptado'").toInt(), 5);
}

// Queued inside an issue that is then rolled back, the signed file never takes its place: the
// number is not issued, and a later issue of it signs anew.
TEST_F(EnvioTbai, AQueuedMessageOfARolledBackIssueLeavesNoSignedFile) {
    factura(2600001, {{{1, 10, 21, 0}}});
    {
        Transaccion emision(*bd);
        ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600001));
        EXPECT_FALSE(QFile::exists(fichero(1)));
    }
    EXPECT_FALSE(QFile::exists(fichero(1)));
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 0);
    {
        Transaccion emision(*bd);
        ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600001));
        emision.confirma();
    }
    EXPECT_TRUE(QFile::exists(fichero(1)));
    EXPECT_EQ(valida_tbai(fichero(1)).codigo, 0);
}

TEST_F(EnvioTbai, TheInterfaceKeepsRunningWhileTheAgencyTakesItsTime) {
    factura(2600001, {{{1, 10, 21, 0}}});
    ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600001));
    // The agency holds its answer until the interface has turned once while the message is on
    // its way: a send on the interface thread would never let it go.
    agencia.modo("retenida");
    // A slow agency that answers is waited for: the test's short bound is for the one that never does.
    GuardarConfiguracion("tBai", "TiempoEspera", "300");
    int vueltas = 0;
    QString durante;
    QTimer reloj;
    reloj.setInterval(100);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (vueltas++ > 0) return;
        durante = valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600001").toString();
        agencia.suelta();
    });
    reloj.start();
    EXPECT_EQ(procesa_cola_tbai().enviados, 1);
    EXPECT_GT(vueltas, 0);
    EXPECT_EQ(durante, "Pendiente");
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600001").toString(), "Aceptado");
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Aceptado");
}

// The pass's reads and writes are its worker's, over a connection of its own: while another
// workstation holds the company file for writing, the first answer waits for it (its turn held
// beside the file) with the interface's connection idle and the interface free, nothing of it
// written and the next message not taken; once the file is let go, the messages go in chain
// order and each answer lands on its invoice.
TEST_F(EnvioTbai, ThePassWritesOnItsOwnConnectionInChainOrderWhileTheFileIsHeld) {
    for (int i = 1; i <= 3; ++i) {
        factura(2600000 + i, {{{1, 10.0 * i, 21, 0}}});
        ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600000 + i));
    }
    // Another workstation's hold: a connection of sqlite3's own.
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(bd->Name()).constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    bool en_pausa = false, suelto = false;
    int nivel = -1;
    qsizetype peticiones = -1;
    QString estados;
    QTimer reloj;
    reloj.setInterval(20);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (en_pausa || !hay_esperas_turno(bd->Name())) return;
        en_pausa = true;
        nivel = bd->nivel_transaccion();
        peticiones = agencia.peticiones().size();
        estados = valor("SELECT group_concat(Estado, ',') FROM (SELECT Estado FROM ColaTbai ORDER BY ID)").toString();
        suelto = sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    reloj.start();
    const ResultadoColaTbai r = procesa_cola_tbai();
    reloj.stop();
    if (!suelto) sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    ASSERT_TRUE(en_pausa) << "the pass never waited for the held file off the interface thread";
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(peticiones, 1);
    EXPECT_EQ(estados, "Pendiente,Pendiente,Pendiente");
    EXPECT_EQ(r.enviados, 3) << r.motivo.toStdString();
    const QList<QByteArray> p = agencia.peticiones();
    ASSERT_EQ(p.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(p[i].contains("<NumFactura>" + QByteArray::number(i + 1) + "</NumFactura>")) << i;
    EXPECT_EQ(valor("SELECT count(*) FROM [Cabecera Facturas de Venta] WHERE EstadoTbai = 'Aceptado'").toInt(), 3);
    EXPECT_EQ(valor("SELECT count(*) FROM Historico_tbai WHERE Estado = 'Aceptado'").toInt(), 3);
}

// An invoice issued and sent inside a larger write of the interface's (its transaction still
// open) is sent as before: the pass does not wait for that hold, and its answers land in it.
TEST_F(EnvioTbai, AnInvoiceSentInsideTheInterfacesOpenTransactionIsAnsweredInIt) {
    factura(2600001, {{{1, 10, 21, 0}}});
    bd->BeginTrans();
    const ResultadoTbai r = emite_tbai("Facturas de Venta", 2600001);
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600001").toString(), "Aceptado");
    bd->CommitTrans();
    EXPECT_EQ(r.estado, EstadoEnvioTbai::Aceptado) << r.motivo.toStdString();
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Aceptado");
}

// The reads the pass and the history window wait on go through an index of the company file the
// program makes, whatever the messages sent before (accepted ones stay).
TEST_F(EnvioTbai, TheQueuesTakeAndADocumentsHistoryAreReadThroughTheirIndexes) {
    const struct {
        const char* consulta;
        QVariantList valores;
        const char* tabla;
        const char* indice;
    } casos[] = {
        {"SELECT ID, TipoDocumento, Numero, Operacion, Mensaje FROM ColaTbai WHERE Estado = ? ORDER BY ID LIMIT 1",
         {"Pendiente"}, "ColaTbai", "CTB_EST"},
        {"SELECT ID, TipoDocumento, Numero, Mensaje FROM ColaTbai WHERE Estado = ? AND Operacion = 'Alta' AND "
         "TipoDocumento <> 'Tickets de Venta' ORDER BY ID",
         {"Pendiente"}, "ColaTbai", "CTB_EST"},
        {"SELECT Fecha, TipoDocumento, Operacion, Estado, urlEnvio, Respuesta FROM Historico_tbai WHERE Numero = ? AND "
         "COALESCE(TipoDocumento, 'Facturas de Venta') = ? ORDER BY ID DESC",
         {2600001, "Facturas de Venta"}, "Historico_tbai", "HTB_DOC"},
    };
    const auto comprueba = [&] {
        for (const auto& c : casos) {
            QStringList plan;
            auto rs = bd->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(c.consulta),
                                        TipoRecordset::Dinamico, c.valores);
            for (; !rs->Eof(); rs->MoveNext()) plan << rs->valor(3).toString();
            EXPECT_TRUE(plan.join(' ').contains(QStringLiteral("INDEX ") + QString::fromLatin1(c.tabla) + QLatin1Char('.') +
                                                QString::fromLatin1(c.indice)))
                << c.consulta << "\n" << plan.join('\n').toStdString();
        }
    };
    {
        SCOPED_TRACE("la plantilla");
        comprueba();
    }
    // A company file of an earlier version, its messages kept, gets them from its upgrade.
    factura(2600001, {{{1, 10, 21, 0}}});
    ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600001));
    bd->borra_indice("ColaTbai", "CTB_EST");
    bd->borra_indice("Historico_tbai", "HTB_DOC");
    bd->Execute("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = 'indices_Tbai'");
    estado().BaseDatosEmpresa.reset();
    bd.reset();
    ASSERT_TRUE(ComprobarEstructuraBaseDatos("01.MDB"));
    bd = BaseDatos::abre("01.MDB");
    estado().BaseDatosEmpresa = bd;
    {
        SCOPED_TRACE("una empresa actualizada");
        comprueba();
    }
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai WHERE Numero = 2600001 AND Estado = 'Pendiente'").toInt(), 1);
}

TEST_F(EnvioTbai, OpeningTheCompanyStartsOnePassThatReturnsAtOnce) {
    registra_tbai();
    // The periodic pass belongs to the program's run, not to this test.
    delete QCoreApplication::instance()->findChild<QTimer*>("EnvioTbaiPeriodico");
    factura(2600001, {{{1, 10, 21, 0}}});
    factura(2600002, {{{1, 20, 21, 0}}});
    ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600001));
    ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600002));
    // The agency holds its answers until the test has looked: opening does not wait for them.
    agencia.modo("retenida");
    // A slow agency that answers is waited for: the test's short bound is for the one that never does.
    GuardarConfiguracion("tBai", "TiempoEspera", "300");
    abre_empresa();
    servicio_empresa_abierta.instala({});
    // Opened, and the first message is on its way while nothing was answered yet.
    ASSERT_TRUE(pase_envio::en_curso());
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai WHERE Estado = 'Pendiente'").toInt(), 2);
    // A second start while it runs does nothing.
    EXPECT_FALSE(inicia_envio_tbai());
    agencia.suelta();
    pase_envio::espera("TicketBAI", "Enviando a TicketBAI ...");
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai WHERE Estado = 'Aceptado'").toInt(), 2);
    EXPECT_EQ(agencia.peticiones().size(), 2);
    EXPECT_EQ(columna("EstadoTbai", 2600002), "Aceptado");
}

TEST_F(EnvioTbai, NoUsableCertificateWritesNothing) {
    factura(2600001, {{{1, 10, 21, 0}}});
    for (const auto& [fichero_, clave] : {std::pair<QString, QString>{"", "secreto"},
                                          {certificados().cliente_p12, "mala"}}) {
        GuardarConfiguracion("firma", "FicheroFirma", fichero_);
        GuardarConfiguracion("firma", "FicheroPass", clave);
        EXPECT_THROW(emite_tbai("Facturas de Venta", 2600001), ErrorTarnex);
        EXPECT_TRUE(columna("QrLabel", 2600001).isEmpty());
        EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 0);
        EXPECT_EQ(valor("SELECT count(*) FROM cadena").toInt(), 0);
        EXPECT_FALSE(QDir(ruta("Tbai/facturas")).exists() && !QDir(ruta("Tbai/facturas")).isEmpty());
    }
    EXPECT_TRUE(agencia.peticiones().isEmpty());
}

// Neither the cancellation nor the LROE batches have an official schema here: each is checked for
// being well-formed, for the rules the agency's schema sets on what the program writes (element
// order, fixed values, lengths) and for signatures that xmlsec1 verifies.
void cumple(const QString& fichero, const QList<std::pair<QString, QString>>& reglas) {
    EXPECT_EQ(ejecuta("xmllint", {"--nonet", "--noout", fichero}).codigo, 0) << fichero.toStdString();
    for (const auto& [expresion, esperado] : reglas)
        EXPECT_EQ(xpath(fichero, expresion), esperado) << expresion.toStdString();
}

QString guarda(const QString& fichero, const QByteArray& datos) {
    QFile f(fichero);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    return fichero;
}

// Cancelled, in euros and in pesetas: the invoice reads cancelled from the cancellation's own
// transaction on and its pending receipt is gone with it, so no bank file debits it while the
// message waits. Refused by the agency, which holds the invoice alive, it counts here again as the
// agency holds it: not cancelled, its receipt back as it was (sealed), and the user told so. A
// cancellation made again then goes, and the receipt goes for good.
TEST_F(EnvioTbai, ACancellationTakesThePendingReceiptAwayInItsOwnTransaction) {
    const QString F = "Facturas de Venta", Recibos = "Recibos de Clientes";
    estado().RelacionMonedas = 166.386;
    for (const qint32 moneda : {2, 1}) {
        SCOPED_TRACE(moneda);
        const qint32 n = 2600010 + moneda;
        factura(n, {{{1, 10, 21, 0}}});
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Moneda = ? WHERE Numero = ?", {moneda, n});
        ASSERT_EQ(emite_tbai(F, n).estado, EstadoEnvioTbai::Aceptado);
        EscrituraSellada(Recibos, moneda, [&] {
            bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Factura, Importe, Estado, Moneda, Vencimiento) "
                        "VALUES (?, 1, ?, 12.1, 'Pendiente', ?, ?)",
                        {moneda, n, moneda, QDate(2026, 7, 15)});
        });
        const auto recibos = [&] {
            return valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = ? AND Importe = 12.1 AND "
                         "Estado = 'Pendiente' AND Vencimiento = ?",
                         {n, QDate(2026, 7, 15)})
                .toInt();
        };
        // Waiting for the agency: cancelled, nothing left for a bank file.
        agencia.modo("error500");
        const QString sello = SelloHashDocumento(F, n, false);
        (void)anula_tbai(F, n);
        EXPECT_EQ(columna("Anulada", n), "3");
        EXPECT_EQ(recibos(), 0);
        EXPECT_EQ(SelloHashDocumento(F, n, false), sello) << "the mark keeps the seal as it stood";
        agencia.modo("rechaza");
        (void)procesa_cola_tbai();
        EXPECT_EQ(columna("Anulada", n), "0") << "the agency holds it alive";
        EXPECT_EQ(columna("EstadoTbai", n), "Aceptado");
        EXPECT_EQ(recibos(), 1) << "its receipt is owed again";
        EXPECT_EQ(SelloHashDocumento(Recibos, moneda, false), "Emitida");
        EXPECT_EQ(SelloHashDocumento(F, n, false), sello);
        // Refused at once, the user is told.
        const ResultadoTbai r = anula_tbai(F, n);
        EXPECT_EQ(r.estado, EstadoEnvioTbai::Rechazado);
        EXPECT_EQ(columna("Anulada", n), "0");
        EXPECT_EQ(recibos(), 1);
        EXPECT_TRUE(r.recibos.contains("Hacienda no ha aceptado la anulación")) << r.recibos.toStdString();
        agencia.modo("acepta");
        EXPECT_EQ(anula_tbai(F, n).estado, EstadoEnvioTbai::Aceptado);
        EXPECT_EQ(columna("EstadoTbai", n), "Anulada");
        EXPECT_EQ(columna("Anulada", n), "3");
        EXPECT_EQ(recibos(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Vencimientos Anulados] WHERE Factura = ?", {n}).toInt(), 0)
            << "what was kept of it goes once the agency took it";
    }
}

TEST_F(EnvioTbai, AnAcceptedCancellationMarksTheInvoice) {
    factura(2600001, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::Aceptado);
    const ResultadoTbai r = anula_tbai("Facturas de Venta", 2600001);
    EXPECT_EQ(r.estado, EstadoEnvioTbai::Aceptado);
    EXPECT_EQ(columna("Anulada", 2600001), "3");
    EXPECT_TRUE(agencia.cabeceras(2).startsWith("/baja"));
    const QString baja = guarda(ruta("baja.xml"), agencia.peticiones().last());
    cumple(baja, {
        {"local-name(/*)", "AnulaTicketBai"},
        {"namespace-uri(/*)", "urn:ticketbai:anulacion"},
        {"concat(local-name(/*/*[1]), ' ', local-name(/*/*[2]), ' ', local-name(/*/*[3]), ' ', local-name(/*/*[4]))",
         "Cabecera IDFactura HuellaTBAI Signature"},
        {"count(/*/*)", "4"},
        {"string(/*/Cabecera/IDVersionTBAI)", "1.2"},
        {"string(/*/IDFactura/Emisor/NIF)", "B00000034"},
        {"string(/*/IDFactura/Emisor/ApellidosNombreRazonSocial)", "EMPRESA DE PRUEBAS SL"},
        {"concat(/*/IDFactura/CabeceraFactura/SerieFactura, '|', /*/IDFactura/CabeceraFactura/NumFactura, '|', "
         "/*/IDFactura/CabeceraFactura/FechaExpedicionFactura)", "F26|1|15-06-2026"},
        {"string(/*/HuellaTBAI/Software/LicenciaTBAI)", "TBAIPRUEBAS000000001"},
        {"count(/*/HuellaTBAI/Software/EntidadDesarrolladora/NIF)", "1"},
        {"count(//EncadenamientoFacturaAnterior)", "0"},
        {"count(//*[local-name() = 'SignedProperties'])", "1"},
    });
    EXPECT_EQ(verifica_firma(baja).codigo, 0) << verifica_firma(baja).texto.toStdString();
    // The signature covers what it cancels.
    const QString otra = guarda(ruta("baja_cambiada.xml"), agencia.peticiones().last().replace(
                                                              "<NumFactura>1</NumFactura>", "<NumFactura>2</NumFactura>"));
    EXPECT_NE(verifica_firma(otra).codigo, 0);
}

TEST_F(EnvioTbai, LroeBatchesOfBothModelsCarrySignedInvoicesInTheirLayout) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("lroe");
    const struct {
        const char* persona;
        const char* raiz;
        const char* registros;   // path of the records below the root
    } casos[] = {
        {"Juridica", "LROEPJ240FacturasEmitidasConSGAltaPeticion", "FacturasEmitidas/FacturaEmitida"},
        {"Fisica", "LROEPF140IngresosConFacturaConSGAltaPeticion", "Ingresos/Ingreso"},
    };
    qint32 numero = 2600001;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.persona);
        GuardarConfiguracion("face", "Persona", c.persona);
        const bool fisica = QString(c.persona) == "Fisica";
        agencia.modo("error400");   // both wait for one batch
        for (int i = 0; i < 2; ++i, ++numero) {
            factura(numero, {{{1, 10.0 + i, 21, 0}}});
            emite_tbai("Facturas de Venta", numero);
        }
        agencia.modo("lroe");
        EXPECT_EQ(GenerarLoteLroe(false), "Parcialmente correcto");
        const QString lote = guarda(ruta(QString("lote_%1.xml").arg(c.persona)),
                                    descomprime_gzip(agencia.peticiones().last()));
        const QString r = QString("/*/") + c.registros;
        cumple(lote, {
            {"local-name(/*)", c.raiz},
            {"concat(local-name(/*/*[1]), ' ', local-name(/*/*[2]))",
             QString("Cabecera ") + QString(c.registros).section('/', 0, 0)},
            {"concat(/*/Cabecera/*[1], ' ', local-name(/*/Cabecera/*[1]), ' ', local-name(/*/Cabecera/*[2]), ' ', "
             "local-name(/*/Cabecera/*[3]), ' ', local-name(/*/Cabecera/*[4]), ' ', local-name(/*/Cabecera/*[5]), ' ', "
             "local-name(/*/Cabecera/*[6]), ' ', local-name(/*/Cabecera/*[7]))",
             QString(fisica ? "140" : "240") + " Modelo Capitulo Subcapitulo Operacion Version Ejercicio ObligadoTributario"},
            {"concat(/*/Cabecera/Capitulo, '|', /*/Cabecera/Subcapitulo, '|', /*/Cabecera/Operacion, '|', "
             "/*/Cabecera/Version, '|', /*/Cabecera/Ejercicio)", "1|1.1|A00|1.0|2026"},
            {"string(/*/Cabecera/ObligadoTributario/NIF)", "B00000034"},
            {"count(" + r + "/TicketBai)", "2"},
            {"count(" + r + "/Renta/DetalleRenta/Epigrafe[string-length() > 0])", fisica ? "2" : "0"},
        });
        // Each record is the signed invoice, Base64-encoded: it passes the invoice schema and its
        // signature holds.
        for (int i = 1; i <= 2; ++i) {
            const QByteArray base64 = xpath(lote, QString("string(%1[%2]/TicketBai)").arg(r).arg(i)).toLatin1();
            const QString factura_ = guarda(ruta(QString("lote_%1_%2.xml").arg(c.persona).arg(i)),
                                            QByteArray::fromBase64(base64));
            EXPECT_EQ(valida_tbai(factura_).codigo, 0) << i << valida_tbai(factura_).texto.toStdString();
            EXPECT_EQ(verifica_firma(factura_).codigo, 0) << i;
        }
    }
}

TEST_F(EnvioTbai, BizkaiaSendsAGzippedBatchAndSetsEachRecordsState) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("lroe");
    factura(2600001, {{{1, 10, 21, 0}}});
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::Aceptado);
    agencia.modo("error400");
    factura(2600002, {{{1, 20, 21, 0}}});
    factura(2600003, {{{1, 30, 21, 0}}});
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600002).estado, EstadoEnvioTbai::EnLote);
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600003).estado, EstadoEnvioTbai::EnLote);
    agencia.modo("lroe");
    EXPECT_EQ(GenerarLoteLroe(false), "Parcialmente correcto");
    EXPECT_EQ(columna("EstadoTbai", 2600002), "Aceptado");
    EXPECT_EQ(columna("EstadoTbai", 2600003), "Rechazado");
    EXPECT_TRUE(columna("CodigosTbai", 2600003).contains("B4_2000003"));
    const QString cab = agencia.cabeceras(agencia.peticiones().size());
    EXPECT_TRUE(cab.contains("content-encoding: gzip"));
    EXPECT_TRUE(cab.contains("eus-bizkaia-n3-version: 1.0"));
    EXPECT_TRUE(cab.contains("\"mode\":\"240\""));
    EXPECT_TRUE(agencia.peticiones().last().startsWith("\x1f\x8b"));
    EXPECT_EQ(QDir(ruta("Tbai/Lore/Facturas")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              valor("SELECT count(*) FROM LotesLroe").toInt());
}

TEST_F(EnvioTbai, TicketBaiWritesKeepAnIssuedInvoicesSealAndShowOutsideChanges) {
    const QString F = "Facturas de Venta";
    factura(2600001, {{{2, 50, 21, 0}}});
    factura(2600002, {{{1, 20, 21, 0}}});
    factura(2600003, {{{1, 30, 21, 0}}});
    Transaccion t(*bd);
    for (qint32 n : {2600001, 2600002, 2600003}) SelloHashDocumento(F, n, true);
    t.confirma();
    // Changed outside the program before any TicketBAI write.
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET Precio = 21 WHERE Numero = 2600002");

    ASSERT_EQ(emite_tbai(F, 2600001).estado, EstadoEnvioTbai::Aceptado);
    ASSERT_EQ(emite_tbai(F, 2600002).estado, EstadoEnvioTbai::Aceptado);
    agencia.modo("rechaza");
    ASSERT_EQ(emite_tbai(F, 2600003).estado, EstadoEnvioTbai::Rechazado);
    agencia.modo("acepta");
    EXPECT_EQ(SelloHashDocumento(F, 2600001, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento(F, 2600002, false), "Modificada");
    EXPECT_EQ(SelloHashDocumento(F, 2600003, false), "Emitida");
    ASSERT_EQ(anula_tbai(F, 2600001).estado, EstadoEnvioTbai::Aceptado);
    EXPECT_EQ(columna("Anulada", 2600001), "3");
    EXPECT_EQ(SelloHashDocumento(F, 2600001, false), "Emitida");
    // The identifier read back from the signed file is written the same way.
    EXPECT_FALSE(GuardarQrTbai(fichero(1), 2600001, F).isEmpty());
    EXPECT_EQ(SelloHashDocumento(F, 2600001, false), "Emitida");
    EXPECT_EQ(SelloHashDocumento(F, 2600002, false), "Modificada");

    // The whole RSA-2048 signature is kept, not its first 250 characters.
    QFile f(fichero(1));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sv = valor_firma_tbai(f.readAll());
    EXPECT_EQ(sv.size(), 344);
    EXPECT_EQ(columna("SignatureValue", 2600001), sv);
}

TEST_F(EnvioTbai, BizkaiaBatchStatesKeepTheSeal) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("lroe");
    factura(2600001, {{{1, 10, 21, 0}}});
    Transaccion t(*bd);
    SelloHashDocumento("Facturas de Venta", 2600001, true);
    t.confirma();
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::Aceptado);
    EXPECT_EQ(SelloHashDocumento("Facturas de Venta", 2600001, false), "Emitida");
}

TEST_F(EnvioTbai, HistoryWindowSendsCancelsAndNeverRegeneratesAnAcceptedInvoice) {
    factura(2600001, {{{1, 10, 21, 0}}});
    frmTbaiHistorico h;
    h.setTipoDocumento("Facturas de Venta");
    h.setNumeroTickets(2600001);
    h.enviar();
    EXPECT_EQ(msg.ultimo().texto, "Envio Realizado Correctamente.");
    const QAbstractItemModel* filas = h.lista()->model();
    ASSERT_EQ(filas->rowCount(), 1);
    EXPECT_EQ(filas->headerData(2, Qt::Horizontal).toString(), "Operación");
    h.regenerar();
    EXPECT_TRUE(msg.ultimo().texto.contains("No se puede regenerar")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(agencia.peticiones().size(), 1);
    msg.responde(Respuesta::Si);
    h.anular();
    EXPECT_EQ(msg.ultimo().texto, "Factura anulada: En TBAI");
    EXPECT_EQ(columna("Anulada", 2600001), "3");
    // Newest first.
    ASSERT_EQ(filas->rowCount(), 2);
    EXPECT_EQ(filas->index(0, 2).data().toString(), "Anulacion");
    EXPECT_EQ(filas->index(1, 2).data().toString(), "Alta");
    EXPECT_EQ(filas->index(0, 1).data().toString(), "Facturas de Venta");
}

// An invoice of late December queued over new year is filed in its own year, and the batch of
// each year carries only that year's invoices; the header sent beside it says the same year.
TEST_F(EnvioTbai, BizkaiaFilesEachBatchInTheYearOfItsInvoices) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("error400");
    factura(2600001, {{{1, 10, 21, 0}}});
    factura(2600002, {{{1, 20, 21, 0}}});
    factura(2700001, {{{1, 30, 21, 0}}});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Fecha = ? WHERE Numero = 2600002", {QDate(2026, 12, 30)});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Fecha = ? WHERE Numero = 2700001", {QDate(2027, 1, 2)});
    for (qint32 n : {2600001, 2600002}) EXPECT_EQ(emite_tbai("Facturas de Venta", n).estado, EstadoEnvioTbai::EnLote);
    reloj(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2700001).estado, EstadoEnvioTbai::EnLote);
    const int antes = agencia.peticiones().size();

    agencia.modo("lroe");
    EXPECT_EQ(GenerarLoteLroe(false), "Ejercicio 2026: Parcialmente correcto; Ejercicio 2027: Correcto");
    ASSERT_EQ(agencia.peticiones().size(), antes + 2);
    const struct {
        const char* ejercicio;
        QStringList fechas;
    } lotes[] = {{"2026", {"15-06-2026", "30-12-2026"}}, {"2027", {"02-01-2027"}}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lotes[i].ejercicio);
        const QString lote = guarda(ruta(QString("lote_%1.xml").arg(i)), descomprime_gzip(agencia.peticiones()[antes + i]));
        EXPECT_EQ(xpath(lote, "string(/*/Cabecera/Ejercicio)"), lotes[i].ejercicio);
        EXPECT_TRUE(agencia.cabeceras(antes + i + 1).contains(QString("\"ejer\":\"%1\"").arg(lotes[i].ejercicio)))
            << agencia.cabeceras(antes + i + 1).toStdString();
        const int registros = xpath(lote, "count(//FacturaEmitida)").toInt();
        ASSERT_EQ(registros, lotes[i].fechas.size());
        for (int r = 1; r <= registros; ++r) {
            const QString f = guarda(ruta(QString("lote_%1_%2.xml").arg(i).arg(r)),
                                     QByteArray::fromBase64(xpath(lote, QString("string((//FacturaEmitida)[%1]/TicketBai)")
                                                                            .arg(r)).toLatin1()));
            EXPECT_EQ(xpath(f, "string(//CabeceraFactura/FechaExpedicionFactura)"), lotes[i].fechas[r - 1]);
        }
    }
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai WHERE Estado = 'Pendiente'").toInt(), 0);
    EXPECT_EQ(columna("EstadoTbai", 2700001), "Aceptado");
    // Nothing left: the next pass sends no batch.
    EXPECT_EQ(GenerarLoteLroe(false), "");
    EXPECT_EQ(agencia.peticiones().size(), antes + 2);
}

// Bizkaia takes no cancellation from the program: it is refused before anything is written, the
// window says why without asking first, and one queued by an older version is closed with that
// reason instead of waiting for ever.
TEST_F(EnvioTbai, BizkaiaRefusesACancellationInsteadOfQueueingIt) {
    const QString F = "Facturas de Venta";
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("lroe");
    factura(2600001, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite_tbai(F, 2600001).estado, EstadoEnvioTbai::Aceptado);
    const int peticiones = agencia.peticiones().size();
    try {
        anula_tbai(F, 2600001);
        ADD_FAILURE() << "the cancellation was not refused";
    } catch (const ErrorTarnex& e) {
        EXPECT_TRUE(e.descripcion().contains("En Bizkaia la anulación no se puede enviar")) << e.descripcion().toStdString();
    }
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai WHERE Operacion = 'Anulacion'").toInt(), 0);
    EXPECT_FALSE(QFile::exists(ruta("Tbai/facturas/F26_1_anulacion_signed.xml")));

    frmTbaiHistorico h;
    h.setTipoDocumento(F);
    h.setNumeroTickets(2600001);
    msg.limpia();
    h.anular();
    ASSERT_EQ(msg.textos_mostrados().size(), 1);
    EXPECT_TRUE(msg.ultimo().texto.contains("emita una factura rectificativa")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Aceptado");
    EXPECT_NE(columna("Anulada", 2600001), "3");
    EXPECT_EQ(agencia.peticiones().size(), peticiones);

    // Queued by an older version, which cancelled the invoice here at once.
    bd->Execute("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, Mensaje, Fecha, Estado, Intentos) "
                "VALUES (?, 2600001, 'Anulacion', '', '<x/>', ?, 'Pendiente', 0)",
                {F, QDateTime(QDate(2026, 6, 15), QTime(11, 0))});
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET Anulada = '3' WHERE Numero = 2600001");
    GenerarLoteLroe(false);
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Operacion = 'Anulacion'").toString(), "Rechazado");
    EXPECT_TRUE(valor("SELECT Respuesta FROM ColaTbai WHERE Operacion = 'Anulacion'").toString().contains("Bizkaia"));
    EXPECT_EQ(columna("Anulada", 2600001), "0") << "the agency holds it alive: it counts here again";
}

// An invoice whose totals the engine cannot compute is not signed, chained or queued: the user
// reads why and the next issue finds the chain as it was.
TEST_F(EnvioTbai, AnInvoiceWithoutTotalsLeavesNothingBehind) {
    factura(2600001, {{{1, 10, 21, 0}}});
    bd->Execute("UPDATE [Lineas Facturas de Venta] SET Cantidad = 'uno' WHERE Numero = 2600001");
    EXPECT_FALSE(EnviarFacturaTbai("Facturas de Venta", 2600001));
    EXPECT_TRUE(msg.ultimo().texto.contains("No coinciden los tipos")) << msg.ultimo().texto.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 0);
    EXPECT_EQ(columna("QrLabel", 2600001), "");
    EXPECT_EQ(valor("SELECT count(*) FROM cadena WHERE COALESCE(NumFacturaAnterior, '') <> ''").toInt(), 0);
    EXPECT_FALSE(QFile::exists(fichero(1)));
    EXPECT_TRUE(agencia.peticiones().isEmpty());
}

// The new year's company made while a message waits for the agency: the message goes once, from
// the company that holds its invoice, and the next invoices of both files make one chain of the
// issuer, whichever file issues first.
TEST_F(EnvioTbai, TheNewYearsCompanyKeepsNoQueuedMessageAndBothFilesContinueOneChain) {
    // The copy's purges and carry-overs are the documents', as the program installs them.
    struct Vuelta {
        std::function<void()> servicios = recuerda_servicios();
        ~Vuelta() {
            servicios();
            borra_registro_ventanas();
        }
    } vuelta;
    registra_documentos();
    // The template company has no bank file on its way.
    servicio_ficheros_banco_copia.instala([](BaseDatos&) { return 0; });
    servicio_puesto_fichero_banco.instala([](const QString&) { return std::optional<QString>(); });
    agencia.modo("error500");
    factura(2600001, {{{1, 10, 21, 0}}});
    ASSERT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::EnCola);
    const int intentos = agencia.peticiones().size();
    agencia.modo("acepta");
    // The form comes filled with the open company's data: the issuer stays.
    ASSERT_TRUE(crea_copia_empresa({{0, "7"}, {1, "Nueva"}, {2, "EMPRESA DE PRUEBAS SL"}, {13, "B00000034"}, {28, "2027"}}, false)) << msg.textos_mostrados().join("\n").toStdString();
    const auto firma = [&](qint32 numero) {
        return valor("SELECT SignatureValue FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toString();
    };
    const auto abre = [&](const QString& fichero) {
        pase_envio::espera("TicketBAI", "Enviando a TicketBAI ...");
        estado().BaseDatosEmpresa.reset();
        bd.reset();
        estado().FicheroEmpresa = fichero;
        bd = BaseDatos::abre(fichero);
        estado().BaseDatosEmpresa = bd;
    };

    abre("07.MDB");
    // The certificate's password is kept per user and file: given again for the new one.
    GuardarConfiguracion("firma", "FicheroPass", "secreto");
    EXPECT_EQ(valor("SELECT count(*) FROM ColaTbai").toInt(), 0);
    EXPECT_EQ(procesa_cola_tbai().enviados, 0);
    factura(2700001, {{{1, 20, 21, 0}}});
    // The new company numbers a series of its own: «F26-1» is the old company's invoice.
    bd->Execute("UPDATE [Cabecera Facturas de Venta] SET SerieE = 'F27' WHERE Numero = 2700001");
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2700001).estado, EstadoEnvioTbai::Aceptado);
    const QString nueva = firma(2700001);

    abre("01.MDB");
    factura(2600002, {{{1, 30, 21, 0}}});
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600002).estado, EstadoEnvioTbai::Aceptado);
    const QString primera = firma(2600001), segunda = firma(2600002);

    // Each message once, each naming the one issued before it.
    const QRegularExpression anterior("<SignatureValueFirmaFacturaAnterior>([^<]*)</SignatureValueFirmaFacturaAnterior>");
    QMap<QString, QStringList> sigue;   // a message's signature -> the previous signatures it names
    for (const QByteArray& p : agencia.peticiones().mid(intentos))
        sigue[valor_firma_tbai(p)] << anterior.match(QString::fromUtf8(p)).captured(1);
    ASSERT_EQ(sigue.size(), 3) << sigue.keys().join(" ").toStdString();
    EXPECT_EQ(sigue.value(primera), QStringList({""}));
    EXPECT_EQ(sigue.value(nueva), QStringList({primera.left(100)}));
    EXPECT_EQ(sigue.value(segunda), QStringList({nueva.left(100)}));
}


// The send is a run off the interface thread, each wait bounded by its step: an agency that
// answers late within the bound is waited for; one that keeps the message and answers later
// than the bound, drops the connection or answers with a server error may have taken it. Then
// the invoice is never told as not sent, and it stays queued with the same message, which the
// next pass sends again.
TEST_F(EnvioTbai, ALateOrLostAnswerOfTheAgencyIsToldAsAnInvoiceThatMayHaveGone) {
    struct Caso {
        const char* modo;
        const char* espera;   // "TiempoEspera"
        QString motivo;       // empty: accepted
    };
    const Caso casos[] = {
        {"retenida", "30", ""},
        {"espera", "1", "Tiempo de espera agotado: el servidor no ha contestado en 1 segundo"},
        {"corta", "30", "Se ha cortado la conexión con el servidor antes de que contestara"},
        // A server or proxy error once the agency had the whole message: it may have logged it.
        {"error500", "30", "El servidor respondió con el error HTTP 500"},
        {"error503", "30", "El servidor respondió con el error HTTP 503"},
        {"error504", "30", "El servidor respondió con el error HTTP 504"},
    };
    qint32 numero = 2600001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        factura(numero, {{{1, 10, 21, 0}}});
        agencia.modo(c.modo);
        GuardarConfiguracion("tBai", "TiempoEspera", c.espera);
        msg.limpia();
        const int antes = agencia.peticiones().size();
        // The late answer: the agency holds it until the interface, still turning, has seen the
        // message arrive.
        bool suelta = false;
        SondaRespuesta tic([&] {
            if (!suelta && QByteArray(c.modo) == "retenida" && agencia.peticiones().size() > antes) {
                suelta = true;
                agencia.suelta();
            }
        });
        const RespuestaInterfaz r = mide_respuesta([&] { EnviarFacturaTbai("Facturas de Venta", numero); });
        EXPECT_TRUE(interfaz_viva(r));
        ASSERT_EQ(agencia.peticiones().size(), antes + 1);
        if (c.motivo.isEmpty()) {
            EXPECT_EQ(msg.textos_mostrados(), QStringList{"Envio Realizado Correctamente."});
            EXPECT_EQ(columna("EstadoTbai", numero), "Aceptado");
        } else {
            EXPECT_EQ(msg.textos_mostrados(), QStringList{texto_quiza_enviado_tbai(c.motivo)});
            EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
            EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = ?", {numero}).toString(), "Pendiente");
            EXPECT_EQ(columna("EstadoTbai", numero), "Pendiente");
            EXPECT_EQ(valor("SELECT Estado FROM Historico_tbai WHERE Numero = ? ORDER BY ID DESC LIMIT 1", {numero})
                          .toString(),
                      "Sin respuesta");
            // A later try that does not reach the agency does not make it one that did not go.
            apunta_tbai_a("https://127.0.0.1:1/alta");
            const ResultadoTbai otra = emite_tbai("Facturas de Venta", numero);
            EXPECT_TRUE(otra.quiza_enviado);
            EXPECT_EQ(otra.motivo, "un envío anterior quedó sin respuesta de Hacienda (el último: No se puede conectar "
                                   "con el servidor)");
            apunta_a(agencia);
            // Nor is a new, different message made for it while the agency may hold the first.
            const QString firma = columna("SignatureValue", numero);
            EXPECT_THROW(regenera_tbai("Facturas de Venta", numero), ErrorTarnex);
            frmTbaiHistorico h;
            h.setTipoDocumento("Facturas de Venta");
            h.setNumeroTickets(numero);
            h.regenerar();
            EXPECT_TRUE(msg.ultimo().texto.startsWith("No se puede regenerar: un envío de este documento quedó sin "
                                                      "respuesta de Hacienda"))
                << msg.ultimo().texto.toStdString();
            EXPECT_EQ(msg.ultimo().icono, Icono::Exclamacion);
            EXPECT_EQ(columna("SignatureValue", numero), firma);
            // The next pass sends that same message, and the agency's answer settles it.
            agencia.modo("acepta");
            EXPECT_EQ(procesa_cola_tbai().enviados, 1);
            const QList<QByteArray> p = agencia.peticiones();
            ASSERT_EQ(p.size(), antes + 2);
            EXPECT_EQ(p.last(), p[antes]);
            EXPECT_EQ(columna("EstadoTbai", numero), "Aceptado");
        }
        ++numero;
    }
}

// «Cancelar» ends the wait for an agency that holds the message at once: pressed before the
// message went, nothing goes and the invoice waits in its queue; pressed once the agency holds
// it, the invoice may have gone and is told so.
TEST_F(EnvioTbai, CancelarEndsAStalledSendAndSaysWhetherTheAgencyHadTheInvoice) {
    factura(2600001, {{{1, 10, 21, 0}}});
    factura(2600002, {{{1, 20, 21, 0}}});
    agencia.modo("retenida");
    GuardarConfiguracion("tBai", "TiempoEspera", "300");
    GuardarConfiguracion("tBai", "TiempoConexion", "300");
    // Before the message goes: an address that takes the connection and never answers its
    // handshake, so that however busy the machine the press comes before anything went; pressed
    // once the pass's worker is connecting, with the message taken from the queue.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    apunta_tbai_a(QStringLiteral("https://127.0.0.1:%1/alta").arg(mudo.serverPort()));
    EXPECT_TRUE(cancela_cuando([&] { EnviarFacturaTbai("Facturas de Venta", 2600001); }, cancelar_del_panel,
                               [&] { return mudo.hasPendingConnections(); }, [&] { mudo.close(); }));
    apunta_a(agencia);
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{"La factura queda pendiente de envío a TicketBAI: Envío cancelado antes de que saliera el mensaje"});
    EXPECT_TRUE(agencia.peticiones().isEmpty());
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600001").toString(), "Pendiente");

    // Sent again, the agency holds it when «Cancelar» is pressed.
    msg.limpia();
    EXPECT_TRUE(cancela_cuando([&] { EnviarFacturaTbai("Facturas de Venta", 2600001); }, cancelar_del_panel,
                               [&] { return agencia.peticiones().size() == 1; }, [&] { agencia.suelta(); }));
    EXPECT_EQ(msg.textos_mostrados(),
              QStringList{texto_quiza_enviado_tbai("Envío cancelado cuando el mensaje ya había salido")});
    EXPECT_EQ(valor("SELECT Estado FROM ColaTbai WHERE Numero = 2600001").toString(), "Pendiente");
    agencia.suelta();
    // Nothing went after the stop; the next pass sends the same message.
    ASSERT_EQ(agencia.peticiones().size(), 1);
    agencia.modo("acepta");
    EXPECT_EQ(procesa_cola_tbai().enviados, 1);
    ASSERT_EQ(agencia.peticiones().size(), 2);
    EXPECT_EQ(agencia.peticiones()[1], agencia.peticiones()[0]);
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Aceptado");
}

// An invoice queued behind one whose answer was lost is not told the other's fate.
TEST_F(EnvioTbai, AnInvoiceBehindOneThatMayHaveGoneIsToldItDidNotGo) {
    factura(2600001, {{{1, 10, 21, 0}}});
    factura(2600002, {{{1, 20, 21, 0}}});
    agencia.modo("error500");
    ASSERT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::EnCola);
    agencia.modo("corta");
    const ResultadoTbai r = emite_tbai("Facturas de Venta", 2600002);
    EXPECT_EQ(r.estado, EstadoEnvioTbai::EnCola);
    EXPECT_FALSE(r.quiza_enviado);
    EXPECT_EQ(r.motivo.toStdString(),
              "no ha salido: va detrás de otra factura de la cola que puede haberse enviado sin respuesta de Hacienda "
              "(Se ha cortado la conexión con el servidor antes de que contestara)");
}

// A Bizkaia batch the agency took without an answer may have been filed: told so, never as not
// delivered.
TEST_F(EnvioTbai, ABizkaiaBatchWithoutAnAnswerIsToldItMayHaveBeenFiled) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("error400");
    factura(2600001, {{{1, 10, 21, 0}}});
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::EnLote);
    EXPECT_EQ(valor("SELECT Estado FROM LotesLroe ORDER BY ID DESC LIMIT 1").toString(), "No entregado");
    agencia.modo("corta");
    EXPECT_EQ(GenerarLoteLroe(false),
              "El lote LROE puede haberse presentado: Se ha cortado la conexión con el servidor antes de que "
              "contestara.\nHacienda puede tenerlo ya: compruebe en su sede electrónica si lo ha recibido antes de "
              "presentar otro lote.");
    EXPECT_EQ(valor("SELECT Estado FROM LotesLroe ORDER BY ID DESC LIMIT 1").toString(), "Sin respuesta");
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Pendiente");

    // The next invoice's batch leaves it out: declared again, the agency would answer that it is a
    // duplicate and the invoice would read as rejected.
    agencia.modo("lroe");
    const int antes = agencia.peticiones().size();
    factura(2600002, {{{1, 20, 21, 0}}});
    emite_tbai("Facturas de Venta", 2600002);
    ASSERT_EQ(agencia.peticiones().size(), antes + 1);
    EXPECT_EQ(QString::fromUtf8(descomprime_gzip(agencia.peticiones().last())).count("<TicketBai>"), 1);
    EXPECT_EQ(columna("EstadoTbai", 2600002), "Aceptado");
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Pendiente");
    EXPECT_EQ(registros_lote_sin_respuesta(false), 1);

    // The batches window asks before presenting it again; a no sends nothing of it.
    frmtbaiLore w;
    auto* enviar = w.findChild<QPushButton*>("cmdEnviar");
    ASSERT_TRUE(enviar);
    msg.limpia();
    msg.responde(Respuesta::No);
    enviar->click();
    ASSERT_EQ(msg.registro().size(), 2u);
    EXPECT_EQ(msg.registro()[0].botones, Botones::SiNo);
    EXPECT_EQ(msg.registro()[0].texto.toStdString(),
              "1 registro de un lote LROE que quedó sin respuesta de Hacienda no se ha vuelto a presentar: Hacienda "
              "puede tenerlo ya.\n¿Ha comprobado en su sede electrónica que no lo recibió y desea presentarlo de "
              "nuevo en este lote?");
    EXPECT_EQ(msg.ultimo().texto, "No hay otros registros pendientes de envío");
    EXPECT_EQ(agencia.peticiones().size(), antes + 1);
    // Once the user has checked, it goes.
    msg.limpia();
    msg.responde(Respuesta::Si);
    enviar->click();
    ASSERT_EQ(agencia.peticiones().size(), antes + 2);
    EXPECT_EQ(msg.ultimo().texto, "Correcto");
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Aceptado");
    EXPECT_EQ(registros_lote_sin_respuesta(false), 0);
}

// A batch the agency takes with an answer that says nothing of it may be filed too; and an invoice
// held in such a batch is not signed again, which would file it anew with the next batch.
TEST_F(EnvioTbai, ABizkaiaBatchAnsweredWithNothingMayBeFiledAndItsInvoicesStayAsTheyAre) {
    GuardarConfiguracion("tBai", "foral", "1");
    agencia.modo("lroe_mudo");
    factura(2600001, {{{1, 10, 21, 0}}});
    EXPECT_EQ(emite_tbai("Facturas de Venta", 2600001).estado, EstadoEnvioTbai::EnLote);
    EXPECT_EQ(valor("SELECT Estado FROM LotesLroe ORDER BY ID DESC LIMIT 1").toString(), "Sin respuesta");
    EXPECT_EQ(columna("EstadoTbai", 2600001), "Pendiente");
    EXPECT_EQ(registros_lote_sin_respuesta(false), 1);

    const QString firma = columna("SignatureValue", 2600001);
    try {
        regenera_tbai("Facturas de Venta", 2600001);
        ADD_FAILURE() << "signed again";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), ErrorTbaiQuizaEnviado) << e.what();
    }
    EXPECT_EQ(columna("SignatureValue", 2600001), firma);
    EXPECT_EQ(registros_lote_sin_respuesta(false), 1);
}

// The history window's plain send of a signed file waits the same way: a stop once the agency
// holds the message is logged and told as a send that may have gone.
TEST_F(EnvioTbai, ThePlainSendOfASignedFileIsARunThatCancelarEnds) {
    factura(2600001, {{{1, 10, 21, 0}}});
    ASSERT_TRUE(encola_tbai("Facturas de Venta", 2600001));
    agencia.modo("retenida");
    GuardarConfiguracion("tBai", "TiempoEspera", "300");
    const auto envia = [&] {
        return EnviarTbai(certificados().cliente_p12, "secreto", fichero(1), agencia.url("alta"), 2600001, false);
    };
    const auto ultimo_estado = [&] {
        return valor("SELECT Estado FROM Historico_tbai WHERE Numero = 2600001 ORDER BY ID DESC LIMIT 1").toString();
    };
    QString respuesta;
    EXPECT_TRUE(cancela_cuando([&] { respuesta = envia(); }, cancelar_del_panel,
                               [&] { return agencia.peticiones().size() == 1; }, [&] { agencia.suelta(); }));
    EXPECT_EQ(respuesta, texto_quiza_enviado_tbai("Envío cancelado cuando el mensaje ya había salido"));
    EXPECT_EQ(ultimo_estado(), "Sin respuesta");
    agencia.suelta();
    agencia.modo("acepta");
    EXPECT_TRUE(envia().contains("<Estado>00</Estado>"));
    EXPECT_EQ(ultimo_estado(), "Aceptado");
}
