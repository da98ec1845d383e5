// Building, signing and queueing the TicketBAI message of one issued invoice.

#include "comun/AgenciaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "fiscal/tbai/ServicioTbai.h"
#include "schema/ConfiguracionEmpresa.h"
#include "schema/PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Times encola_tbai on a fresh invoice of ten lines per iteration, in a company made for the run
// inside a temporary directory. The folders are set first, then the certificate, the schema, the
// database and the settings follow in that order, before the first timed call. The inserts that
// create each invoice run with the clock paused, so only the queueing is measured.
void BM_EmiteEncolaFactura(benchmark::State& state) {
    using namespace tarnex;
    QTemporaryDir dir;
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    estado().CarpetaPrograma = dir.path();
    fija_carpeta_configuracion(dir.path() + "/ajustes");
    // -nodes leaves the key without a passphrase, so openssl does not prompt here or when the next
    // command reads it.
    medida::openssl(dir.path(), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "c.key", "-out", "c.pem",
                         "-days", "30", "-subj", "/CN=BENCH"});
    // The export password has to equal the FicheroPass setting saved below.
    medida::openssl(dir.path(), {"pkcs12", "-export", "-in", "c.pem", "-inkey", "c.key", "-out", "c.p12", "-passout",
                         "pass:x"});
    registra_esquema();
    auto bd = medida::abre_modelo_en(dir.path());
    // The decimals an opened company gives the totals.
    estado().MonedaPrincipal = 2;
    estado().DecEuros = estado().DecDescuento = estado().DecTotalDocumento = estado().DecSumasDocumento = 2;
    bd->Execute("DELETE FROM [Datos Empresa]");
    bd->Execute("INSERT INTO [Datos Empresa] (Codigo, [Razon Social], NIF) VALUES (1, 'EMPRESA SL', 'B00000034')");
    bd->Execute("INSERT INTO Clientes (Codigo, [Razon Social], NIF, PaisAlfa2) VALUES (1, 'CLIENTE', '12345678Z', 'ES')");
    GuardarConfiguracion("tBai", "foral", "2");
    GuardarConfiguracion("tBai", "LicenciaTBAI", "TBAIBENCH");
    GuardarConfiguracion("tBai", "NifDesarrollador", "A99800005");
    GuardarConfiguracion("firma", "FicheroFirma", dir.path() + "/c.p12");
    GuardarConfiguracion("firma", "FicheroPass", "x");
    qint32 numero = 2600000;
    for (auto _ : state) {
        state.PauseTiming();
        ++numero;
        // Each iteration uses a new number: the first is Numero 2600001 with NumeroE 1.
        bd->Execute("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, SerieE, NumeroE, Emitida, Moneda) "
                    "VALUES (?, ?, 1, 'F26', ?, 1, 2)",
                    {numero, QDate(2026, 6, 15), numero - 2600000});
        // Odd lines carry 21 and even ones 10, five of each; a line is 2 x 10.5 = 21.00, so each
        // rate has a base of 105.00.
        for (int l = 1; l <= 10; ++l)
            bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                        "Precio, Descuento, IVA, RE) VALUES (?, ?, 'A1', 'Articulo', 2, 10.5, 0, ?, 0)",
                        {numero, l, l % 2 ? 21 : 10});
        state.ResumeTiming();
        benchmark::DoNotOptimize(encola_tbai("Facturas de Venta", numero));
    }
    // The global state outlives this function, so its hold on the database is dropped before dir
    // deletes the folder on return.
    estado().BaseDatosEmpresa.reset();
}
BENCHMARK(BM_EmiteEncolaFactura)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
