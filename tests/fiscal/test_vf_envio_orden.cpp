// The sender against the test AEAT where a request ends without settling its records: the chain
// reaches the AEAT in its order while a record waits out its retry; an alta and its cancellation
// in doubt are settled by what the AEAT holds of the invoice; an answer that the AEAT holds the
// record already is asked about; every resend waits longer each time; the AEAT's wait is bounded.

#include "PruebaVerifactu.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/LibroSalidas.h"
#include "fiscal/verifactu/EsperaVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"

#include <QDir>
#include <QFile>

using namespace tarnex;
using namespace tarnex::pruebas;
using namespace tarnex::verifactu;

namespace {

class EnvioVerifactuOrden : public PruebaEmpresaVerifactu {
protected:
    QDateTime proximo_intento(qint64 id) {
        return bd->valor_consulta("SELECT ProximoIntento FROM [Registros VeriFactu] WHERE ID = ?", {id}).toDateTime();
    }
    // The cancellation of the document of record `alta`.
    qint64 anulacion_de(qint64 alta) {
        DatosRegistro d;
        d.anulacion = true;
        d.numero = columna(alta, "Numero").toInt();
        return registro(columna(alta, "NumSerieFactura"), d);
    }
};

}  // namespace

// A record left waiting by a failure (the AEAT unreachable, its certificate refused, its request
// refused whole) is overtaken by no invoice issued meanwhile: they wait for it, and say so.
TEST_F(EnvioVerifactuOrden, ARecordWaitingOutItsRetryHoldsEveryLaterRecordOfItsChain) {
    const struct {
        const char* como;
        const char* modo;
        bool sin_conexion;
    } casos[] = {
        {"sin conexión", "acepta", true},
        {"certificado rechazado", "cert401", false},
        {"envío rechazado entero", "fallo4104", false},
    };
    QStringList orden;
    int n = 0;
    for (const auto& c : casos) {
        const QString pre = QStringLiteral("O%1/").arg(++n);
        SaveSetting("VeriFactu", "UrlPruebas", c.sin_conexion ? UrlSinAeat : aeat.url());
        aeat.modo(c.modo);
        const qint64 a = registro(orden.emplace_back(pre + "1"));
        envia_cola_verifactu(true);
        ASSERT_EQ(columna(a, "Estado"), "Pendiente") << c.como;
        ASSERT_GT(proximo_intento(a), ahora()) << c.como;
        SaveSetting("VeriFactu", "UrlPruebas", aeat.url());
        aeat.modo("acepta");
        const qint64 b = registro(orden.emplace_back(pre + "2")), d = registro(orden.emplace_back(pre + "3"));
        // The sender's own pass, the first record's wait not over: nothing of the chain goes.
        const ResultadoEnvioVerifactu r = envia_cola_verifactu();
        for (const QString& num : {pre + "1", pre + "2", pre + "3"}) EXPECT_EQ(aeat.veces(num), 0) << c.como;
        for (qint64 id : {b, d}) {
            EXPECT_EQ(columna(id, "Estado"), "Pendiente") << c.como;
            EXPECT_TRUE(columna(id, "Descripcion").contains("Espera a que se declare antes el registro de " + pre + "1"))
                << c.como << ": " << columna(id, "Descripcion").toStdString();
        }
        EXPECT_TRUE(r.motivo.contains(pre + "1 (15-06-2026) se enviará de nuevo el ")) << r.motivo.toStdString();
        // Sent by the user: the chain goes, in its order.
        envia_cola_verifactu(true);
        for (qint64 id : {a, b, d}) EXPECT_EQ(columna(id, "Estado"), "Correcto") << c.como;
    }
    EXPECT_EQ(aeat.numeros_recibidos(), orden);
}

