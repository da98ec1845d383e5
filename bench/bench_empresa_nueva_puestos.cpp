// The new year's company made of a company file of 50, 450 and 900 MB while a colleague at another
// workstation (this program run again, a process of its own) saves a delivery note every 20 ms,
// each in its own write transaction that waits the data layer's usual 5 s for the file. Figures:
// the colleague's longest save (`espera_max_ms`, from its write's start to its commit), its
// refused saves (`rechazos`), its saves during the run (`guardados`) and the whole run
// (`segundos`); beside them the same figures with the copy the program made before, the whole file
// compacted inside the write hold. Under the suite's run the file is 1 to 7 MB.

#include "comun/ColegaMedida.h"
#include "comun/EmpresaMedida.h"

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "users/GuardaEmpresa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <functional>
#include <thread>

using namespace tarnex;

namespace {

QString fichero_empresa() { return ruta_programa(QStringLiteral("01.MDB")); }

// The company grown to `mb` MB: rows of a table of its own under an index (rebuilt by a
// compaction, as a company's documents are), kept from one size to the next.
bool crece_hasta(int mb) {
    auto bd = BaseDatos::abre(fichero_empresa());
    if (!bd->existe_tabla(QStringLiteral("Historico Medida"))) {
        bd->Execute(QStringLiteral("CREATE TABLE [Historico Medida] ([Clave] TEXT, [Datos] TEXT)"));
        bd->Execute(QStringLiteral("CREATE INDEX [Historico Medida Clave] ON [Historico Medida] ([Clave])"));
    }
    while (QFileInfo(fichero_empresa()).size() < (qint64(mb) << 20)) {
        Transaccion t(*bd);
        bd->Execute(medida::serie(mb < 100 ? 5000 : 100000) + QStringLiteral("INSERT INTO [Historico Medida] ([Clave], [Datos]) "
                                                           "SELECT hex(randomblob(12)), hex(randomblob(100)) FROM s"));
        t.confirma();
    }
    return true;
}

void quita_empresa_nueva() {
    QFile::remove(ruta_programa(QStringLiteral("07.MDB")));
    BaseDatos::abre(fichero_empresa())->Execute(QStringLiteral("DELETE FROM [Traspasos Empresa Nueva]"));
}

// `trabajo` run once per iteration while the colleague saves; its figures into `state`.
void junto_a_colega(benchmark::State& state, const std::function<bool()>& trabajo, const std::function<void()>& limpia) {
    const int mb = medida::a_escala(int(state.range(0)), int(state.range(0)) / 150 + 1);
    if (!crece_hasta(mb)) state.SkipWithError("no company");
    medida::RespuestasMedida r;
    fija_interfaz_mensajes(&r);
    medida::JuntoAColega c;
    for (auto _ : state) {
        c = medida::junto_a_colega(fichero_empresa(), trabajo);
        if (!c.hecho) {
            state.SkipWithError(qPrintable(QStringLiteral("the run did not end: ") + r.ultimo));
            break;
        }
        state.PauseTiming();
        limpia();
        state.ResumeTiming();
    }
    fija_interfaz_mensajes(nullptr);
    state.counters["MB"] = double(QFileInfo(fichero_empresa()).size()) / (1 << 20);
    state.counters["espera_max_ms"] = c.espera;
    state.counters["rechazos"] = c.rechazos;
    state.counters["guardados"] = c.guardados;
    state.counters["segundos"] = c.segundos;
}

// The program's run, as «Guardar» of a new company with what is pending kept makes it.
void BM_EmpresaNuevaJuntoAGuardados(benchmark::State& state) {
    junto_a_colega(
        state,
        [] {
            return crea_copia_empresa(
                {{0, QStringLiteral("7")}, {1, QStringLiteral("Nueva")}, {28, QStringLiteral("2026")}}, true);
        },
        quita_empresa_nueva);
    state.counters["objetivo_espera_max_ms"] = 1000;
    state.counters["objetivo_rechazos"] = 0;
}

// What the copy did before: the snapshot of the whole file (a compaction into a new file, by a
// reader of its own) taken inside the write hold of the company; the colleague's figures beside
// it, for comparison.
void BM_CopiaEnteraEnLaRetencion(benchmark::State& state) {
    const QString destino = ruta_programa(QStringLiteral("tmp/entera.MDB"));
    junto_a_colega(
        state,
        [&destino] {
            QDir().mkpath(ruta_programa(QStringLiteral("tmp")));
            auto bd = BaseDatos::abre(fichero_empresa());
            Transaccion retencion(*bd);
            std::thread lector([&destino] { BaseDatos::abre(fichero_empresa())->compacta_en(destino); });
            lector.join();
            retencion.confirma();
            return QFileInfo::exists(destino);
        },
        [&destino] { QFile::remove(destino); });
}
// Size by size, the program's run and then the former copy on the same file.
BENCHMARK(BM_EmpresaNuevaJuntoAGuardados)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaEnteraEnLaRetencion)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_EmpresaNuevaJuntoAGuardados)->Arg(450)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaEnteraEnLaRetencion)->Arg(450)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_EmpresaNuevaJuntoAGuardados)->Arg(900)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopiaEnteraEnLaRetencion)->Arg(900)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return medida::ejecuta_junto_a_colega(argc, argv);
}
