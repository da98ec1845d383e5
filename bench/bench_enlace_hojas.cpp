// The spreadsheet accounting links: the receivables file of 100,000 receipts, built and written,
// and the two VAT books of 10,000 invoices of five lines beside the totals engine alone over the
// same invoices, in the same run.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/totales/CalculoTotales.h"
#include "exchange/spreadsheet_link/ExportacionesHojas.h"

#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Both benchmarks work on one company, built once per process by prepara, in which a single client
// owns all the receipts. Each builds its sheet in memory from the settings in datos, checks that
// it has one row per receipt or invoice, and writes it as xlsx into the folder prepara made. The
// VAT benchmark also times the totals engine beforehand, with the benchmark's clock paused.
constexpr int Recibos = 100000;
constexpr int Facturas = 10000;
const QString Ventas = QStringLiteral("Facturas de Venta");

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], NIF) VALUES (1, 'Cliente Uno', 'B1')"));
        // Receipts 2 and 3 both name invoice 2, 4 and 5 invoice 3, and so on. Amounts cycle every
        // hundred receipts: number 99 is 109.5 and number 100 is back at 10.5.
        for (int n = 1; n <= Recibos; ++n)
            bd->Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] (Numero, Cliente, Factura, Vencimiento, Importe, "
                                       "Moneda, Descripcion) VALUES (?, 1, ?, '2024-04-05', ?, 2, 'Recibo')"),
                        {n, n / 2 + 1, 10.5 + n % 100});
        inserta_facturas_cinco_lineas(*bd, Facturas);
        tr.confirma();
        // The folder's creation decides the result, so the benchmarks are skipped when there is
        // nowhere to write.
        return QDir(carpeta().path()).mkpath(QStringLiteral("Enlace"));
    }();
    return hecho;
}

DatosEnlace datos() {
    DatosEnlace d;
    d.campo[0] = carpeta().filePath(QStringLiteral("Enlace"));
    const char* campos[] = {"430", "400", "477", "472", "475", "8", "70000001", "60000001", "57000001", "47510001"};
    // Entry 0 already holds the folder, so the accounts shift by one: "430" goes to campo[1] and
    // "47510001" to campo[10].
    for (int i = 0; i < 10; ++i) d.campo[i + 1] = QString::fromLatin1(campos[i]);
    d.inicio = d.fin = QDate(2024, 3, 15);
    return d;
}

void BM_EfectosCobrar100000Recibos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const auto h = hoja_efectos(datos(), true, QDate(2026, 6, 15));
        if (!h || h->filas.size() != Recibos) s.SkipWithError("not every receipt was exported");
        // Writing falls inside the timed loop, so the figure covers building the sheet and saving
        // it.
        escribe_hoja_xlsx(QDir(datos().campo[0]).filePath(ficheros_enlace::EfectosCobrar), *h);
    }
}
BENCHMARK(BM_EfectosCobrar100000Recibos)->Unit(benchmark::kSecond)->Iterations(1);

void BM_LibroIva10000Facturas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    double totales = 0, libro = 0, hoja = 0;
    for (auto _ : s) {
        s.PauseTiming();
        QElapsedTimer r;
        r.start();
        for (int n = 1; n <= Facturas; ++n) benchmark::DoNotOptimize(calcula_totales_documento(n, Ventas).Total);
        totales = r.nsecsElapsed() / 1e9;
        s.ResumeTiming();
        r.restart();
        const auto h = hoja_libro_iva(datos(), true);
        if (!h || h->filas.size() != Facturas) s.SkipWithError("not every invoice was exported");
        // hoja and libro are read from the same start: 4 s and 5 s would mean 4 s to build the
        // sheet and 1 s to write it.
        hoja = r.nsecsElapsed() / 1e9;
        escribe_hoja_xlsx(QDir(datos().campo[0]).filePath(ficheros_enlace::IvaRepercutido), *h);
        libro = r.nsecsElapsed() / 1e9;
    }
    s.counters["totales_s"] = totales;
    s.counters["libro_s"] = libro;
    s.counters["hoja_s"] = hoja;
    // The ratio takes the whole book, writing included, over the totals alone.
    s.counters["veces_totales"] = totales > 0 ? libro / totales : 0;
}
BENCHMARK(BM_LibroIva10000Facturas)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
