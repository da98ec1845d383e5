// Sending 1,000 VERI*FACTU records to the local test AEAT (TLS with a client certificate, every
// request checked against the AEAT's schemas) from a company holding 1,000, 10,000 or 100,000
// records: the program's whole pass (records marked, the SOAP request, each answer line written on
// its sealed row) beside a bare yardstick doing the same by hand (one UPDATE of the states, the
// envelope concatenated, one libcurl POST, one UPDATE per answered record), in alternating rounds
// against the same server; and the interface thread's longest gap while the program sends
// (a 10 ms timer on it), the pass's database work being on its worker.

#include "RegistroPruebaVerifactu.h"
#include "comun/AgenciaMedida.h"
#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/SoapVerifactu.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

using namespace tarnex;

// Size of the batch that each call of the preparing step leaves pending, and the count both
// senders must reach. It is also subtracted from the benchmark's argument to get the number of
// earlier records.
constexpr int Registros = 1000;

// The bare send: the states written in one statement, the envelope joined from the stored texts,
// one POST, each answered record written back.
bool envio_desnudo(medida::Desnuda& d, const QString& url, const QString& dir) {
    // Marking is committed on its own before the request, so no write transaction stays open while
    // the server answers. The mark also defines the batch: the query below picks up the rows in
    // state 'Enviando', not the pending ones.
    d.ejecuta("BEGIN");
    d.ejecuta("UPDATE [Registros VeriFactu] SET Estado = 'Enviando', Intentos = Intentos + 1 WHERE Estado = 'Pendiente'");
    d.ejecuta("COMMIT");
    QList<QByteArray> xml;
    std::vector<qint64> ids;
    // Read in chain order, filling `ids` and `xml` side by side, so the size of `ids` is the
    // number of answers to expect.
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT ID, Xml FROM [Registros VeriFactu] WHERE Estado = 'Enviando' ORDER BY Orden"));
    while (sqlite3_step(st) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(st, 0));
        // The bytes are copied with their explicit length because SQLite's text pointer is only
        // good until the next step or reset of the statement.
        xml << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
    }
    // Ends the read, so the statement holds no snapshot of the file during the POST and the later
    // writes.
    sqlite3_reset(st);
    const QByteArray cuerpo = verifactu::peticion_registro({QStringLiteral("B00000034"), QStringLiteral("EMPRESA DE PRUEBAS SL")},
                                                           xml, false);
    QByteArray respuesta;
    CURL* c = curl_easy_init();
    const QByteArray u = url.toUtf8(), cert = (dir + "/cliente.p12").toUtf8(), ca = (dir + "/ca.pem").toUtf8();
    curl_slist* cab = curl_slist_append(nullptr, "Content-Type: text/xml; charset=UTF-8");
    cab = curl_slist_append(cab, "SOAPAction: \"\"");
    curl_easy_setopt(c, CURLOPT_URL, u.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cab);
    // libcurl keeps this pointer without copying the body, so `cuerpo` has to live until the
    // transfer has ended. The size is given apart, which spares libcurl from measuring the text.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(cuerpo.size()));
    curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(c, CURLOPT_SSLCERT, cert.constData());
    curl_easy_setopt(c, CURLOPT_KEYPASSWD, "secreto");
    curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, medida::junta);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &respuesta);
    const bool ok = curl_easy_perform(c) == CURLE_OK;
    // The header list is not copied by libcurl either, so it is freed only after the transfer.
    curl_slist_free_all(cab);
    curl_easy_cleanup(c);
    // One accepted mark is needed per record sent: with 1,000 ids, 999 matches return false before
    // any answer is written. The rows then stay 'Enviando' until the next preparation resets them.
    if (!ok || respuesta.count("<tikR:EstadoRegistro>Correcto") != static_cast<qsizetype>(ids.size())) return false;
    d.ejecuta("BEGIN");
    // The statement is prepared once and run per id, all inside one transaction, so 1,000 answers
    // cost one commit instead of 1,000.
    sqlite3_stmt* up = d.prepara(QStringLiteral("UPDATE [Registros VeriFactu] SET Estado = 'Correcto', CSV = 'A' WHERE ID = ?"));
    for (qint64 id : ids) {
        sqlite3_bind_int64(up, 1, id);
        d.paso(up);
    }
    d.ejecuta("COMMIT");
    return true;
}

