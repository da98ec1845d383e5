// Declaring VERI*FACTU records to the test AEAT: every answer the AEAT gives kept on its record,
// requests that may have gone settled by asking before any resend, the AEAT's wait between
// requests, records delayed by an incident, growing waits, corrections at the chain head.

#include "PruebaVerifactu.h"
#include "RespuestaInterfaz.h"
#include "core/config/Configuracion.h"
#include "core/base/ErrorTarnex.h"
#include "core/base/Reloj.h"
#include "core/data/SelloFila.h"
#include "fiscal/agencia/PaseEnvio.h"
#include "fiscal/verifactu/AjustesVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/SoapVerifactu.h"
#include "fiscal/verifactu/ListaRegistrosVerifactu.h"
#include "fiscal/verifactu/frmVerifactuHistorico.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLabel>

#include <set>
#include <QSemaphore>
#include <QThread>
#include <QPushButton>
#include <QTreeView>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

class EnvioVerifactu : public PruebaEmpresaVerifactu {};

}  // namespace

TEST_F(EnvioVerifactu, EveryAnswerIsKeptOnItsRecordAndWhatMayHaveGoneIsAskedBeforeItGoesAgain) {
    const struct {
        const char* modo;
        const char* estado;       // the record's state after the pass
        const char* codigo;       // its code
        const char* motivo;       // in the pass's reason (empty: the pass ends well)
    } casos[] = {
        {"acepta", "Correcto", "", ""},
        {"errores", "AceptadoConErrores", "2001", ""},
        {"errores_a", "AceptadoConErrores", "2001", ""},
        {"fallo4104", "Pendiente", "4104", "rechazado el envío entero"},
        {"cert401", "Pendiente", "401", "certificado de cliente"},
        {"error503", "Enviando", "", "error HTTP 503"},
        {"fallo_soap", "Enviando", "", "Error SOAP de la AEAT"},
        {"corta", "Enviando", "", "Puede haberse enviado"},
        {"tarde", "Enviando", "", "Tiempo de espera agotado"},
        {"ilegible", "Enviando", "", "Respuesta no reconocida"},
        // An answer past any the AEAT gives is told by its size, never as a failure of the line.
        {"enorme", "Enviando", "", "La respuesta del servidor pasa de 16 MB"},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString num = QStringLiteral("F26/%1").arg(++n);
        aeat.modo(c.modo);
        // The late answer comes 6 s after the request: the sender gives up before.
        const bool tarde = QString::fromLatin1(c.modo) == QLatin1String("tarde");
        if (tarde) GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "2");
        const qint64 id = registro(num);
        const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        if (tarde) GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "30");
        EXPECT_EQ(columna(id, "Estado"), c.estado) << c.modo;
        EXPECT_EQ(columna(id, "Codigo"), c.codigo) << c.modo;
        if (*c.motivo) {
            EXPECT_TRUE(r.motivo.contains(QString::fromUtf8(c.motivo))) << c.modo << ": " << r.motivo.toStdString();
        } else {
            EXPECT_TRUE(r.motivo.isEmpty()) << c.modo << ": " << r.motivo.toStdString();
        }
        if (QString::fromLatin1(c.estado) == Correcto || QString::fromLatin1(c.estado) == AceptadoConErrores)
            EXPECT_TRUE(columna(id, "CSV").startsWith("A-")) << c.modo;
        EXPECT_EQ(columna(id, "Intentos"), "1") << c.modo;
        // The next pass, with the AEAT answering: what it kept is asked for and never sent again;
        // what it never kept goes, once.
        aeat.modo("acepta");
        const ResultadoEnvioVerifactu r2 = envia_cola_verifactu(true);
        const bool tenido = QString::fromLatin1(c.estado) == Correcto || QString::fromLatin1(c.estado) == AceptadoConErrores;
        EXPECT_EQ(columna(id, "Estado"), tenido ? c.estado : "Correcto") << c.modo;
        // Taken once by the AEAT: a record it kept is never taken again (a second one would be a duplicate).
        EXPECT_EQ(aeat.veces(num), 1) << c.modo;
        EXPECT_EQ(r2.consultados == 0, QString::fromLatin1(c.estado) != Enviando) << c.modo;
        EXPECT_EQ(filas("NumSerieFactura = ?", {num}), 1) << c.modo;   // one row, whatever the attempts
    }
    // Every state the sender wrote kept the rows' seals.
    auto rs = bd->OpenRecordset("SELECT * FROM [Registros VeriFactu]");
    for (; !rs->Eof(); rs->MoveNext())
        EXPECT_EQ(rs->valor("hash").toString(), sello_fila(*rs)) << rs->valor("NumSerieFactura").toString().toStdString();
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

