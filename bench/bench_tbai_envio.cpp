// TicketBAI's sending pass from a company that has sent 1,000, 10,000 or 100,000 messages (accepted
// ones stay in the queue with their history): the program's whole pass over 50 waiting messages to
// the local test agency (TLS with a client certificate), each taken from the queue, posted, its
// answer read and written (history, queue row, the invoice's state), beside a bare yardstick doing
// the same by hand on the sqlite3 C API and libcurl, in alternating rounds against the same server;
// the take of the next message alone (`toma_us`), which must cost the same at every size; and the
// interface thread's longest gap while the program sends (a 10 ms timer on it), the pass's
// database work being on its worker.

#include "comun/AgenciaMedida.h"
#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/services/ModuloTbaiInicio.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

using namespace tarnex;

// Compares procesa_cola_tbai with envio_desnudo over one database and one local server process.
// BM_PaseTbai has the program sign a single message, then copies its text into the old accepted
// rows and into every waiting row, so no signing is timed. Each pass must empty the queue, because
// both sides count what they sent against the rows prepara adds for one pass. This query serves
// both the bare pass and the separate timing of the take, and returns the waiting row with the
// lowest ID. Failures collect in one flag that is reported at the end.
const char* const Toma = "SELECT ID, TipoDocumento, Numero, Operacion, Mensaje FROM ColaTbai WHERE Estado = 'Pendiente' "
                         "ORDER BY ID LIMIT 1";

// The bare pass: each waiting message taken by the state's index, posted on a new connection (as
// the program's each delivery is), its answer's state read, and in one transaction the history row,
// the queue row and the invoice's state written.
bool envio_desnudo(medida::Desnuda& d, const QString& url, const QString& dir, int mensajes) {
    // The four statements are prepared once per call, so their compilation is shared by all the
    // messages of the pass.
    sqlite3_stmt* toma = d.prepara(QString::fromLatin1(Toma));
    sqlite3_stmt* hist = d.prepara(QStringLiteral("INSERT INTO Historico_tbai (urlEnvio, Numero, Respuesta, TipoDocumento, "
                                                  "Operacion, Fecha, Estado) VALUES (?, ?, ?, ?, ?, datetime('now'), 'Aceptado')"));
    // Leaving 'Pendiente' is what moves the loop on: without this update the first query would
    // return the same row again. COALESCE makes a null count of attempts become 1, as a 0 does.
    sqlite3_stmt* cola = d.prepara(QStringLiteral("UPDATE ColaTbai SET Estado = 'Aceptado', Intentos = COALESCE(Intentos, 0) + 1, "
                                                  "Respuesta = 'Recibido' WHERE ID = ?"));
    sqlite3_stmt* cab = d.prepara(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET EstadoTbai = 'Aceptado', "
                                                 "CodigosTbai = NULL WHERE Numero = ?"));
    const QByteArray u = url.toUtf8(), cert = (dir + "/cliente.p12").toUtf8(), ca = (dir + "/ca.pem").toUtf8();
    int hechos = 0;
    for (;;) {
        // An error ends the loop just as an empty queue does; the count compared on return tells
        // them apart when messages are left over.
        if (sqlite3_step(toma) != SQLITE_ROW) {
            sqlite3_reset(toma);
            break;
        }
        const qint64 id = sqlite3_column_int64(toma, 0);
        // The texts are copied into byte arrays because sqlite's column pointers stop being valid
        // at the reset below.
        const QByteArray tipo(reinterpret_cast<const char*>(sqlite3_column_text(toma, 1)), sqlite3_column_bytes(toma, 1));
        const qint64 numero = sqlite3_column_int64(toma, 2);
        const QByteArray operacion(reinterpret_cast<const char*>(sqlite3_column_text(toma, 3)), sqlite3_column_bytes(toma, 3));
        const QByteArray cuerpo(reinterpret_cast<const char*>(sqlite3_column_text(toma, 4)), sqlite3_column_bytes(toma, 4));
        // Reset before the post, so that no read stays open on the database during the network
        // call and the next step starts the query afresh.
        sqlite3_reset(toma);
        QByteArray respuesta;
        CURL* c = curl_easy_init();
        curl_slist* cabeceras = curl_slist_append(nullptr, "Content-Type: application/xml;charset=UTF-8");
        curl_easy_setopt(c, CURLOPT_URL, u.constData());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabeceras);
        // libcurl keeps only the pointer to the body, so cuerpo must live until the transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo.constData());
        // The option is read as a long from a variadic call, hence the cast. Giving the size also
        // saves libcurl from measuring the text itself.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(cuerpo.size()));
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_SSLCERT, cert.constData());
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, "secreto");
        // The server's certificate is checked against the test authority made for this run, which
        // the system's own store does not hold.
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, medida::junta);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &respuesta);
        // CURLE_OK only means that the transfer completed, whatever the HTTP status, so the body
        // is searched for the accepted state as well.
        const bool ok = curl_easy_perform(c) == CURLE_OK;
        curl_slist_free_all(cabeceras);
        curl_easy_cleanup(c);
        // Returning before the transaction leaves the message 'Pendiente' and makes the whole pass
        // count as failed.
        if (!ok || !respuesta.contains("<Estado>00</Estado>")) return false;
        // IMMEDIATE takes the write lock at once rather than at the first insert, and the three
        // writes are then committed together.
        d.ejecuta("BEGIN IMMEDIATE");
        // SQLITE_STATIC makes sqlite use these buffers without copying them; they stay alive and
        // unchanged until the statement has run.
        sqlite3_bind_text(hist, 1, u.constData(), static_cast<int>(u.size()), SQLITE_STATIC);
        sqlite3_bind_int64(hist, 2, numero);
        sqlite3_bind_text(hist, 3, respuesta.constData(), static_cast<int>(respuesta.size()), SQLITE_STATIC);
        sqlite3_bind_text(hist, 4, tipo.constData(), static_cast<int>(tipo.size()), SQLITE_STATIC);
        sqlite3_bind_text(hist, 5, operacion.constData(), static_cast<int>(operacion.size()), SQLITE_STATIC);
        d.paso(hist);
        sqlite3_bind_int64(cola, 1, id);
        d.paso(cola);
        sqlite3_bind_int64(cab, 1, numero);
        d.paso(cab);
        d.ejecuta("COMMIT");
        ++hechos;
    }
    return hechos == mensajes;
}

