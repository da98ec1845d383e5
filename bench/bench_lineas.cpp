// The totals pass of a document's line grid over 100 lines (the model only, nothing painted):
// plain, and with the SIGAUS levy, which looks each line's article up by its description.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/TotalesLineas.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// A company with 2,000 articles, a tenth of them in a family named SIGAUS.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO [Familias] ([Codigo], [Nombre]) VALUES (1, 'Sigaus'), (2, 'Otros')"));
        for (int i = 0; i < 2000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Familia], "
                                       "[Peso]) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("A%1").arg(i), QStringLiteral("Articulo %1").arg(i),
                         i % 10 ? 2 : 1, 1.5});
        tr.confirma();
        return true;
    }();
    return hecho;
}

void cien_lineas(ModeloLineas& m) {
    const char* tipos[] = {"21", "10", "4"};
    const char* recargos[] = {"5,2", "1,4", "0,5"};
    m.fija_filas(101);
    for (int f = 1; f <= 100; ++f) {
        if (f % 25 == 0) {
            m.fija_texto(f, col::Descripcion, texto_total_partida());
            continue;
        }
        m.fija_texto(f, col::Articulo, QStringLiteral("A%1").arg(f * 7));
        m.fija_texto(f, col::Descripcion, QStringLiteral("Articulo %1").arg(f * 7));
        m.fija_texto(f, col::Cantidad, QString::number(1 + f % 9));
        m.fija_texto(f, col::Precio, QStringLiteral("%1,25").arg(f));
        m.fija_texto(f, col::Descuento, f % 3 ? QStringLiteral("0") : QStringLiteral("10"));
        m.fija_texto(f, col::IVA, QString::fromLatin1(tipos[f % 3]));
        m.fija_texto(f, col::RE, QString::fromLatin1(recargos[f % 3]));
    }
}

void pasada(benchmark::State& st, bool sigaus) {
    if (!prepara()) {
        st.SkipWithError("no se ha podido crear la empresa");
        return;
    }
    PerfilLineas perfil = PerfilLineas::facturas_venta();
    ModeloLineas m;
    cien_lineas(m);
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    e.gastos = QStringLiteral("12,30");
    e.retencion = QStringLiteral("15");
    e.aplicar_comision = QStringLiteral("Total");
    e.sigaus = sigaus;
    for (auto _ : st) {
        ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
        benchmark::DoNotOptimize(r);
    }
}

void BM_TotalesCienLineas(benchmark::State& st) {
    pasada(st, false);
}
BENCHMARK(BM_TotalesCienLineas)->Unit(benchmark::kMicrosecond);

void BM_TotalesCienLineasSigaus(benchmark::State& st) {
    pasada(st, true);
}
BENCHMARK(BM_TotalesCienLineasSigaus)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