TEST_F(EnvioVerifactu, ARefusedRecordHoldsNothingBackAndIsCorrectedByANewRecordAtTheHead) {
    aeat.pon("rechazar", "F26/2");
    const qint64 a = registro("F26/1"), b = registro("F26/2"), c = registro("F26/3");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu();
    EXPECT_EQ(r.enviados, 3);
    EXPECT_EQ(r.incorrectos, 1);
    EXPECT_EQ(aeat.peticiones(), 1);
    EXPECT_EQ(columna(a, "Estado"), "Correcto");
    EXPECT_EQ(columna(b, "Estado"), "Incorrecto");
    EXPECT_EQ(columna(b, "Codigo"), "1109");
    EXPECT_TRUE(columna(b, "CSV").isEmpty());
    EXPECT_EQ(columna(c, "Estado"), "Correcto");
    // A refused record is not sent again by itself.
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.veces("F26/2"), 1);

    // Its correction: a new alta, S and X (nothing held), chained after the last record made.
    aeat.pon("rechazar", "");
    const qint64 d = corrige_registro_verifactu(b);
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(d, "Orden"), "4");
    EXPECT_EQ(columna(d, "Subsanacion"), "S");
    EXPECT_EQ(columna(d, "RechazoPrevio"), "X");
    EXPECT_EQ(columna(d, "HuellaAnterior"), columna(c, "Huella"));
    EXPECT_EQ(columna(d, "Estado"), "Correcto");
    EXPECT_EQ(columna(b, "Estado"), "Incorrecto");   // never rewritten
    // Once corrected, the old record is no longer the one to correct.
    EXPECT_THROW(corrige_registro_verifactu(b), ErrorTarnex);
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

TEST_F(EnvioVerifactu, CorrectionsTakeTheMarksOfTheAeatsTable) {
    const struct {
        const char* operacion;
        const char* estado;
        const char* subsanacion;
        const char* rechazo;
        bool corregible;
        const char* nueva_subsanacion;
        const char* nuevo_rechazo;
    } casos[] = {
        {"Alta", "Correcto", "", "", true, "S", ""},
        {"Alta", "AceptadoConErrores", "", "", true, "S", ""},
        {"Alta", "Duplicado", "", "", true, "S", ""},
        {"Alta", "Incorrecto", "", "", true, "S", "X"},
        {"Alta", "Incorrecto", "S", "", true, "S", "S"},    // a refused correction of a held record
        {"Alta", "Incorrecto", "S", "X", true, "S", "X"},   // a refused correction of a refused alta
        {"Alta", "Pendiente", "", "", false, "", ""},
        {"Alta", "Enviando", "", "", false, "", ""},
        {"Anulacion", "Incorrecto", "", "", true, "", "S"},
        {"Anulacion", "Correcto", "", "", false, "", ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        DatosRegistro d;
        d.anulacion = QString::fromLatin1(c.operacion) == "Anulacion";
        const qint64 id = registro(QStringLiteral("M/%1").arg(++n), d);
        bd->Execute("UPDATE [Registros VeriFactu] SET Estado = ?, Subsanacion = ?, RechazoPrevio = ? WHERE ID = ?",
                    {c.estado, c.subsanacion, c.rechazo, id});
        const auto m = marcas_correccion(*bd, id);
        ASSERT_EQ(m.has_value(), c.corregible) << c.operacion << " " << c.estado << " " << c.subsanacion << c.rechazo;
        if (!m) continue;
        EXPECT_EQ(m->operacion, c.operacion);
        EXPECT_EQ(m->subsanacion, c.nueva_subsanacion) << c.estado;
        EXPECT_EQ(m->rechazo_previo, c.nuevo_rechazo) << c.estado;
    }
}

TEST_F(EnvioVerifactu, ADuplicateIsAskedForAndHeldWithItsStoredStateWhenItsFingerprintIsTheAeats) {
    const qint64 a = registro("F26/1");
    envia_cola_verifactu();
    ASSERT_EQ(columna(a, "Estado"), "Correcto");
    // The file lost what it knew (a copy put back): the record goes again, the AEAT says it holds
    // one of the invoice, and the query shows it is this one.
    bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Pendiente', CSV = NULL WHERE ID = ?", {a});
    resella_registro(*bd, a);
    const ResultadoEnvioVerifactu r = envia_cola_verifactu();
    EXPECT_EQ(columna(a, "Estado"), "Duplicado");
    EXPECT_EQ(columna(a, "Codigo"), "3000");
    EXPECT_EQ(columna(a, "EstadoRegistroDuplicado"), "Correcta");
    EXPECT_EQ(r.consultados, 1);
    EXPECT_EQ(r.incorrectos, 0);
    EXPECT_EQ(aeat.peticiones(), 3);
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.veces("F26/1"), 2);
}