// The AEAT keeps one record an invoice, its latest: a cancellation goes only once the AEAT's answer
// said it holds its alta (a cancellation names the invoice by number and date alone: beside an alta
// the AEAT refuses for another invoice's number, it would cancel that one), and a cancellation is
// held only by its own fingerprint.
TEST_F(EnvioVerifactuOrden, AnAltaAndItsCancellationInDoubtAreSettledByWhatTheAeatHoldsOfTheInvoice) {
    // The alta kept, its answer lost: the cancellation waits for what became of it.
    aeat.modo("corta");
    const qint64 a = registro("D/1"), b = anulacion_de(a);
    envia_cola_verifactu(true);
    ASSERT_EQ(columna(a, "Estado"), "Enviando");
    ASSERT_EQ(columna(b, "Estado"), "Pendiente");
    EXPECT_EQ(aeat.veces("D/1", "Anulacion"), 0);
    aeat.modo("acepta");
    ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(r.consultados, 1);
    EXPECT_EQ(r.enviados, 1);
    for (qint64 id : {a, b}) EXPECT_EQ(columna(id, "Estado"), "Correcto") << columna(id, "Descripcion").toStdString();

    // The alta held, its cancellation lost on the way: the cancellation goes again, and only it.
    const qint64 c = registro("D/2");
    envia_cola_verifactu(true);
    ASSERT_EQ(columna(c, "Estado"), "Correcto");
    aeat.suelta();
    aeat.modo("retenida");
    const qint64 e = anulacion_de(c);
    envia_cola_verifactu(true);
    ASSERT_EQ(columna(e, "Estado"), "Enviando");
    aeat.modo("acepta");
    r = envia_cola_verifactu(true);
    EXPECT_EQ(r.consultados, 1);
    EXPECT_EQ(columna(e, "Estado"), "Correcto");
    EXPECT_EQ(columna(c, "Estado"), "Correcto");
    for (const char* num : {"D/1", "D/2"}) {
        EXPECT_EQ(aeat.veces(num, "Alta"), 1) << num;
        EXPECT_EQ(aeat.veces(num, "Anulacion"), 1) << num;
    }
}

// The AEAT answers 3000 for a number it holds. A number given again after a restore, to another
// invoice: the AEAT keeps the first one, and the new record is told so, never held.
TEST_F(EnvioVerifactuOrden, AnotherInvoiceTheAeatHoldsUnderTheNumberIsToldAndNeverTakenAsHeld) {
    registro("R/1");
    const qint64 viejo = registro("R/2");
    envia_cola_verifactu();
    ASSERT_EQ(columna(viejo, "Estado"), "Correcto");
    // The restored file lost the old record; the chain store still gave its head.
    DatosRegistro otra;
    otra.base = QStringLiteral("300.00");
    otra.cuota = QStringLiteral("63.00");
    const qint64 nuevo = registro("R/2", otra);
    bd->Execute("DELETE FROM [Registros VeriFactu] WHERE ID = ?", {viejo});
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(r.consultados, 1);
    EXPECT_EQ(columna(nuevo, "Estado"), "Incorrecto");
    EXPECT_EQ(columna(nuevo, "Codigo"), "3000");
    EXPECT_TRUE(columna(nuevo, "Descripcion").contains("La AEAT tiene otra factura con este número y fecha"))
        << columna(nuevo, "Descripcion").toStdString();
    // Not mended by a record of this invoice (it would replace the other one at the AEAT), nor sent again.
    EXPECT_FALSE(marcas_correccion(*bd, nuevo).has_value());
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.veces("R/2"), 2);
}

// An answer that names none of the request's records, and a query that finds nothing: the
// record goes again after a growing wait, once a pass when the user sends, never at once.
TEST_F(EnvioVerifactuOrden, ARequestThatSettlesNothingLeadsToGrowingWaits) {
    aeat.modo("ninguna");
    const qint64 a = registro("G/1");
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.peticiones(), 2);   // the request and its query
    EXPECT_EQ(columna(a, "Estado"), "Pendiente");
    const QDateTime p1 = proximo_intento(a);
    EXPECT_GT(p1, ahora().addSecs(30));
    envia_cola_verifactu();
    EXPECT_EQ(aeat.peticiones(), 2);
    envia_cola_verifactu(true);
    EXPECT_EQ(aeat.peticiones(), 4);
    EXPECT_GT(proximo_intento(a), p1.addSecs(30));
    aeat.modo("acepta");
    envia_cola_verifactu(true);
    EXPECT_EQ(columna(a, "Estado"), "Correcto");
    EXPECT_EQ(aeat.veces("G/1"), 1);
}

