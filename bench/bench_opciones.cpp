// Opening the options window (its five category loads, the twenty favourite lists on a company
// with 200 print formats) and the label layout window with its font list.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "ui/dialogs/options/FavoritosFormatos.h"
#include "ui/dialogs/options/frmOpcionesEtiquetas.h"
#include "ui/dialogs/options/frmOpcionesGenerales.h"

#include <QApplication>
#include <QFontDatabase>
#include "PrincipalQt.h"

#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// The template company with its record and 200 document and record-card formats, made once.
bool prepara() {
    // The setup runs on the first call and its outcome is kept, so a failed opening isn't tried
    // again.
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        estado().DescripcionEmpresa = QStringLiteral("1");
        // Adds the company record only when the table is empty, so a template that brings one
        // doesn't get a second.
        if (bd->valor_consulta(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]")).toInt() == 0)
            bd->Execute(QStringLiteral("INSERT INTO [Datos Empresa] ([Codigo], [Nombre]) VALUES (1, 'Empresa')"));
        const auto& filas = opciones::filas_favoritos();
        // Cycles through the first twenty favourite lists, giving each ten formats: i = 23 goes to
        // entry 3 with code 1023. The list must hold at least twenty entries.
        for (int i = 0; i < 200; ++i) {
            const auto& f = filas[static_cast<std::size_t>(i % 20)];
            // A table name can't be a bound parameter, so it is put into the text; the values are
            // bound.
            bd->Execute(QStringLiteral("INSERT INTO [%1] ([Codigo], [Descripcion], [Fichero]) VALUES (?, ?, ?)")
                            .arg(f.documentos ? QStringLiteral("Formatos Impresion Documentos")
                                              : QStringLiteral("Formatos Impresion Ficheros")),
                        {1000 + i, QStringLiteral("Formato %1").arg(i), QString::fromUtf8(f.fichero)});
        }
        // Qt needs its application object to list fonts, so prepara is called from inside the
        // benchmarks.
        estado().FuentesPantalla = QFontDatabase::families();
        return true;
    }();
    return hecho;
}

void BM_AbreOpcionesGenerales(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        // The window is built and destroyed in every pass without being shown, so the time covers
        // both ends of its life.
        frmOpcionesGenerales f;
        benchmark::DoNotOptimize(&f);
    }
}
BENCHMARK(BM_AbreOpcionesGenerales)->Unit(benchmark::kMillisecond);

void BM_AbreOpcionesEtiquetas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        frmOpcionesEtiquetas f;
        benchmark::DoNotOptimize(&f);
    }
}
BENCHMARK(BM_AbreOpcionesEtiquetas)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