TEST_F(EnvioVerifactu, TheAeatsWaitIsKeptUnlessAFullRequestIsWaiting) {
    aeat.pon("espera", "60");
    registro("W/1");
    envia_cola_verifactu();
    ASSERT_EQ(aeat.peticiones(), 1);
    const qint64 b = registro("W/2");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(aeat.peticiones(), 1);
    EXPECT_EQ(columna(b, "Estado"), "Pendiente");
    EXPECT_TRUE(r.espera_hasta.isValid());
    EXPECT_TRUE(texto_resultado_verifactu(r).contains("La AEAT pide esperar"));
    // A thousand waiting go at once, in one request of a thousand; the one after them waits.
    for (int i = 3; i <= 1002; ++i) registro(QStringLiteral("W/%1").arg(i));
    envia_cola_verifactu(true);
    ASSERT_EQ(aeat.peticiones(), 2);
    EXPECT_EQ(aeat.peticion(2).count("<sum:RegistroFactura>"), 1000);
    EXPECT_EQ(filas("Estado = 'Correcto'"), 1001);
    EXPECT_EQ(filas("Estado = 'Pendiente'"), 1);
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// Records made more than the AEAT's 240 s before they go (the program was closed, or the AEAT down)
// go by themselves in requests marked Incidencia; a record whose send failed but that is still on
// time goes without it, with the fresh ones. The program's clock runs here as the AEAT's does.
TEST_F(EnvioVerifactu, RecordsHeldBackByAnOutageGoInARequestOfTheirOwnMarkedIncidencia) {
    reloj(QDateTime());
    SaveSetting("VeriFactu", "UrlPruebas", "https://127.0.0.1:1/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");
    DatosRegistro antiguo;
    antiguo.generado = QDateTime::currentDateTime().addSecs(-300);
    const qint64 a = registro("I/1", antiguo), b = registro("I/2", antiguo), x = registro("I/3");
    const QString generado = columna(a, "FechaHoraHusoGenRegistro");
    ResultadoEnvioVerifactu r = envia_cola_verifactu();
    EXPECT_TRUE(r.motivo.contains("No se puede conectar")) << r.motivo.toStdString();
    EXPECT_EQ(columna(a, "Estado"), "Pendiente");
    // Marked when it was taken for its request; the one on time, failed as well, is not.
    EXPECT_EQ(columna(a, "Incidencia"), "true");
    EXPECT_EQ(columna(x, "Estado"), "Pendiente");
    EXPECT_EQ(columna(x, "Incidencia"), "false");
    // Growing waits: a later pass leaves it alone, each failed attempt waits longer, one row kept.
    const QDateTime p1 = bd->valor_consulta("SELECT ProximoIntento FROM [Registros VeriFactu] WHERE ID = ?", {a}).toDateTime();
    EXPECT_GT(p1, ahora().addSecs(30));
    r = envia_cola_verifactu();
    EXPECT_EQ(columna(a, "Intentos"), "1");
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(a, "Intentos"), "2");
    const QDateTime p2 = bd->valor_consulta("SELECT ProximoIntento FROM [Registros VeriFactu] WHERE ID = ?", {a}).toDateTime();
    EXPECT_GT(p2, p1.addSecs(30));
    EXPECT_EQ(filas(), 3);

    // The AEAT back: the delayed records go first, by themselves, with Incidencia; then the others.
    SaveSetting("VeriFactu", "UrlPruebas", aeat.url());
    const qint64 c = registro("I/4");
    envia_cola_verifactu(true);
    ASSERT_EQ(aeat.peticiones(), 2);
    EXPECT_TRUE(aeat.peticion(1).contains("<sum1:Incidencia>S</sum1:Incidencia>"));
    EXPECT_EQ(aeat.peticion(1).count("<sum:RegistroFactura>"), 2);
    EXPECT_FALSE(aeat.peticion(2).contains("Incidencia"));
    EXPECT_EQ(aeat.peticion(2).count("<sum:RegistroFactura>"), 2);
    // Taken as on time by the AEAT, none with 2004; each once; the delayed ones keep their time.
    for (qint64 id : {a, b, x, c}) EXPECT_EQ(columna(id, "Estado"), "Correcto") << columna(id, "Codigo").toStdString();
    EXPECT_EQ(aeat.recibidos(),
              QStringList({"I/1|Alta|" + columna(a, "Huella") + "|Correcto|S", "I/2|Alta|" + columna(b, "Huella") + "|Correcto|S",
                           "I/3|Alta|" + columna(x, "Huella") + "|Correcto|N", "I/4|Alta|" + columna(c, "Huella") + "|Correcto|N"}));
    EXPECT_EQ(columna(a, "FechaHoraHusoGenRegistro"), generado);
    EXPECT_TRUE(aeat.peticion(1).contains("<sum1:FechaHoraHusoGenRegistro>" + generado.toUtf8()));
    for (qint64 id : {x, c}) EXPECT_EQ(columna(id, "Incidencia"), "false");
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// The test AEAT this computer names («UrlPruebas», a local one's) is used only in the AEAT's test
// environment («Pre»): out of it the records go to the AEAT's own address for the certificate,
// whatever this computer or the company file says.
TEST_F(EnvioVerifactu, TheTestAddressIsUsedOnlyInTheTestEnvironment) {
    const QString pruebas = "https://127.0.0.1:9/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP";
    const QString ruta_ws = "/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP";
    GuardarConfiguracion("VeriFactu", "UrlEnvio", "https://ajena.example.com" + ruta_ws);
    const struct {
        bool pre;
        const char* url_pruebas;
        const char* sello;
        QString espera;
    } casos[] = {
        {false, "si", "0", "https://www1.agenciatributaria.gob.es" + ruta_ws},
        {false, "si", "1", "https://www10.agenciatributaria.gob.es" + ruta_ws},
        {false, "no", "0", "https://www1.agenciatributaria.gob.es" + ruta_ws},
        {true, "si", "0", pruebas},
        {true, "si", "1", pruebas},
        {true, "no", "0", "https://prewww1.aeat.es" + ruta_ws},
        {true, "no", "1", "https://prewww10.aeat.es" + ruta_ws},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("Pre ") + (c.pre ? "1" : "0") + ", UrlPruebas " + c.url_pruebas + ", Sello " + c.sello);
        SaveSetting("VeriFactu", "UrlPruebas", QString::fromLatin1(c.url_pruebas) == "si" ? pruebas : QString());
        GuardarConfiguracion("VeriFactu", "Sello", c.sello);
        AjustesVerifactu a = lee_ajustes_verifactu();
        a.pre = c.pre;
        EXPECT_EQ(direccion_verifactu(a), c.espera);
    }
}

