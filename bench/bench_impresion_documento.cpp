// A 500-line invoice with a 40-item footer printed with its format, to a PDF QPrinter and to the
// recording back end, on a company made from the template.

#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/lienzo/LienzoGrabacion.h"
#include "printing/lienzo/LienzoPintor.h"

#include "PrincipalQt.h"
#include "comun/FacturaLarga.h"
#include "comun/EmpresaMedida.h"

#include <benchmark/benchmark.h>
#include <QPageLayout>
#include <QPrinter>

using namespace tarnex;
using namespace tarnex::medida;

namespace {


void FacturaPdf(benchmark::State& st) {
    prepara_factura_larga();
    const QString ruta = carpeta().path() + QStringLiteral("/factura.pdf");
    int paginas = 0;
    for (auto _ : st) {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(ruta);
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        impresion::LienzoPintor l(p);
        paginas = impresion::imprime_documento_formato(l, 1, NumeroFactura, false).paginas;
    }
    st.counters["paginas"] = paginas;
}
BENCHMARK(FacturaPdf)->Unit(benchmark::kMillisecond);

void FacturaGrabada(benchmark::State& st) {
    prepara_factura_larga();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        benchmark::DoNotOptimize(impresion::imprime_documento_formato(l, 1, NumeroFactura, false));
    }
}
BENCHMARK(FacturaGrabada)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