void BM_PaseTbai(benchmark::State& state) {
    QTemporaryDir dir;
    const QString d = dir.path();
    qputenv("TARNEX_HOME", d.toUtf8());
    estado().CarpetaPrograma = d;
    fija_carpeta_configuracion(d + "/ajustes");
    // The certificates come first: the server is started with them, and the settings below name
    // the client's file and the authority's.
    medida::certificados_agencia(d);
    QDir().mkpath(d + "/agencia");
    QProcess agencia;
    const int puerto = medida::arranca_servidor(agencia, QStringLiteral(TARNEX_PRUEBAS_FISCAL) + "/servidor_agencia.py",
                                                {d + "/agencia", d + "/servidor.pem", d + "/servidor.key", d + "/ca.pem"});
    const QString url = QStringLiteral("https://127.0.0.1:%1/alta").arg(puerto);
    registra_esquema();
    auto bd = medida::abre_modelo_en(d);
    estado().MonedaPrincipal = 2;
    estado().DecEuros = estado().DecDescuento = estado().DecTotalDocumento = estado().DecSumasDocumento = 2;
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF) VALUES (1, 'EMPRESA DE PRUEBAS SL', 'B00000034')");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) VALUES (1, 'CLIENTE', '12345678Z', 'ES')");
    GuardarConfiguracion("tBai", "Activar", "1");
    GuardarConfiguracion("tBai", "foral", "2");
    GuardarConfiguracion("tBai", "Pre", "1");
    GuardarConfiguracion("tBai", "LicenciaTBAI", "TBAIBENCH");
    GuardarConfiguracion("tBai", "NifDesarrollador", "A99800005");
    GuardarConfiguracion("tBai", "TiempoEspera", "120");
    GuardarConfiguracion("firma", "FicheroFirma", d + "/cliente.p12");
    GuardarConfiguracion("firma", "FicheroPass", "secreto");
    SaveSetting("tBai", "CertificadoCA", d + "/ca.pem");
    // All six combinations (2 x 3) get the local address, so the pass posts there whichever of
    // them the settings select.
    for (const bool pruebas : {true, false})
        for (int p = 0; p < 3; ++p) GuardarUrlTbai(pruebas, p, 0, url);
    // One message signed by the program: the text every waiting message of the rounds carries.
    bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, SerieE, NumeroE, Emitida, Moneda) "
                "VALUES (2600000, ?, 1, 'F26', 1, 1, 2)",
                {QDate(2026, 6, 15)});
    bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, Precio, Descuento, "
                "IVA, RE) VALUES (2600000, 1, 'A1', 'Articulo', 2, 10.5, 0, 21, 0)");
    encola_tbai("Facturas de Venta", 2600000);
    const QString mensaje = bd->valor_consulta("SELECT Mensaje FROM ColaTbai WHERE Numero = 2600000").toString();
    // The messages sent long ago, accepted, each with its history row: a message's size of text.
    const int antiguos = static_cast<int>(state.range(0));
    bd->BeginTrans();
    // The signed seed message is still waiting at this point; left so, the first pass would find
    // 51 messages instead of 50.
    bd->Execute("UPDATE ColaTbai SET Estado = 'Aceptado'");
    // With 100,000 old messages the numbers stay around 1,100,000 at most, well under the 2600000
    // where the invoices begin.
    bd->Execute(medida::serie(antiguos) +
                    QStringLiteral("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, Mensaje, Fecha, Estado, "
                                   "Intentos, Respuesta) SELECT 'Facturas de Venta', 1000000 + n, 'Alta', 'f' || n, "
                                   "substr(?, 1, 2000), '2026-01-15 10:00:00', 'Aceptado', 1, 'Recibido' FROM s"),
                {mensaje});
    bd->Execute(medida::serie(antiguos) +
                    QStringLiteral("INSERT INTO Historico_tbai (urlEnvio, Numero, Respuesta, TipoDocumento, Operacion, Fecha, "
                                   "Estado) SELECT ?, 1000000 + n, substr(?, 1, 400), 'Facturas de Venta', 'Alta', "
                                   "'2026-01-15 10:00:00', 'Aceptado' FROM s"),
                {url, mensaje});
    bd->CommitTrans();
    const int mensajes = medida::a_escala(50, 5);
    // A second connection to the same database: it sees the program's rows only once they are
    // committed, and the reverse.
    medida::Desnuda desnuda(bd->Name());
    // Never set back, so no round reuses an invoice number. The seed holds NumeroE 1, and the
    // first prepared invoice, 2600001, gets 2600001 - 2600000 + 1 = 2.
    qint32 siguiente = 2600000;
    const auto prepara = [&](int) {
        bd->BeginTrans();
        for (int i = 0; i < mensajes; ++i) {
            ++siguiente;
            bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, SerieE, NumeroE, Emitida, "
                        "Moneda, EstadoTbai) VALUES (?, ?, 1, 'F26', ?, 1, 2, 'Pendiente')",
                        {siguiente, QDate(2026, 6, 15), siguiente - 2600000 + 1});
            // Every row carries the text signed for the seed invoice; Numero is what ties the
            // answer to the new invoice.
            bd->Execute("INSERT INTO ColaTbai (TipoDocumento, Numero, Operacion, Fichero, Mensaje, Fecha, Estado, Intentos) "
                        "VALUES ('Facturas de Venta', ?, 'Alta', 'f', ?, '2026-06-15 10:00:00', 'Pendiente', 0)",
                        {siguiente, mensaje});
        }
        bd->CommitTrans();
    };
    bool ok = true;
    medida::SondaHueco sonda;
    qint64 hueco = 0;
    for (auto _ : state) {
        const medida::Alternadas a = medida::alterna(
            3, 1,
            [&](int) {
                sonda.empieza();
                const ResultadoColaTbai r = procesa_cola_tbai();
                // Keeps the worst gap of all the rounds, not that of the last one.
                hueco = std::max(hueco, sonda.maximo_ms());
                // A pass is good only if it sent exactly the prepared number and gave no reason
                // for stopping.
                return r.enviados == mensajes && r.motivo.isEmpty();
            },
            [&](int) { return envio_desnudo(desnuda, url, d, mensajes); }, prepara);
        ok = ok && a.ok;
        medida::anota(state, a);
        // The take alone, through the data layer, with messages waiting: the same at every size.
        prepara(0);
        std::vector<double> tomas;
        for (int i = 0; i < 201; ++i) {
            QElapsedTimer t;
            t.start();
            auto rs = bd->OpenRecordset(QString::fromLatin1(Toma));
            // Column 4 is Mensaje in the query; comparing its length checks that the whole text
            // was fetched, within the timed span.
            ok = ok && !rs->Eof() && rs->valor(4).toString().size() == mensaje.size();
            // Closed before the clock is read, so that releasing the recordset counts as part of
            // the take.
            rs.reset();
            tomas.push_back(static_cast<double>(t.nsecsElapsed()) / 1e3);
        }
        // The untouched messages are closed by hand; otherwise they would be added to those of a
        // later pass over this queue.
        bd->Execute("UPDATE ColaTbai SET Estado = 'Aceptado' WHERE Estado = 'Pendiente'");
        state.counters["toma_us"] = medida::mediana_de(tomas);
        // Microseconds to milliseconds, then per message: 1,500,000 us over 50 messages gives 30
        // ms.
        state.counters["por_mensaje_ms"] = a.programa_us / 1e3 / mensajes;
        // The targets are only reported beside the measured figures; exceeding one does not fail
        // the run.
        state.counters["objetivo_razon"] = 1.5;
        state.counters["hueco_max_ms"] = static_cast<double>(hueco);
        state.counters["objetivo_hueco_max_ms"] = 100;
    }
    if (!ok) state.SkipWithError("a pass did not send every waiting message");
    estado().BaseDatosEmpresa.reset();
    agencia.kill();
    // Waits for the server to end before dir removes the folder it was given.
    agencia.waitForFinished();
}
// One iteration is enough, since the rounds are repeated inside it; each size builds its own
// company and server.
BENCHMARK(BM_PaseTbai)
    ->ArgName("enviados")
    ->Arg(1000)
    ->Arg(medida::a_escala(10000, 2000))
    ->Arg(medida::a_escala(100000, 3000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Comes after the application object, whose constructor takes up the user's locale on Unix.
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