// A record taken close to the AEAT's 240 s goes marked Incidencia: with the request's way and this
// computer's clock a few seconds behind the AEAT's, it would reach the AEAT past them and be
// answered 2004. One well within them goes without.
TEST_F(EnvioVerifactu, ARecordTakenNearTheAeatsMarginGoesMarkedIncidencia) {
    const QDateTime en_aeat(QDate(2026, 6, 15), QTime(11, 0, 0));
    aeat.reloj(en_aeat);
    fija_reloj(en_aeat.addSecs(-10));   // this computer's clock ten seconds behind the AEAT's
    DatosRegistro casi;
    casi.generado = en_aeat.addSecs(-245);   // 235 s before, by this computer's clock
    const qint64 a = registro("M/1", casi);
    DatosRegistro reciente;
    reciente.generado = en_aeat.addSecs(-70);
    const qint64 b = registro("M/2", reciente);
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(a, "Estado"), "Correcto") << columna(a, "Codigo").toStdString();
    EXPECT_EQ(columna(a, "Incidencia"), "true");
    EXPECT_EQ(columna(b, "Estado"), "Correcto") << columna(b, "Codigo").toStdString();
    EXPECT_EQ(columna(b, "Incidencia"), "false");
    EXPECT_EQ(aeat.recibidos(), QStringList({"M/1|Alta|" + columna(a, "Huella") + "|Correcto|S",
                                             "M/2|Alta|" + columna(b, "Huella") + "|Correcto|N"}));
    fija_reloj({});
}

