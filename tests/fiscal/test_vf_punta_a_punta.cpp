// An invoice issued in a common-territory company, from its issue to the AEAT: the record the issue
// writes is what the sender declares, the test AEAT (which validates every request and recomputes
// every fingerprint and the chain from what it holds) takes it, and a refused record is mended by
// the records' own writer with a new record at the chain's head; an invoice issued by mistake is
// cancelled. Nothing here is a record made by the tests.

#include "PruebaVerifactu.h"
#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/RegistroDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "documents/servicio/ServicioDocumentos.h"
#include "core/text/MensajesEstandar.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/QrVerifactu.h"
#include "fiscal/verifactu/RegistroVerifactu.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QTreeView>

using namespace tarnex;
using namespace tarnex::pruebas;

namespace {

class VerifactuPuntaAPunta : public PruebaEmpresaVerifactu {
protected:
    void SetUp() override {
        PruebaEmpresaVerifactu::SetUp();
        // The records are made at the real time, which the AEAT compares with its own.
        reloj(QDateTime());
        // The program's own maker of corrections, where the sending tests install one of theirs.
        emite_como_el_programa();
    }
    void TearDown() override {
        borra_registro_ventanas();
        PruebaEmpresaVerifactu::TearDown();
    }
    // Invoice `numero` of one line (100,00 at 21 %), saved and then issued into F26: its record's ID.
    qint64 emite(qint32 numero, qint32 moneda = 2) {
        factura(numero, {{1, 100, 21, 0}});
        bd->Execute("UPDATE [Cabecera Facturas de Venta] SET SerieE = NULL, NumeroE = NULL, Emitida = 0, Moneda = ? "
                    "WHERE Numero = ?",
                    {moneda, numero});
        SelloHashDocumento("Facturas de Venta", numero, true);
        const ResultadoDocumento r =
            ServicioDocumentos::emite(*bd, ServicioDocumentos::clase("Facturas de Venta"), numero, "F26");
        EXPECT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
        return ultimo(numero);
    }
    qint64 ultimo(qint32 numero) {
        return valor("SELECT MAX(ID) FROM [Registros VeriFactu] WHERE Numero = ?", {numero}).toLongLong();
    }
    QString cabecera(qint32 numero, const QString& campo) {
        return valor("SELECT [" + campo + "] FROM [Cabecera Facturas de Venta] WHERE Numero = ?", {numero}).toString();
    }
};

TEST_F(VerifactuPuntaAPunta, AnIssuedInvoiceIsDeclaredOnceAndARefusalIsMendedAtTheHeadOfTheChain) {
    const qint64 primero = emite(2600001);
    ASSERT_GT(primero, 0);
    EXPECT_EQ(columna(primero, "Estado"), "Pendiente");
    const QString num_serie = columna(primero, "NumSerieFactura");
    // The paper's QR names what the record declares.
    EXPECT_EQ(cabecera(2600001, "QrVerifactu"),
              url_qr_verifactu(columna(primero, "IDEmisorFactura"), num_serie, columna(primero, "FechaExpedicionFactura"),
                               columna(primero, "ImporteTotal"), true));
    EXPECT_EQ(columna(primero, "ImporteTotal"), "121.00");

    ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(r.enviados, 1);
    EXPECT_EQ(columna(primero, "Estado"), "Correcto")
        << columna(primero, "Codigo").toStdString() << " " << columna(primero, "Descripcion").toStdString();
    EXPECT_EQ(cabecera(2600001, "EstadoVerifactu"), "Correcto");
    // Sent again, nothing goes: the invoice is declared once.
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.veces(num_serie), 1);

