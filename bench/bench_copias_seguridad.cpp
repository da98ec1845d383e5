// The backup on request of a company of about 20 MB (200 MB with TARNEX_BENCH_GRANDE) into a ZIP
// archive, against a snapshot of it plus zlib compressing its bytes in memory; and the restore of
// that archive.

#include "comun/EmpresaMedida.h"
#include "comun/HuecoInterfaz.h"

#include "admin/CopiaSeguridad.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

using namespace tarnex;

namespace {

// Delivery notes with a kilobyte of remarks each, not all alike: a file of ~20 MB, ~200 MB with
// TARNEX_BENCH_GRANDE set.
bool prepara_empresa() {
    static const bool lista = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::inserta_albaranes_con_observaciones(*bd, medida::tamano_grande() ? 190000 : 19000, 71);
        bd->Close();
        estado().BaseDatosEmpresa.reset();
        return true;
    }();
    return lista;
}

QString archivo() {
    return ruta_programa(QStringLiteral("Copia_Tarnex_medida.ZIP"));
}

void BM_CopiaZip(benchmark::State& state) {
    if (!prepara_empresa()) state.SkipWithError("no company");
    for (auto _ : state) hace_copia_zip(archivo(), {QStringLiteral("01.MDB")});
    state.counters["MB"] = double(QFile(ruta_programa(QStringLiteral("01.MDB"))).size()) / (1 << 20);
}
BENCHMARK(BM_CopiaZip)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same backup as the window makes it, on its worker: "hueco_ms" is the longest the window
// went without answering.
void BM_CopiaZipEnFondo(benchmark::State& state) {
    if (!prepara_empresa()) state.SkipWithError("no company");
    double hueco = 0;
    for (auto _ : state)
        hueco = medida::hueco_interfaz_ms([](Avance& a) { hace_copia_zip(archivo(), {QStringLiteral("01.MDB")}, &a); });
    state.counters["hueco_ms"] = hueco;
    state.counters["objetivo_hueco_ms"] = 100;
}
BENCHMARK(BM_CopiaZipEnFondo)->Unit(benchmark::kMillisecond)->Iterations(2);

// What a backup cannot do without: a consistent snapshot and deflating every byte of it.
void BM_InstantaneaYCompresion(benchmark::State& state) {
    if (!prepara_empresa()) state.SkipWithError("no company");
    const QString copia = ruta_programa(QStringLiteral("tmp/instantanea.MDB"));
    for (auto _ : state) {
        QFile::remove(copia);
        BaseDatos::abre(ruta_programa(QStringLiteral("01.MDB")), true)->compacta_en(copia);
        QFile f(copia);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        uLongf largo = compressBound(static_cast<uLong>(bytes.size()));
        std::vector<Bytef> salida(largo);
        if (compress2(salida.data(), &largo, reinterpret_cast<const Bytef*>(bytes.constData()),
                      static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
            state.SkipWithError("compress2 failed");
        benchmark::DoNotOptimize(largo);
    }
    QFile::remove(copia);
}
BENCHMARK(BM_InstantaneaYCompresion)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Restauracion(benchmark::State& state) {
    if (!prepara_empresa()) state.SkipWithError("no company");
    if (!QFile::exists(archivo())) hace_copia_zip(archivo(), {QStringLiteral("01.MDB")});
    for (auto _ : state) restaura_copia(archivo(), {QStringLiteral("01.MDB")});
}
BENCHMARK(BM_Restauracion)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_con_ventanas(argc, argv);
}