TEST_F(EnvioVerifactu, ManyRecordsInDoubtAreSettledFromAPagedQueryOfTheirMonth) {
    aeat.pon("pagina", "2");
    aeat.modo("corta");
    QList<qint64> ids;
    for (int i = 1; i <= 5; ++i) ids << registro(QStringLiteral("P/%1").arg(i));
    envia_cola_verifactu();
    ASSERT_EQ(filas("Estado = 'Enviando'"), 5);
    aeat.modo("acepta");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu();
    EXPECT_EQ(r.consultados, 5);
    EXPECT_EQ(r.enviados, 0);
    EXPECT_EQ(aeat.peticiones(), 1 + 3);   // the send, then three pages
    EXPECT_TRUE(aeat.peticion(3).contains("ClavePaginacion"));
    for (qint64 id : ids) EXPECT_EQ(columna(id, "Estado"), "Correcto");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(aeat.veces(QStringLiteral("P/%1").arg(i)), 1);
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

TEST_F(EnvioVerifactu, AQueryThatFailsLeavesTheRecordInDoubtAndSendsNothing) {
    aeat.modo("corta");
    const qint64 a = registro("Q/1");
    envia_cola_verifactu();
    aeat.modo("acepta");
    aeat.pon("modo_consulta", "error503");
    const qint64 b = registro("Q/2");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_TRUE(r.motivo.contains("No se ha podido preguntar")) << r.motivo.toStdString();
    EXPECT_EQ(columna(a, "Estado"), "Enviando");
    EXPECT_EQ(columna(b, "Estado"), "Pendiente");   // the chain goes in order: nothing overtakes the doubt
    EXPECT_EQ(aeat.veces("Q/1"), 1);
    aeat.pon("modo_consulta", "normal");
    EXPECT_EQ(consulta_registro_verifactu(a).contains("Correcto"), true);
    EXPECT_EQ(columna(a, "Estado"), "Correcto");
}

TEST_F(EnvioVerifactu, TheRequestAndTheQueryAreTheWsdlsSoap) {
    registro("S/1", {});
    DatosRegistro d;
    d.anulacion = true;
    registro("S/1", d);
    envia_cola_verifactu();
    const QByteArray p = aeat.peticion(1);
    EXPECT_TRUE(p.contains("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\""));
    EXPECT_TRUE(p.contains("<sum1:NIF>B00000034</sum1:NIF>"));
    EXPECT_TRUE(p.contains("<sum1:NombreRazon>EMPRESA DE PRUEBAS SL</sum1:NombreRazon>"));
    // The records go byte for byte as stored, the cancellation once the alta's answer came.
    auto rs = bd->OpenRecordset("SELECT Xml FROM [Registros VeriFactu] ORDER BY Orden");
    for (int n = 1; !rs->Eof(); rs->MoveNext(), ++n) EXPECT_TRUE(aeat.peticion(n).contains(rs->valor(0).toString().toUtf8())) << n;
    rs.reset();
    EXPECT_EQ(filas("Estado = 'Correcto'"), 2);
    // The query, too, is checked by the AEAT's schema.
    EXPECT_TRUE(consulta_registro_verifactu(1).contains("La AEAT tiene esta factura"));
    EXPECT_EQ(aeat.problemas().toStdString(), "");
    // The WSDL's addresses.
    EXPECT_EQ(url_verifactu(false, false), "https://www1.agenciatributaria.gob.es/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");
    EXPECT_EQ(url_verifactu(true, true), "https://prewww10.aeat.es/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");
}

TEST_F(EnvioVerifactu, TheRecordsWindowListsStatesCodesAndCsvAndSendsQueriesAndCorrects) {
    aeat.pon("rechazar", "V/2");
    const qint64 a = registro("V/1"), b = registro("V/2");
    registro("V/3");
    frmVerifactuHistorico w;
    w.resize(1300, 520);
    w.show();
    EXPECT_EQ(w.lista()->model()->rowCount(), 3);
    EXPECT_EQ(w.lista()->model()->index(0, 6).data().toString(), "Pendiente");
    QPushButton* enviar = w.findChild<QPushButton*>("cmdEnviar");
    ASSERT_NE(enviar, nullptr);
    enviar->click();
    EXPECT_TRUE(msg.ultimo().texto.contains("Registros enviados a la AEAT: 3 (aceptados: 2; rechazados: 1)"))
        << msg.ultimo().texto.toStdString();
    // Newest first: V/3, V/2, V/1.
    const auto celda = [&](int fila, int col) { return w.lista()->model()->index(fila, col).data().toString(); };
    EXPECT_EQ(celda(1, 2), "V/2");
    EXPECT_EQ(celda(1, 6), "Incorrecto");
    EXPECT_EQ(celda(1, 7), "1109");
    EXPECT_TRUE(celda(2, 9).startsWith("A-"));
    // Corrected from the window: asked first, then a new record at the head, sent.
    aeat.pon("rechazar", "");
    w.lista()->setCurrentIndex(w.lista()->model()->index(1, 0));
    ASSERT_EQ(w.elegido(), b);
    msg.responde(Respuesta::Si);
    w.findChild<QPushButton*>("cmdCorregir")->click();
    EXPECT_TRUE(msg.textos_mostrados().join("\n").contains("rechazo previo X"));
    pase_envio::espera("VERI*FACTU", "Enviando a la AEAT (VERI*FACTU) ...");
    w.carga();
    EXPECT_EQ(w.lista()->model()->rowCount(), 4);
    EXPECT_EQ(celda(0, 2), "V/2");
    EXPECT_EQ(celda(0, 5), "Alta (subsanación) (rechazo previo X)");
    EXPECT_EQ(celda(0, 6), "Correcto");
    EXPECT_EQ(celda(2, 6), "Incorrecto (corregido)");
    // Queried from the window: what the AEAT holds of the chosen one.
    w.lista()->setCurrentIndex(w.lista()->model()->index(3, 0));
    ASSERT_EQ(w.elegido(), a);
    w.findChild<QPushButton*>("cmdConsultar")->click();
    EXPECT_TRUE(msg.ultimo().texto.contains("La AEAT tiene esta factura: Correcta")) << msg.ultimo().texto.toStdString();
    if (const QByteArray destino = qgetenv("TARNEX_CAPTURA"); !destino.isEmpty()) {
        w.raise();
        QApplication::processEvents();
        w.grab().save(QString::fromLocal8Bit(destino));
    }
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

// The window follows the sender: what an answer writes shows without reading the window again,
// and «Enviado» holds when the AEAT took the record, never a failed attempt's time (that one is
// «Último intento»).
TEST_F(EnvioVerifactu, TheRecordsWindowShowsEachAnswerAsItIsWrittenAndWhenTheAeatTookTheRecord) {
    using M = ModeloRegistrosVerifactu;
    const QDateTime primero(QDate(2026, 6, 15), QTime(10, 0, 0)), segundo = primero.addSecs(90);
    fija_reloj(primero);
    aeat.reloj(primero);
    aeat.modo("cert401");
    DatosRegistro hecho;
    hecho.generado = primero;
    const qint64 a = registro("W/1", hecho);
    envia_cola_verifactu(true);
    ASSERT_EQ(columna(a, "Estado"), "Pendiente");
    frmVerifactuHistorico w;
    w.resize(1300, 520);
    w.show();
    const auto celda = [&](int col) { return w.lista()->model()->index(0, col).data().toString().toStdString(); };
    ASSERT_EQ(w.lista()->model()->rowCount(), 1);
    EXPECT_EQ(celda(M::Estado), "Pendiente");
    EXPECT_EQ(celda(M::Enviado), "");
    EXPECT_EQ(celda(M::UltimoIntento), "15-06-2026 10:00:00");
    EXPECT_EQ(w.findChild<QLabel*>("lblEstado")->text().toStdString(), "Pendientes de envío: 1");
    w.lista()->setCurrentIndex(w.lista()->model()->index(0, 0));

    // Sent again by another command than the window's: the window is not read again by hand.
    fija_reloj(segundo);
    aeat.modo("acepta");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    ASSERT_EQ(r.correctos, 1) << r.motivo.toStdString();
    EXPECT_EQ(celda(M::Estado), "Correcto");
    EXPECT_EQ(celda(M::Enviado), "15-06-2026 10:01:30");
    EXPECT_EQ(celda(M::UltimoIntento), "");
    EXPECT_EQ(celda(M::Intentos), "2");
    EXPECT_EQ(w.elegido(), a);   // the chosen record stays chosen
    EXPECT_TRUE(w.findChild<QLabel*>("lblDetalle")->text().contains(columna(a, "Huella")));
    EXPECT_EQ(w.findChild<QLabel*>("lblEstado")->text().toStdString(), "Ningún registro pendiente de envío ni rechazado sin corregir");
    // A record issued meanwhile comes in at its place, newest first.
    hecho.generado = segundo;
    const qint64 b = registro("W/2", hecho);
    envia_cola_verifactu(true);
    ASSERT_EQ(w.lista()->model()->rowCount(), 2);
    EXPECT_EQ(celda(M::Factura), "W/2");
    EXPECT_EQ(celda(M::Estado), "Correcto");
    EXPECT_EQ(w.elegido(), a);
    EXPECT_EQ(columna(b, "Estado"), "Correcto");
    fija_reloj({});
}

// The list read a page at a time: a page or two at opening, then every record once, chain by
// chain and newest first, as the view scrolls to its end; a refused record mended later told so on whatever page it falls.
TEST_F(EnvioVerifactu, TheRecordsListReadsEveryRecordOnceChainByChainAsTheViewScrolls) {
    using M = ModeloRegistrosVerifactu;
    std::vector<qint64> otra, cadena;
    for (int i = 1; i <= 3; ++i)
    {
        DatosRegistro d;
        d.num_serie = QStringLiteral("A/%1").arg(i);
        d.numero = 1000 + i;
        otra.push_back(escribe_registro_prueba(*bd, d, QStringLiteral("A00000000|1")));
    }
    for (int i = 1; i <= 3 * M::Pagina + 1; ++i) cadena.push_back(registro(QStringLiteral("P/%1").arg(i)));
    // «A...» sorts before the company's own «B...» chain; each newest first.
    std::vector<qint64> esperadas(otra.rbegin(), otra.rend());
    esperadas.insert(esperadas.end(), cadena.rbegin(), cadena.rend());
    // Record 5 of the long chain refused, then mended by a later record of its document.
    bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Incorrecto' WHERE ID IN (?, ?)", {cadena[4], cadena[7]});
    bd->Execute("UPDATE [Registros VeriFactu] SET Numero = (SELECT Numero FROM [Registros VeriFactu] WHERE ID = ?) WHERE ID = ?",
                {cadena[4], cadena[300]});
    frmVerifactuHistorico w;
    QAbstractItemModel* m = w.lista()->model();
    // Read at opening: the first page, and the next one the view asks for as it lays out.
    EXPECT_GE(m->rowCount(), M::Pagina);
    EXPECT_LE(m->rowCount(), 2 * M::Pagina);
    w.resize(1300, 520);
    w.show();
    while (m->canFetchMore({})) {
        w.lista()->scrollToBottom();
        QApplication::processEvents();
        if (m->canFetchMore({})) m->fetchMore({});
    }
    auto* modelo = static_cast<M*>(m);
    std::vector<qint64> vistas;
    for (int f = 0; f < m->rowCount(); ++f) vistas.push_back(modelo->id(f));
    EXPECT_EQ(vistas, esperadas);
    const auto estado_de = [&](qint64 id) { return m->index(modelo->fila_de(id), M::Estado).data().toString(); };
    EXPECT_EQ(estado_de(cadena[4]), "Incorrecto (corregido)");
    EXPECT_EQ(estado_de(cadena[7]), "Incorrecto");
    EXPECT_EQ(w.findChild<QLabel*>("lblEstado")->text().toStdString(),
              QStringLiteral("Pendientes de envío: %1 · rechazados sin corregir: 1").arg(esperadas.size() - 2).toStdString());
}

// Scrolled far down, the list still follows the answers: each update reads the first page and the
// rows whose state may change, whatever was scrolled; a new record starts it again from the top.
TEST_F(EnvioVerifactu, TheRecordsWindowScrolledFarDownFollowsTheAnswersOfItsOldestRecords) {
    using M = ModeloRegistrosVerifactu;
    std::vector<qint64> ids;
    for (int i = 1; i <= 2 * M::Pagina + 50; ++i) ids.push_back(registro(QStringLiteral("L/%1").arg(i)));
    frmVerifactuHistorico w;
    w.resize(1300, 520);
    w.show();
    QAbstractItemModel* m = w.lista()->model();
    while (m->canFetchMore({})) m->fetchMore({});
    auto* modelo = static_cast<M*>(m);
    ASSERT_EQ(m->rowCount(), static_cast<int>(ids.size()));
    const int ultima = m->rowCount() - 1;   // the oldest record
    w.lista()->setCurrentIndex(m->index(ultima, 0));
    ASSERT_EQ(w.elegido(), ids.front());
    ASSERT_EQ(m->index(ultima, M::Estado).data().toString().toStdString(), "Pendiente");
    // The view is told of each row that changed, so it shows them again wherever they are.
    std::set<int> dichas;
    QObject::connect(m, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        for (int f = a.row(); f <= b.row(); ++f) dichas.insert(f);
    });
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    ASSERT_EQ(r.correctos, static_cast<int>(ids.size())) << r.motivo.toStdString();
    EXPECT_TRUE(dichas.count(0) && dichas.count(M::Pagina) && dichas.count(ultima));
    EXPECT_EQ(m->rowCount(), static_cast<int>(ids.size()));
    EXPECT_EQ(w.elegido(), ids.front());
    QStringList otros;
    for (int f = 0; f < m->rowCount(); ++f)
        if (const QString e = m->index(f, M::Estado).data().toString(); e != "Correcto") otros << e;
    EXPECT_EQ(otros.join(", ").toStdString(), "");
    EXPECT_FALSE(m->index(ultima, M::Enviado).data().toString().isEmpty());
    // A record issued since: the list begins again, newest first.
    const qint64 nuevo = registro("L/nuevo");
    envia_cola_verifactu(true);
    EXPECT_LE(m->rowCount(), 2 * M::Pagina);
    EXPECT_EQ(modelo->id(0), nuevo);
    EXPECT_EQ(m->index(0, M::Estado).data().toString().toStdString(), "Correcto");
}

// Opened from an invoice: that document's records only, newest first, and its status line counts
// only them.
TEST_F(EnvioVerifactu, TheRecordsWindowOfOneDocumentListsAndCountsItsRecordsOnly) {
    using M = ModeloRegistrosVerifactu;
    registro("D/1");
    const qint64 b = registro("D/2");
    registro("D/3");
    DatosRegistro otra;
    otra.numero = 2;   // D/2's document, a later record of it
    const qint64 c = registro("D/2", otra);
    frmVerifactuHistorico w;
    w.setProperty("TipoDocumento", "Facturas de Venta");
    w.setProperty("NumeroDocumento", 2);
    QAbstractItemModel* m = w.lista()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(static_cast<M*>(m)->id(0), c);
    EXPECT_EQ(static_cast<M*>(m)->id(1), b);
    EXPECT_FALSE(m->canFetchMore({}));
    EXPECT_EQ(w.findChild<QLabel*>("lblEstado")->text().toStdString(), "Pendientes de envío: 2");
}

// The sender's reads and writes run off the interface thread: at each point of a send the
// interface thread is free to serve the user (here, the records window read again), and what it
// reads is what the sender has committed.
TEST_F(EnvioVerifactu, TheInterfaceServesTheUserWhileTheSenderPreparesAndWritesARequest) {
    const qint64 a = registro("T/1");
    frmVerifactuHistorico w;
    w.show();
    QStringList en_interfaz, vistos;
    pon_gancho_envio_verifactu([&](const QString& punto) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            en_interfaz << punto;
            return;
        }
        // The interface reads the window while the sender waits here for it.
        QSemaphore hecho;
        QMetaObject::invokeMethod(
            &w,
            [&] {
                w.carga();
                vistos << punto + "=" + w.lista()->model()->index(0, ModeloRegistrosVerifactu::Estado).data().toString();
                hecho.release();
            },
            Qt::QueuedConnection);
        hecho.acquire();
    });
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    pon_gancho_envio_verifactu({});
    EXPECT_EQ(r.correctos, 1) << r.motivo.toStdString();
    EXPECT_EQ(en_interfaz.join(", ").toStdString(), "");
    EXPECT_EQ(vistos.join(", ").toStdString(),
              "antes_peticion=Puede haberse enviado, respuesta_recibida=Puede haberse enviado, "
              "respuesta_escrita=Puede haberse enviado");
    EXPECT_EQ(columna(a, "Estado"), "Correcto");
    EXPECT_EQ(w.lista()->model()->index(0, ModeloRegistrosVerifactu::Estado).data().toString(), "Correcto");
}

