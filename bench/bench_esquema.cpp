// The template company written from nothing, the chain check on a current company, and a large
// old company brought up to date.

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "schema/Actualizaciones.h"
#include "schema/PasoEsquema.h"
#include "schema/PlantillaEmpresa.h"
#include "schema/TablasBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

QTemporaryDir* carpeta = nullptr;

void limpia_carpeta() {
    QDir d(carpeta->path());
    for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
}

void BM_ModeloDesdeCero(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        state.ResumeTiming();
        escribe_plantillas_si_faltan();
    }
}
BENCHMARK(BM_ModeloDesdeCero)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CadenaEmpresaAlDia(benchmark::State& state) {
    limpia_carpeta();
    escribe_plantillas_si_faltan();
    QFile::copy(carpeta->filePath("MODELO.MDB"), carpeta->filePath("01.MDB"));
    for (auto _ : state) ComprobarEstructuraBaseDatos("01.MDB");
}
BENCHMARK(BM_CadenaEmpresaAlDia)->Unit(benchmark::kMillisecond);

void BM_EmpresaAntiguaGrande(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        limpia_carpeta();
        {
            auto bd = BaseDatos::crea("01.MDB");
            crea_tablas_base(*bd);
            crea_registro_si_falta(*bd);
            Transaccion tr(*bd);
            for (int i = 0; i < 100000; ++i)
                bd->Execute("INSERT INTO Articulos (Referencia, Descripcion, PVP1, [Referencia Proveedor]) "
                            "VALUES (?, ?, ?, ?)",
                            {QStringLiteral("A%1").arg(i), QStringLiteral("Articulo %1").arg(i), i * 0.5,
                             QStringLiteral("P%1").arg(i)});
            for (int i = 0; i < 200000; ++i)
                bd->Execute("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, Precio) "
                            "VALUES (?, ?, ?, 1, 2)",
                            {i / 4, i % 4, QStringLiteral("A%1").arg(i % 100000)});
            tr.confirma();
            bd->Close();
        }
        state.ResumeTiming();
        ComprobarEstructuraBaseDatos("01.MDB");
    }
}
BENCHMARK(BM_EmpresaAntiguaGrande)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    fija_carpeta_configuracion(dir.path() + "/configuracion");
    estado().CarpetaPrograma = dir.path();
    estado().IgnorarErrores = true;
    registra_esquema();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