    // The next invoice is refused by the AEAT, and holds nothing back.
    const qint64 segundo = emite(2600002);
    const QString otra = columna(segundo, "NumSerieFactura");
    aeat.pon("rechazar", otra);
    r = envia_cola_verifactu(true);
    EXPECT_EQ(r.incorrectos, 1);
    EXPECT_EQ(columna(segundo, "Estado"), "Incorrecto");
    const qint64 tercero = emite(2600003);
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(tercero, "Estado"), "Correcto");

    // Its correction is a new alta of the same invoice at the head: Subsanacion S, RechazoPrevio X,
    // chained after the last record made.
    aeat.pon("rechazar", "");
    const qint64 correccion = corrige_registro_verifactu(segundo);
    EXPECT_EQ(columna(correccion, "NumSerieFactura"), otra);
    EXPECT_EQ(columna(correccion, "Subsanacion"), "S");
    EXPECT_EQ(columna(correccion, "RechazoPrevio"), "X");
    EXPECT_EQ(columna(correccion, "HuellaAnterior"), columna(tercero, "Huella"));
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(correccion, "Estado"), "Correcto");
    EXPECT_EQ(columna(segundo, "Estado"), "Incorrecto");  // never rewritten

    // The first invoice, issued by mistake, is cancelled: a record of its own, declared.
    anula_verifactu("Facturas de Venta", 2600001);
    const qint64 anulacion = ultimo(2600001);
    EXPECT_EQ(columna(anulacion, "Operacion"), "Anulacion");
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(anulacion, "Estado"), "Correcto");
    EXPECT_EQ(aeat.veces(num_serie, "Anulacion"), 1);
    EXPECT_THROW(anula_verifactu("Facturas de Venta", 2600001), ErrorTarnex);

    // What the AEAT checked of every request: schemas, fingerprints, the chain, the times.
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// An invoice issued by mistake, in euros and in pesetas, cancelled: from the cancellation record's
// own transaction the invoice reads cancelled (the mark its window, the books, the bank files and
// the paper read) and its pending receipt is gone, so no bank file debits it; the AEAT takes the
// cancellation, and the invoice's header no longer reads as a live invoice.
TEST_F(VerifactuPuntaAPunta, ACancelledInvoiceReadsCancelledAndOwesNothing) {
    qint32 numero = 2600200;
    estado().RelacionMonedas = 166.386;
    for (const qint32 moneda : {2, 1}) {
        SCOPED_TRACE(moneda);
        ++numero;
        const qint64 alta = emite(numero, moneda);
        const QString num_serie = columna(alta, "NumSerieFactura");
        EscrituraSellada("Recibos de Clientes", numero - 2600000, [&] {
            bd->Execute("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Factura, Importe, Estado, Moneda, Vencimiento) "
                        "VALUES (?, 1, ?, 121, 'Pendiente', ?, ?)",
                        {numero - 2600000, numero, moneda, QDate(2026, 7, 15)});
        });
        envia_cola_verifactu(true);
        ASSERT_EQ(columna(alta, "Estado"), "Correcto");
        const QString texto = anula_verifactu("Facturas de Venta", numero);
        EXPECT_TRUE(texto.contains("se han quitado")) << texto.toStdString();
        EXPECT_EQ(cabecera(numero, "Anulada"), "4");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM [Recibos de Clientes] WHERE Factura = ?", {numero}).toInt(), 0);
        EXPECT_EQ(SelloHashDocumento("Facturas de Venta", numero, false), "Emitida");
        envia_cola_verifactu(true);
        EXPECT_EQ(columna(ultimo(numero), "Operacion"), "Anulacion");
        EXPECT_EQ(columna(ultimo(numero), "Estado"), "Correcto");
        EXPECT_EQ(aeat.veces(num_serie, "Anulacion"), 1);
        EXPECT_EQ(cabecera(numero, "EstadoVerifactu"), "Anulada");
    }
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// Rectifying invoices by their causes, by differences and by substitution, issued through the
// document service and declared: the test AEAT holds each as its kind (TipoRectificativa only on
// them, ImporteRectificacion only and always with «S», their recipient) and finds nothing wrong.
TEST_F(VerifactuPuntaAPunta, RectifyingInvoicesOfEachCauseAndKindAreDeclaredAndAccepted) {
    const qint64 original = emite(2600001);
    const QString rectificada = columna(original, "NumSerieFactura");
    const ClaseDocumento& clase = ServicioDocumentos::clase("Facturas Rectificativas de Venta");
    struct Caso {
        const char* causa;
        const char* como;
    };
    const Caso casos[] = {{"R1", "I"}, {"R2", "S"}, {"R3", "I"}, {"R4", "S"}};
    qint32 n = 2600010;
    QList<qint64> ids;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.causa);
        ++n;
        factura(n, {{1, 20, 21, 0}}, 1, "Facturas Rectificativas de Venta", 2600001);
        bd->Execute("UPDATE [Cabecera Facturas Rectificativas de Venta] SET SerieE = NULL, NumeroE = NULL, Emitida = 0 "
                    "WHERE Numero = ?",
                    {n});
        std::optional<Documento> d = ServicioDocumentos::carga(*bd, clase, n);
        ASSERT_TRUE(d.has_value());
        d->causa_rectificacion = c.causa;
        d->tipo_rectificacion = c.como;
        ASSERT_TRUE(ServicioDocumentos::guarda(*bd, *d, false, true).ok());
        const ResultadoDocumento r = ServicioDocumentos::emite(*bd, clase, n, "F26");
        ASSERT_EQ(r.estado, ResultadoDocumento::Estado::Hecho) << r.texto.toStdString();
        ids << valor("SELECT MAX(ID) FROM [Registros VeriFactu] WHERE TipoDocumento = 'Facturas Rectificativas de Venta' "
                     "AND Numero = ?",
                     {n})
                   .toLongLong();
        EXPECT_EQ(columna(ids.last(), "TipoFactura"), c.causa);
    }
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(r.enviados, 5);
    for (qint64 id : ids) {
        EXPECT_EQ(columna(id, "Estado"), "Correcto")
            << columna(id, "Codigo").toStdString() << " " << columna(id, "Descripcion").toStdString();
        EXPECT_TRUE(columna(id, "Xml").contains("<sum1:NumSerieFactura>" + rectificada + "</sum1:NumSerieFactura>"));
    }
    // By substitution after the first credit: 80,00 + 16,80 rectified (what that credit left of
    // 100,00 + 21,00), the invoice left at 80,00 + 16,80; the second after the third record's
    // credit: 60,00 + 12,60 rectified, the invoice left at 80,00 + 16,80 again.
    for (const qint64 id : {ids[1], ids[3]}) EXPECT_EQ(columna(id, "ImporteTotal"), "96.80");
    EXPECT_TRUE(columna(ids[1], "Xml").contains("<sum1:BaseRectificada>80.00</sum1:BaseRectificada>"
                                                "<sum1:CuotaRectificada>16.80</sum1:CuotaRectificada>"));
    EXPECT_TRUE(columna(ids[3], "Xml").contains("<sum1:BaseRectificada>60.00</sum1:BaseRectificada>"
                                                "<sum1:CuotaRectificada>12.60</sum1:CuotaRectificada>"));
    EXPECT_EQ(columna(ids[0], "ImporteTotal"), "-24.20");
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// An outage while invoices are issued: the AEAT down (the connection refused), or answering 503
// (the request may have gone, so it is asked first). The program's clock goes on past the AEAT's
// 240 s; when the AEAT is back, the delayed records go by themselves marked Incidencia, the fresh
// one after them without it, each declared once and none accepted with errors (2004). The records
// window tells what became of them.
TEST_F(VerifactuPuntaAPunta, RecordsDelayedByAnOutageGoByThemselvesMarkedIncidenciaAndFreshOnesWithout) {
    const QString caida = QStringLiteral("https://127.0.0.1:1/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");
    qint32 numero = 2600100;
    const QDateTime inicio = QDateTime::currentDateTime();
    qint64 pasado = 0;
    // The program's clock and the AEAT's, moved on together.
    const auto pasan = [&](qint64 segundos) {
        pasado += segundos;
        reloj(inicio.addSecs(pasado));
        aeat.pon("adelanto", QString::number(pasado));
    };
    for (const QString& modo : {QStringLiteral("apagada"), QStringLiteral("error503")}) {
        SCOPED_TRACE(modo.toStdString());
        const int antes = aeat.recibidos().size();
        // The AEAT fails: one invoice's send fails, the next is issued with the program then closed.
        pasan(60);
        if (modo == QLatin1String("apagada")) SaveSetting("VeriFactu", "UrlPruebas", caida);
        else aeat.modo("error503");
        const qint64 a = emite(++numero);
        ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_FALSE(r.motivo.isEmpty());
        const qint64 b = emite(++numero);
        for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Incidencia"), "false");   // on time when they failed
        const QString generado_a = columna(a, "FechaHoraHusoGenRegistro"), xml_a = columna(a, "Xml");

        // Ten minutes later, the program runs again.
        pasan(600);
        if (modo == QLatin1String("apagada")) {
            // The AEAT still down: the delayed records are taken as such, and wait so.
            r = envia_cola_verifactu(true);
            EXPECT_TRUE(r.motivo.contains("No se puede conectar")) << r.motivo.toStdString();
            for (qint64 id : {a, b}) {
                EXPECT_EQ(columna(id, "Estado"), "Pendiente");
                EXPECT_EQ(columna(id, "Incidencia"), "true");
            }
            frmVerifactuHistorico w;
            w.lista()->setCurrentIndex(w.lista()->model()->index(0, 0));   // newest first: b
            ASSERT_EQ(w.elegido(), b);
            const QString detalle = w.findChild<QLabel*>("lblDetalle")->text();
            EXPECT_TRUE(detalle.contains("retrasado por una incidencia: irá a la AEAT marcado con incidencia"))
                << detalle.toStdString();
            EXPECT_FALSE(detalle.contains("enviado con incidencia")) << detalle.toStdString();
        }
        SaveSetting("VeriFactu", "UrlPruebas", aeat.url());
        aeat.modo("acepta");
        const qint64 c = emite(++numero);
        r = envia_cola_verifactu(true);
        for (qint64 id : {a, b, c})
            EXPECT_EQ(columna(id, "Estado"), "Correcto")
                << columna(id, "Codigo").toStdString() << " " << columna(id, "Descripcion").toStdString();
        // What the AEAT took, in order, with each request's Incidencia: the delayed ones by
        // themselves, then the fresh one; each once.
        const QStringList llegados = aeat.recibidos().mid(antes);
        EXPECT_EQ(llegados, QStringList({columna(a, "NumSerieFactura") + "|Alta|" + columna(a, "Huella") + "|Correcto|S",
                                         columna(b, "NumSerieFactura") + "|Alta|" + columna(b, "Huella") + "|Correcto|S",
                                         columna(c, "NumSerieFactura") + "|Alta|" + columna(c, "Huella") + "|Correcto|N"}));
        EXPECT_EQ(columna(c, "Incidencia"), "false");
        // The delayed record went as it was made.
        EXPECT_EQ(columna(a, "FechaHoraHusoGenRegistro"), generado_a);
        EXPECT_EQ(columna(a, "Xml"), xml_a);

        frmVerifactuHistorico w;
        const auto detalle = [&](qint64 id) {
            for (int f = 0; f < w.lista()->model()->rowCount(); ++f) {
                w.lista()->setCurrentIndex(w.lista()->model()->index(f, 0));
                if (w.elegido() == id) return w.findChild<QLabel*>("lblDetalle")->text();
            }
            return QString();
        };
        EXPECT_TRUE(detalle(a).contains("enviado con incidencia")) << detalle(a).toStdString();
        EXPECT_TRUE(detalle(a).contains(generado_a)) << detalle(a).toStdString();
        EXPECT_FALSE(detalle(c).contains("incidencia")) << detalle(c).toStdString();
        if (const QByteArray destino = qgetenv("TARNEX_CAPTURA"); !destino.isEmpty()) {
            detalle(a);
            w.resize(1300, 520);
            w.show();
            QApplication::processEvents();
            w.grab().save(QString::fromLocal8Bit(destino) + modo + QStringLiteral(".png"));
        }
    }
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

}  // namespace