// The wait between two requests comes from the AEAT's answer, as long as it asks and never longer
// than its answer can ask (four digits of seconds): a stored «ProximoEnvio» is not believed, and
// the user reads the wait's date.
TEST_F(EnvioVerifactuOrden, TheAeatsWaitIsBoundedAndToldWithItsDate) {
    bd->Execute("DELETE FROM [Envio VeriFactu]");
    bd->Execute("INSERT INTO [Envio VeriFactu] (ProximoEnvio, TiempoEsperaEnvio, UltimoEnvio) VALUES (?, ?, ?)",
                {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), 999999, ahora().addSecs(-10000)});
    const qint64 a = registro("T/1");
    envia_cola_verifactu();
    EXPECT_EQ(columna(a, "Estado"), "Correcto");
    aeat.pon("espera", "9999");
    registro("T/2");
    envia_cola_verifactu();
    ASSERT_EQ(aeat.peticiones(), 2);
    const qint64 c = registro("T/3");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(columna(c, "Estado"), "Pendiente");
    ASSERT_TRUE(r.espera_hasta.isValid());
    EXPECT_LE(r.espera_hasta, ahora().addSecs(9999));
    EXPECT_GT(r.espera_hasta, ahora().addSecs(9000));
    const QString texto = texto_resultado_verifactu(r);
    EXPECT_TRUE(texto.contains("La AEAT pide esperar hasta el " + r.espera_hasta.toString("dd/MM/yyyy") + " a las " +
                               r.espera_hasta.toString("HH:mm:ss")))
        << texto.toStdString();
}

