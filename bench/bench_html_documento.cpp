// A 500-line invoice with a 40-item footer rendered with its format to the HTML file of the
// preview, on a company made from the template (the amounts right-aligned, so measured).

#include "printing/html/DocumentoHtml.h"

#include "PrincipalQt.h"
#include "comun/FacturaLarga.h"

#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;

namespace {

void FacturaHtml(benchmark::State& st) {
    prepara_factura_larga(true);
    for (auto _ : st) benchmark::DoNotOptimize(impresion::documento_html(1, NumeroFactura, false, 1));
}
BENCHMARK(FacturaHtml)->Unit(benchmark::kMillisecond);

void FacturaHtmlSinFichero(benchmark::State& st) {
    prepara_factura_larga(true);
    for (auto _ : st)
        benchmark::DoNotOptimize(impresion::lineas_documento_html(1, NumeroFactura, false));
}
BENCHMARK(FacturaHtmlSinFichero)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