// The cancellation of an invoice whose alta the AEAT refused names no record the AEAT holds
// (SinRegistroPrevio), and the AEAT takes it.
TEST_F(VerifactuPuntaAPunta, TheCancellationOfARefusedAltaGoesWithoutAPreviousRecordAndIsTaken) {
    const qint64 alta = emite(2600001);
    aeat.pon("rechazar", columna(alta, "NumSerieFactura"));
    envia_cola_verifactu(true);
    ASSERT_EQ(columna(alta, "Estado"), "Incorrecto");
    aeat.pon("rechazar", "");
    anula_verifactu("Facturas de Venta", 2600001);
    const qint64 anulacion = ultimo(2600001);
    ASSERT_NE(anulacion, alta);
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(anulacion, "Estado"), "Correcto")
        << columna(anulacion, "Codigo").toStdString() << " " << columna(anulacion, "Descripcion").toStdString();
    EXPECT_EQ(aeat.veces(columna(alta, "NumSerieFactura"), "Anulacion"), 1);
}

// A cancellation goes as the AEAT's table asks, validated against its schema by the test AEAT: of
// an alta the AEAT holds, plainly; of one the program never sent (it did not hold as the program
// made it, so it stayed out), with SinRegistroPrevio, and the AEAT takes it rather than answer 3002.
TEST_F(VerifactuPuntaAPunta, ACancellationSaysWhetherTheAeatHoldsItsAlta) {
    const struct {
        const char* nombre;
        qint32 numero;
        bool enviada;
    } casos[] = {{"alta tomada", 2600001, true}, {"alta nunca enviada", 2600002, false}};
    // The record left out leaves a gap in the chain the AEAT receives.
    aeat.admite(QStringLiteral("cadena de "));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint64 alta = emite(c.numero);
        if (!c.enviada)
            bd->Execute("UPDATE [Registros VeriFactu] SET Xml = Xml || ' ' WHERE ID = ?", {alta});
        envia_cola_verifactu(true);
        ASSERT_EQ(columna(alta, "Estado"), c.enviada ? "Correcto" : "Invalido") << columna(alta, "Descripcion").toStdString();
        anula_verifactu("Facturas de Venta", c.numero);
        const qint64 anulacion = ultimo(c.numero);
        ASSERT_NE(anulacion, alta);
        const int antes = aeat.peticiones();
        envia_cola_verifactu(true);
        ASSERT_EQ(aeat.peticiones(), antes + 1);
        EXPECT_EQ(QString::fromUtf8(aeat.peticion(antes + 1)).contains("SinRegistroPrevio>S<"), !c.enviada);
        EXPECT_EQ(columna(anulacion, "Estado"), "Correcto")
            << columna(anulacion, "Codigo").toStdString() << " " << columna(anulacion, "Descripcion").toStdString();
        EXPECT_EQ(aeat.veces(columna(alta, "NumSerieFactura"), "Anulacion"), 1);
        EXPECT_EQ(cabecera(c.numero, "Anulada"), "4");
    }
    EXPECT_EQ(aeat.problemas_no_admitidos().toStdString(), "");
}