// «Cancelar» in the wait, once the AEAT holds the request: its records may have gone, and the
// next pass asks before any of them goes again.
TEST_F(EnvioVerifactu, CancelarAfterTheRequestWentLeavesItsRecordsToBeAskedFor) {
    GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "300");
    aeat.modo("guarda_y_retiene");
    const qint64 a = registro("C/1"), b = registro("C/2");
    ResultadoEnvioVerifactu r;
    EXPECT_TRUE(cancela_cuando([&] { r = envia_cola_verifactu(true); }, cancelar_del_panel,
                               [&] { return aeat.veces("C/2") == 1; }, [&] { aeat.suelta(); }));
    aeat.suelta();
    EXPECT_TRUE(r.cancelado);
    EXPECT_TRUE(r.motivo.contains("Envío cancelado cuando el mensaje ya había salido")) << r.motivo.toStdString();
    for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Estado"), "Enviando");
    for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Incidencia"), "false");   // the user's stop is no incident
    GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "30");
    aeat.modo("acepta");
    const ResultadoEnvioVerifactu s = envia_cola_verifactu(true);
    EXPECT_EQ(s.consultados, 2);
    EXPECT_EQ(s.enviados, 0);
    for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Estado"), "Correcto");
    EXPECT_EQ(aeat.veces("C/1"), 1);
    EXPECT_EQ(aeat.problemas().toStdString(), "");
}

