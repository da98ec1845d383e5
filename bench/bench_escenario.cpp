// One firm's business year (the Valencia firm, TicketBAI off) at the default size and at the
// large one: documents per second and the slowest step, for the later performance work to read.

#include "Escenario.h"
#include "comun/EmpresaMedida.h"
#include "core/base/NumerosFicheros.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using namespace tarnex::escenario;

void anio(benchmark::State& s, const Tamano& tamano) {
    double documentos = 0, lento = 0;
    QString paso_lento;
    int fallos = 0;
    for (auto _ : s) {
        QTemporaryDir dir;
        Conductor c(dir.path() + QStringLiteral("/programa"));
        Escenario e(c, firma_valencia(), tamano, 20260101u, {}, QStringLiteral(TARNEX_ESQUEMAS "/pain.008.001.02.xsd"));
        const Informe inf = e.ejecuta({});
        documentos += inf.documentos;
        fallos += static_cast<int>(inf.fallos.size());
        // Each disagreement named, for whoever reads the figures.
        for (const QString& f : inf.fallos) std::fprintf(stderr, "fallo: %s\n", f.toUtf8().constData());
        for (const TiempoPaso& p : inf.pasos)
            if (p.segundos > lento) {
                lento = p.segundos;
                paso_lento = p.paso;
            }
    }
    s.counters["documentos/s"] = benchmark::Counter(documentos, benchmark::Counter::kIsRate);
    s.counters["paso_mas_lento_s"] = lento;
    s.counters["fallos"] = fallos;
    s.SetLabel(paso_lento.toStdString());
}

// Under the suite's run of every benchmark, a year of one document of each kind a month.
Tamano normal() {
    Tamano t;
    if (!tarnex::medida::tamano_prueba()) return t;
    for (int* n : {&t.albaranes_mes, &t.pedidos_mes, &t.pedidos_proveedor_mes, &t.facturas_ventana_mes, &t.notas_mes,
                   &t.plantillas, &t.partes_mes})
        *n = 1;
    return t;
}

void BM_AnioNormal(benchmark::State& s) { anio(s, normal()); }
void BM_AnioGrande(benchmark::State& s) { anio(s, Tamano::grande()); }

BENCHMARK(BM_AnioNormal)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AnioGrande)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
