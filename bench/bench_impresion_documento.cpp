// A 500-line invoice with a 40-item footer printed with its format, to a PDF QPrinter and to the
// recording back end, on a company made from the template. Beside it, record cards of a 30-item
// card format, and the header band of a document format holding the same 30 items.

#include "core/data/ModBasedatos.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/lienzo/LienzoGrabacion.h"
#include "printing/lienzo/LienzoPintor.h"

#include "PrincipalQt.h"
#include "comun/FacturaLarga.h"
#include "comun/FichasMedida.h"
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

// 500 client cards, one job each, on the recording back end.
void FichasClientes(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        for (int c = 1; c <= Clientes; ++c)
            benchmark::DoNotOptimize(impresion::imprime_ficha(l, 1, c, false));
    }
    st.counters["fichas"] = Clientes;
}
BENCHMARK(FichasClientes)->Unit(benchmark::kMillisecond);

// One card against the header band of a document holding the same 30 items.
void FichaUna(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        benchmark::DoNotOptimize(impresion::imprime_ficha(l, 1, 7, false));
    }
}
BENCHMARK(FichaUna)->Unit(benchmark::kMicrosecond);

void CabeceraMismosItems(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        benchmark::DoNotOptimize(impresion::imprime_documento_formato(l, FormatoRecibo, 1, false));
    }
}
BENCHMARK(CabeceraMismosItems)->Unit(benchmark::kMicrosecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