// Builds a company in a temporary folder, starts the test server and lets both senders work on the
// same file and address. Everything before the state loop is setup outside the measured time; the
// rounds themselves run inside a single iteration.
void BM_Envio1000Registros(benchmark::State& state) {
    QTemporaryDir dir;
    const QString d = dir.path();
    qputenv("TARNEX_HOME", d.toUtf8());
    estado().CarpetaPrograma = d;
    fija_carpeta_configuracion(d + "/ajustes");
    // Has to come before the server starts and the settings are written, since both name the
    // certificate files in this folder.
    medida::certificados_agencia(d);
    QDir().mkpath(d + "/aeat");
    QProcess aeat;
    const int puerto = medida::arranca_servidor(aeat, QStringLiteral(TARNEX_PRUEBAS_FISCAL) + "/servidor_aeat.py",
                                                {d + "/aeat", d + "/servidor.pem", d + "/servidor.key", d + "/ca.pem",
                                                 QStringLiteral(TARNEX_PRUEBAS_FISCAL) + "/datos/verifactu"});
    // The port is only known once the server is up. The program gets this address through its
    // settings and the bare sender as an argument, so both talk to the same server.
    const QString url = QStringLiteral("https://127.0.0.1:%1/VerifactuSOAP").arg(puerto);
    registra_esquema();
    auto bd = medida::abre_modelo_en(d);
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF) VALUES (1, 'EMPRESA DE PRUEBAS SL', 'B00000034')");
    GuardarConfiguracion("VeriFactu", "Activar", "1");
    GuardarConfiguracion("VeriFactu", "Pre", "1");
    GuardarConfiguracion("VeriFactu", "Certificado", d + "/cliente.p12");
    GuardarConfiguracion("VeriFactu", "ClaveCertificado", "secreto");
    SaveSetting("VeriFactu", "CertificadoCA", d + "/ca.pem");
    SaveSetting("VeriFactu", "UrlPruebas", url);
    GuardarConfiguracion("VeriFactu", "EsperaRespuesta", "120");
    // The company's earlier records, answered long ago: the chain's first ones, before the
    // records each round sends.
    const int antiguos = static_cast<int>(state.range(0)) - Registros;
    // For 10,000 records, 9,000 are written here and the first preparation adds the other 1,000.
    // For 1,000 the difference is 0 and nothing is inserted.
    if (antiguos > 0) {
        bd->BeginTrans();
        // These rows go in as 'Correcto', so neither sender picks them up: they only make the
        // table and its indexes larger.
        bd->Execute(medida::serie(antiguos) +
                        QStringLiteral("INSERT INTO [Registros VeriFactu] (Orden, Cadena, TipoDocumento, Numero, Operacion, "
                                       "IDEmisorFactura, NumSerieFactura, FechaExpedicionFactura, TipoFactura, Huella, "
                                       "Estado, CSV, FechaEnvio, Intentos, Xml) SELECT n, ?, 'Facturas de Venta', 1000000 + n, "
                                       "'Alta', 'B00000034', 'H/' || n, '15-01-2026', 'F1', printf('%064d', n), 'Correcto', "
                                       "'A-1', '2026-01-15 10:00:00', 1, '<sum1:RegistroAlta/>' FROM s"),
                    {pruebas::CadenaPrueba});
        bd->CommitTrans();
    }
    // A second connection to the same company file, so each sender sees the other's changes, and
    // the prepared rows, only once they are committed.
    medida::Desnuda desnuda(bd->Name());
    // Kept outside the lambda so that numbers never repeat: the first preparation writes B/1 to
    // B/1000, the second B/1001 to B/2000.
    int siguiente = 0;
    const auto prepara = [&](int) {
        // Clears what a failed send may have left pending or half sent. Without it those rows
        // would join the next batch, and the count would no longer be exactly `Registros`.
        bd->Execute("UPDATE [Registros VeriFactu] SET Estado = 'Correcto' WHERE Estado <> 'Correcto'");
        for (int i = 0; i < Registros; ++i) {
            pruebas::DatosRegistro r;
            r.num_serie = QStringLiteral("B/%1").arg(++siguiente);
            r.numero = siguiente;
            pruebas::escribe_registro_prueba(*bd, r);
        }
    };
    bool ok = true;
    medida::SondaHueco sonda;
    qint64 hueco = 0;
    for (auto _ : state) {
        const medida::Alternadas a = medida::alterna(
            3, 1,
            [&](int) {
                // The probe is started anew for each send of the program, and the worst gap of all
                // of them is kept in `hueco`. The bare sender is not probed.
                sonda.empieza();
                const ResultadoEnvioVerifactu r = envia_cola_verifactu(true);
                hueco = std::max(hueco, sonda.maximo_ms());
                return r.enviados == Registros && r.correctos == Registros;
            },
            [&](int) { return envio_desnudo(desnuda, url, d); }, prepara);
        // One incomplete round is enough to turn the whole result into an error after the loop.
        ok = ok && a.ok;
        medida::anota(state, a);
        state.counters["objetivo_razon"] = 1.5;
        state.counters["hueco_max_ms"] = static_cast<double>(hueco);
        state.counters["objetivo_hueco_max_ms"] = 100;
    }
    if (!ok) state.SkipWithError("a send did not come back whole");
    // The program's state outlives this function while the temporary folder does not, so its
    // reference to the company is dropped before returning.
    estado().BaseDatosEmpresa.reset();
    // The server has to be gone before its QProcess and the folder it was given are destroyed,
    // hence the wait after the kill.
    aeat.kill();
    aeat.waitForFinished();
}
// A single iteration, because the repetitions are the alternating rounds inside the loop body;
// more iterations would repeat the whole set and keep adding records.
BENCHMARK(BM_Envio1000Registros)
    ->ArgName("registros")
    ->Arg(1000)
    ->Arg(medida::a_escala(10000, 2000))
    ->Arg(medida::a_escala(100000, 3000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run: the timer behind the gap measurement depends on Qt's
    // event handling.
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
