// The document PDF engine: a 500-line invoice with a 40-item footer into a PDF file and onto the
// recording writer, and 200 one-page invoices into one file, on a company made from the template.

#include "core/base/EstadoPrograma.h"
#include "printing/pdf/DocumentoPdf.h"

#include "PrincipalQt.h"
#include "comun/FacturaLarga.h"
#include "comun/EmpresaMedida.h"

#include <benchmark/benchmark.h>

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Times the PDF engine over one set of invoices that is built on the first call and shared by the
// rest. Each benchmark calls prepara before its loop, so the inserts stay off the clock, and then
// hands a list of marked documents to escribe_documentos_pdf. Two benchmarks let it write a file
// in the measuring folder and report the page count of their last round; the other passes in a
// recording writer.
constexpr int Cortas = 200;   // one-page invoices, numbers 2500001...

void prepara() {
    static bool hecho = false;
    if (hecho) return;
    // Set before the work, so the data is attempted once per process and the same invoice numbers
    // are not inserted twice.
    hecho = true;
    prepara_factura_larga();
    if (!estado().BaseDatosEmpresa) return;
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    // One transaction covers the 200 headers and their 2,000 lines, with a single commit at the
    // end.
    Transaccion tr(bd);
    for (int d = 1; d <= Cortas; ++d) {
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Moneda]) "
                                  "VALUES (?, 2)"),
                   {2500000 + d});
        for (int n = 1; n <= 10; ++n)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], "
                                      "[Articulo], [Descripcion], [Cantidad], [Precio], [IVA]) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 21)"),
                       {2500000 + d, n, QStringLiteral("A%1").arg(n),
                        QStringLiteral("Articulo %1").arg(n), n, 9.95});
    }
    tr.confirma();
}

void FacturaLargaPdf(benchmark::State& st) {
    prepara();
    const QString ruta = carpeta().path() + QStringLiteral("/factura.pdf");
    int paginas = 0;
    for (auto _ : st)
        paginas = impresion::escribe_documentos_pdf(1, {{QString::number(NumeroFactura), true}}, ruta).paginas;
    st.counters["paginas"] = paginas;
}
BENCHMARK(FacturaLargaPdf)->Unit(benchmark::kMillisecond);

void FacturaLargaGrabada(benchmark::State& st) {
    prepara();
    for (auto _ : st) {
        // Made anew each round, so nothing recorded carries over; its construction and destruction
        // count in the time.
        impresion::PdfDocGrabacion pdf;
        benchmark::DoNotOptimize(impresion::escribe_documentos_pdf(
            pdf, 1, {{QString::number(NumeroFactura), true}}, carpeta().path() + QStringLiteral("/g.pdf")));
    }
}
BENCHMARK(FacturaLargaGrabada)->Unit(benchmark::kMillisecond);

void DoscientasFacturasPdf(benchmark::State& st) {
    prepara();
    std::vector<impresion::DocumentoMarcado> lista;
    // Filled before the loop, with the same numbers prepara gave its headers.
    for (int d = 1; d <= Cortas; ++d) lista.push_back({QString::number(2500000 + d), true});
    const QString ruta = carpeta().path() + QStringLiteral("/doscientas.pdf");
    int paginas = 0;
    for (auto _ : st) paginas = impresion::escribe_documentos_pdf(1, lista, ruta).paginas;
    st.counters["paginas"] = paginas;
}
BENCHMARK(DoscientasFacturasPdf)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
