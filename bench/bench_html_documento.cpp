// A 500-line invoice with a 40-item footer rendered with its format to the HTML file of the
// preview, on a company made from the template (the amounts right-aligned, so measured). Beside
// it, 500 client cards of a 30-item card format into one HTML file, page after page, and the
// same lines written once: appending a page must not cost more as the file grows.

#include "core/base/EstadoPrograma.h"
#include "core/codec/Ansi.h"
#include "printing/fichas/FichaHtml.h"
#include "printing/html/DocumentoHtml.h"
#include "printing/valores/BloquesHtml.h"

#include "PrincipalQt.h"
#include "comun/FacturaLarga.h"
#include "comun/FichasMedida.h"

#include <QFile>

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

// 500 client cards, one call each, into one file named after the first.
void FichasClientesHtml(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st)
        for (int c = 1; c <= Clientes; ++c)
            benchmark::DoNotOptimize(impresion::ficha_html(1, 1, false, c, c));
    st.counters["fichas"] = Clientes;
}
BENCHMARK(FichasClientesHtml)->Unit(benchmark::kMillisecond);

// The lines of the cards' file, as the run wrote them.
QStringList lineas_fichas() {
    prepara_fichas();
    for (int c = 1; c <= Clientes; ++c) impresion::ficha_html(1, 1, false, c, c);
    QFile f(ruta_programa(QStringLiteral("cliente1.htm")));
    f.open(QIODevice::ReadOnly);
    QStringList lineas = de_ansi(f.readAll()).split(QStringLiteral("\r\n"));
    lineas.removeLast();
    return lineas;
}

// Those lines written at once.
void MismasLineasDeUnaVez(benchmark::State& st) {
    const QStringList lineas = lineas_fichas();
    const QString copia = ruta_programa(QStringLiteral("copia.htm"));
    for (auto _ : st) benchmark::DoNotOptimize(impresion::escribe_lineas_html(copia, lineas));
    st.counters["lineas"] = static_cast<double>(lineas.size());
}
BENCHMARK(MismasLineasDeUnaVez)->Unit(benchmark::kMillisecond);

// The same lines written as the run writes them: the first page, then 499 pages appended.
void MismasLineasPorPaginas(benchmark::State& st) {
    const QStringList lineas = lineas_fichas();
    std::vector<QStringList> paginas(1);
    for (const QString& l : lineas) {
        paginas.back() << l;
        if (l == QLatin1String("</html>")) paginas.emplace_back();
    }
    paginas.pop_back();
    const QString copia = ruta_programa(QStringLiteral("copia.htm"));
    for (auto _ : st)
        for (std::size_t p = 0; p < paginas.size(); ++p)
            benchmark::DoNotOptimize(impresion::escribe_lineas_html(copia, paginas[p], p > 0));
    st.counters["paginas"] = static_cast<double>(paginas.size());
}
BENCHMARK(MismasLineasPorPaginas)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