// A credited invoice is not cancelled at the AEAT: no record is made, nothing changes, and the
// user is told why.
TEST_F(VerifactuPuntaAPunta, ACreditedInvoiceMakesNoCancellation) {
    (void)emite(2600001);
    const ResultadoDocumento r = ServicioDocumentos::convierte(*bd, ServicioDocumentos::clase("Facturas de Venta"), 2600001,
                                                              ServicioDocumentos::clase("Facturas Rectificativas de Venta"));
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    const qint64 registros = valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toLongLong();
    try {
        anula_verifactu("Facturas de Venta", 2600001);
        ADD_FAILURE() << "a credited invoice was cancelled";
    } catch (const ErrorTarnex& e) {
        EXPECT_EQ(e.numero(), ErrorNoAnulable);
        EXPECT_TRUE(e.descripcion().contains("una factura rectificada no se anula")) << e.descripcion().toStdString();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toLongLong(), registros);
    EXPECT_EQ(cabecera(2600001, "Anulada"), "0");
}

// Through the records window: the cancellation of a credited invoice is refused before it is
// asked, in the program's words, naming the numbers the user reads on the invoice and on its
// credit, with no error number; the writer's own refusal, met by another way in, reads the same.
TEST_F(VerifactuPuntaAPunta, TheRecordsWindowRefusesACreditedInvoicesCancellationBeforeAskingIt) {
    (void)emite(2600001);
    const ResultadoDocumento r = ServicioDocumentos::convierte(*bd, ServicioDocumentos::clase("Facturas de Venta"), 2600001,
                                                              ServicioDocumentos::clase("Facturas Rectificativas de Venta"));
    ASSERT_TRUE(r.ok()) << r.texto.toStdString();
    const ResultadoDocumento e =
        ServicioDocumentos::emite(*bd, ServicioDocumentos::clase("Facturas Rectificativas de Venta"), r.numero, "R26");
    ASSERT_EQ(e.estado, ResultadoDocumento::Estado::Hecho) << e.texto.toStdString();
    const QString texto = "La factura nº F26 - 1 está rectificada por la factura rectificativa nº R26 - 1, que ya dice lo que "
                          "se debe de ella: una factura rectificada no se anula. La anulación es solo para una factura "
                          "emitida por error; si también lo fue su rectificativa, anúlela antes (o elimínela si no se ha "
                          "emitido).\nNo se ha anulado nada.";
    const qint64 registros = valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toLongLong();
    {
        frmVerifactuHistorico w;
        w.setTipoDocumento("Facturas de Venta");
        w.setNumeroDocumento(2600001);
        w.show();
        ASSERT_GT(w.lista()->model()->rowCount(), 0);
        w.lista()->setCurrentIndex(w.lista()->model()->index(0, 0));
        msg.limpia();
        w.anular();
        EXPECT_EQ(msg.textos_mostrados(), QStringList{texto});
        EXPECT_EQ(msg.ultimo().botones, Botones::Aceptar);
    }
    msg.limpia();
    try {
        anula_verifactu("Facturas de Venta", 2600001);
        ADD_FAILURE() << "a credited invoice was cancelled";
    } catch (const ErrorTarnex& x) {
        muestra_error(x);
    }
    EXPECT_EQ(msg.textos_mostrados(), QStringList{texto});
    EXPECT_EQ(valor("SELECT COUNT(*) FROM [Registros VeriFactu]").toLongLong(), registros);
    EXPECT_EQ(cabecera(2600001, "Anulada"), "0");
}