TEST_F(EnvioVerifactu, ASealCertificateSendsToTheSealPort) {
    QTemporaryDir d;
    const auto openssl = [&](const QStringList& a) { EXPECT_EQ(ejecuta("openssl", a).codigo, 0) << a.join(' ').toStdString(); };
    QFile ext(d.path() + "/sello.ext");
    ext.open(QIODevice::WriteOnly);
    ext.write("certificatePolicies=0.4.0.194112.1.1\n");
    ext.close();
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", d.path() + "/sello.key", "-out", d.path() + "/sello.csr",
             "-subj", "/CN=EMPRESA DE PRUEBAS SL/organizationIdentifier=VATES-B00000034"});
    openssl({"x509", "-req", "-in", d.path() + "/sello.csr", "-signkey", d.path() + "/sello.key", "-out",
             d.path() + "/sello.pem", "-days", "30", "-extfile", d.path() + "/sello.ext"});
    openssl({"pkcs12", "-export", "-in", d.path() + "/sello.pem", "-inkey", d.path() + "/sello.key", "-out",
             d.path() + "/sello.p12", "-passout", "pass:secreto"});
    EXPECT_TRUE(es_certificado_de_sello(d.path() + "/sello.p12", "secreto"));
    EXPECT_FALSE(es_certificado_de_sello(certificados().cliente_p12, "secreto"));
    EXPECT_FALSE(es_certificado_de_sello(d.path() + "/sello.p12", "otra"));
    // Without this computer's test service, the AEAT's own; a company file's address is never read.
    SaveSetting("VeriFactu", "UrlPruebas", "");
    GuardarConfiguracion("VeriFactu", "UrlEnvio", "https://otra.example/VerifactuSOAP");
    AjustesVerifactu a = lee_ajustes_verifactu();
    EXPECT_TRUE(direccion_verifactu(a).startsWith("https://prewww1.aeat.es/")) << direccion_verifactu(a).toStdString();
    a.certificado = d.path() + "/sello.p12";
    EXPECT_TRUE(direccion_verifactu(a).startsWith("https://prewww10.aeat.es/")) << direccion_verifactu(a).toStdString();
    GuardarConfiguracion("VeriFactu", "Sello", "0");
    EXPECT_TRUE(direccion_verifactu(a).startsWith("https://prewww1.aeat.es/"));
    a.pre = false;
    GuardarConfiguracion("VeriFactu", "Sello", "1");
    EXPECT_EQ(direccion_verifactu(a), "https://www10.agenciatributaria.gob.es/wlpl/TIKE-CONT/ws/SistemaFacturacion/VerifactuSOAP");
}

// A record the AEAT's schema refuses (FACTS of peers: one unbuildable record held a whole batch
// back, retried for ever) is found by halving the request, refused alone, and the others go.
TEST_F(EnvioVerifactu, ARecordTheSchemaRefusesIsFoundAndHoldsNoOtherBack) {
    QList<qint64> ids;
    for (int i = 1; i <= 5; ++i) ids << registro(QStringLiteral("E/%1").arg(i));
    aeat.pon("esquema_rechaza", "E/4");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu();
    EXPECT_TRUE(r.motivo.isEmpty()) << r.motivo.toStdString();
    EXPECT_EQ(columna(ids[3], "Estado"), "Incorrecto");
    EXPECT_EQ(columna(ids[3], "Codigo"), "4102");
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(columna(ids[i], "Estado"), "Correcto") << i;
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(aeat.veces(QStringLiteral("E/%1").arg(i)), 1) << i;
}
