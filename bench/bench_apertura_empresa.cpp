// Opening a company of 100,000 sales invoices of three lines (2,000 under the suite's run) with
// both agencies off, as the program opens it once chosen, under its own registration: the
// company's data and options read, what a dead run left settled and the senders started
// (`abre_empresa`), all at once on the interface thread: the whole opening (`apertura_ms`, median
// of eleven, what the window is frozen for) and, apart, the senders' start alone (`envios_ms`).

#include "app/RegistroPrograma.h"
#include "comun/Alternadas.h"
#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/services/AperturaEmpresa.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

using namespace tarnex;

void BM_AperturaEmpresaGrande(benchmark::State& state) {
    auto bd = medida::abre_empresa_plantilla();
    if (!bd) return state.SkipWithError("no company");
    registra_programa();
    const int facturas = medida::a_escala(100000, 2000);
    bd->BeginTrans();
    bd->Execute(medida::serie(facturas) +
                QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente, Fecha, SerieE, NumeroE, Emitida, "
                               "Moneda) SELECT n, 1, date('2024-01-01', '+' || (n % 700) || ' days'), 'F', n, 1, 2 FROM s"));
    bd->Execute(medida::serie(facturas * 3) +
                QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Descripcion, Cantidad, "
                               "Precio, IVA) SELECT (n + 2) / 3, (n + 2) % 3 + 1, 'A', 'Articulo', 1, 10.5, 21 FROM s"));
    bd->CommitTrans();
    bd.reset();
    estado().BaseDatosEmpresa.reset();
    for (auto _ : state) {
        std::vector<double> apertura, envios;
        for (int i = 0; i < 11; ++i) {
            estado().BaseDatosEmpresa.reset();
            QElapsedTimer t;
            t.start();
            abre_empresa();
            apertura.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            estado().BaseDatosEmpresa.reset();
            t.restart();
            if (servicio_empresa_abierta) servicio_empresa_abierta();
            envios.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        state.counters["apertura_ms"] = medida::mediana_de(apertura);
        state.counters["objetivo_apertura_ms"] = 100;
        state.counters["envios_ms"] = medida::mediana_de(envios);
        state.counters["facturas"] = facturas;
    }
    estado().BaseDatosEmpresa.reset();
}
BENCHMARK(BM_AperturaEmpresaGrande)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