// A last answer stored as later than this computer's clock (another workstation's clock ahead, or
// a value forged years ahead), in the company file or in the issuer's store beside it: the records
// wait no longer than the AEAT asked, counted from now, and the user reads that the stored time is
// ahead of this computer's, not that the AEAT asks for the wait; then they go.
TEST_F(EnvioVerifactuOrden, ALastAnswerStoredAheadOfTheClockHoldsNoLongerThanTheAeatAskedFromNow) {
    const struct {
        const char* donde;
        int anos;
        bool en_empresa;
    } casos[] = {{"el fichero de empresa", 10, true}, {"el almacén del emisor", 11, false}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.donde);
        const QDateTime futuro = ahora().addYears(c.anos);
        bd->Execute("DELETE FROM [Envio VeriFactu]");
        {
            Transaccion t(*bd);
            bd->Execute("DELETE FROM libro.Esperas");
            if (c.en_empresa)
                bd->Execute("INSERT INTO [Envio VeriFactu] (ProximoEnvio, TiempoEsperaEnvio, UltimoEnvio) VALUES (?, ?, ?)",
                            {futuro.addSecs(60), 60, futuro});
            else
                guarda_espera_aeat(*bd, "B00000034", futuro, 60);
            t.confirma();
        }
        const qint64 id = registro(QStringLiteral("AD/%1").arg(++n));
        ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
        EXPECT_EQ(columna(id, "Estado"), "Pendiente");
        ASSERT_TRUE(r.espera_hasta.isValid());
        EXPECT_LE(r.espera_hasta, ahora().addSecs(60));
        const QString texto = texto_resultado_verifactu(r);
        EXPECT_TRUE(texto.contains("consta con una hora posterior a la de este equipo")) << texto.toStdString();
        EXPECT_TRUE(texto.contains(futuro.toString("dd/MM/yyyy"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains("La AEAT pide esperar")) << texto.toStdString();
        // A later pass does not put it off again: past the minute it goes.
        fija_reloj(ahora().addSecs(30));
        r = envia_cola_verifactu(true);
        EXPECT_EQ(columna(id, "Estado"), "Pendiente");
        EXPECT_LE(r.espera_hasta, ahora().addSecs(30));
        fija_reloj(ahora().addSecs(31));
        r = envia_cola_verifactu(true);
        EXPECT_EQ(columna(id, "Estado"), "Correcto") << texto_resultado_verifactu(r).toStdString();
    }
}

// The test AEAT judges what the AEAT would: correction flags that the AEAT's table forbids or that
// mend nothing it holds, a request before the wait its last answer asked; a chain of another
// installation of the system is a chain of its own. (A record naming another invoice as its
// previous one never leaves the program: it does not hold against its chain.)
TEST_F(EnvioVerifactuOrden, TheTestAeatJudgesTheChainTheFlagsTheWaitAndTheInstallationAsTheAeatDoes) {
    registro("J/1");
    registro("J/2");
    DatosRegistro sin_subsanacion;
    sin_subsanacion.rechazo_previo = QStringLiteral("X");
    const qint64 c = registro("J/3", sin_subsanacion);
    DatosRegistro subsanacion;
    subsanacion.subsanacion = QStringLiteral("S");
    const qint64 d = registro("J/4", subsanacion);
    DatosRegistro otra_instalacion;
    otra_instalacion.num_serie = QStringLiteral("J/5");
    otra_instalacion.numero = 5;
    const qint64 e = escribe_registro_prueba(*bd, otra_instalacion, QStringLiteral("B00000034|2"));
    aeat.pon("espera", "60");
    envia_cola_verifactu();
    EXPECT_EQ(columna(c, "Estado"), "Incorrecto");
    EXPECT_EQ(columna(c, "Codigo"), "1153");
    EXPECT_EQ(columna(d, "Estado"), "Incorrecto");
    EXPECT_EQ(columna(d, "Codigo"), "3002");
    // A sender that forgot the wait.
    bd->Execute("DELETE FROM [Envio VeriFactu]");
    bd->Execute("DELETE FROM libro.Esperas");
    envia_cola_verifactu();
    EXPECT_EQ(columna(e, "Estado"), "Correcto");
    const QString p = aeat.problemas();
    for (const char* dicho : {"J/3: RechazoPrevio X sin Subsanacion",
                              "J/4: subsanación de un registro que la AEAT no tiene", "antes de los 60 s de TiempoEsperaEnvio"}) {
        EXPECT_TRUE(p.contains(QString::fromUtf8(dicho))) << dicho << "\n" << p.toStdString();
        aeat.admite(QString::fromUtf8(dicho));
    }
    EXPECT_FALSE(p.contains("primer registro")) << p.toStdString();
}

// The AEAT's wait is kept by the issuer in the folder's ledger beside the company file's own row:
// with the file's row gone, the ledger's holds the next send; a ledger made again from the company
// files (damaged, lost) takes the wait back from the file's row.
TEST_F(EnvioVerifactuOrden, TheAeatsWaitKeptInTheLedgerHoldsTheNextSendAndComesBackWithALedgerMadeAgain) {
    aeat.pon("espera", "60");
    const qint64 a = registro("H/1");
    envia_cola_verifactu();
    ASSERT_EQ(columna(a, "Estado"), "Correcto");
    const QString carpeta = QFileInfo(ruta("01.MDB")).absolutePath();
    const EsperaAeat dada = espera_aeat(ruta("01.MDB"), "B00000034");
    ASSERT_EQ(dada.segundos, 60);
    // Made again: kept aside damaged, the wait taken back from the file's row.
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    {
        QFile roto(carpeta + "/LibroSalidas.db");
        ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
        roto.write(QByteArray(8192, '\x5a'));
    }
    olvida_libros_conocidos();
    ASSERT_TRUE(prepara_libro_salidas(carpeta, nullptr));
    const EsperaAeat vuelta = espera_aeat(ruta("01.MDB"), "B00000034");
    EXPECT_EQ(vuelta.segundos, 60);
    EXPECT_EQ(vuelta.ultimo, dada.ultimo);
    bd = BaseDatos::abre(QStringLiteral("01.MDB"));
    estado().BaseDatosEmpresa = bd;
    // Only the ledger holds the wait now.
    bd->Execute("DELETE FROM [Envio VeriFactu]");
    bd->Execute("DELETE FROM libro.Debidas");
    const qint64 b = registro("H/2");
    const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
    EXPECT_EQ(columna(b, "Estado"), "Pendiente");
    EXPECT_TRUE(r.espera_hasta.isValid());
    EXPECT_EQ(aeat.veces("H/2"), 0);
}
