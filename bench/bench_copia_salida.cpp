// The exit backup of a company of about 20 MB (200 MB with TARNEX_BENCH_GRANDE) against the archiver
// adding that file alone.

#include "comun/EmpresaMedida.h"
#include "core/base/NumerosFicheros.h"

#include "admin/CopiaSeguridadNube.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// Delivery notes with a kilobyte of remarks each, not all alike: a file of ~20 MB, ~200 MB with
// TARNEX_BENCH_GRANDE set.
bool prepara_empresa() {
    // Evaluated once for both benchmarks, which then work on the same company file. It is false
    // when the company does not open or no archiver is found.
    static const bool lista = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd || programa_archivador().isEmpty()) return false;
        medida::inserta_albaranes_con_observaciones(*bd, medida::tamano_grande() ? 190000 : 19000, 62);
        // The company is closed and the shared reference dropped before anything is timed, so the
        // benchmarks start from a file on disk that the program no longer holds as its current
        // company.
        bd->Close();
        estado().BaseDatosEmpresa.reset();
        estado().CarpetaCopias = QStringLiteral("COPIAS");
        estado().NumeroCopias = 1000;
        return true;
    }();
    return lista;
}

void BM_CopiaSalida(benchmark::State& state) {
    if (!prepara_empresa()) state.SkipWithError("no company or no 7za");
    for (auto _ : state)
        if (!copia_seguridad_nube(QStringLiteral("01.MDB"))) state.SkipWithError("the backup failed");
    // Outside the loop, hence untimed. The folder is the one set in CarpetaCopias.
    QDir(ruta_programa(QStringLiteral("COPIAS"))).removeRecursively();
}
BENCHMARK(BM_CopiaSalida)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ArchivadorSolo(benchmark::State& state) {
    if (!prepara_empresa()) state.SkipWithError("no company or no 7za");
    const QString archivo = ruta_programa(QStringLiteral("solo.7z"));
    for (auto _ : state) {
        QProcess p;
        p.start(programa_archivador(), {QStringLiteral("a"), archivo, ruta_programa(QStringLiteral("01.MDB")),
                                        QStringLiteral("-pClave"), QStringLiteral("-y"), QStringLiteral("-bd")});
        // start returns without waiting for the archiver; this wait, with no time limit, is what
        // brings its whole run into the measurement.
        p.waitForFinished(-1);
        if (p.exitCode() != 0) state.SkipWithError("7za failed");
        // The archive is removed untimed. The archiver's "a" command updates an archive that
        // already exists, so a leftover one would change the work of the next run.
        state.PauseTiming();
        QFile::remove(archivo);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchivadorSolo)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The application object is created before the benchmarks run and outlives them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
