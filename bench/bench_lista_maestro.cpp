// The record list of a master of 100,000 clients: the time to show its first rows against a bare
// read of its first page in the same run (counter `razon`, at most 2), and the memory the list
// and the whole clients window take (counters in MB, under 100).

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "masters/clients/frmClientes.h"
#include "masters/common/ModeloListaMaestro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <vector>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Clientes = 100000;

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        bd->Execute(serie(Clientes) + QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [NIF]) "
                                                     "SELECT n, 'Cliente ' || n, 'B' || n FROM s"));
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

// The resident memory of the process in MB, 0 where the system does not tell it.
double memoria_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// What any list must do to show anything: its first page of rows read into memory.
qint64 lectura_desnuda(BaseDatos& bd) {
    QElapsedTimer t;
    t.start();
    std::vector<std::pair<qint64, QString>> filas;
    filas.reserve(ModeloListaMaestro::Pagina);
    bd.recorre_consulta(QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Clientes] WHERE ([Inactivo] = 0 OR "
                                       "[Inactivo] IS NULL) ORDER BY [Codigo] LIMIT ?"),
                        {ModeloListaMaestro::Pagina},
                        [&](std::vector<QVariant>& f) { filas.emplace_back(f[0].toLongLong(), f[1].toString()); });
    benchmark::DoNotOptimize(filas);
    return t.nsecsElapsed();
}

// The list's first rows as a view of 700 pixels asks them: the model loaded and the rows of one
// screen read, timed against lectura_desnuda. Then the list is shown in a view, scrolled to the
// last row and back, for its memory.
void BM_ListaClientesPrimerasFilas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    double desnuda = 0, lista = 0, memoria = 0;
    for (auto _ : s) {
        desnuda += static_cast<double>(lectura_desnuda(bd));
        const double antes = memoria_mb();
        ModeloListaMaestro modelo({QStringLiteral("Cod."), QStringLiteral("Razon Social")});
        QElapsedTimer t;
        t.start();
        modelo.carga(bd, {QStringLiteral("Clientes"), QStringLiteral("Razon Social"),
                          QStringLiteral("[Inactivo] = 0 OR [Inactivo] IS NULL"), 6});
        QString visto;
        for (int f = 0; f < 40; ++f) visto = modelo.texto(f, 1);
        lista += static_cast<double>(t.nsecsElapsed());
        if (modelo.texto(0, 0) != QLatin1String("000001")) s.SkipWithError("first row not shown");
        s.PauseTiming();
        {
            QTreeView vista;
            vista.setUniformRowHeights(true);
            vista.setModel(&modelo);
            vista.resize(300, 700);
            vista.show();
            QApplication::processEvents();
            if (modelo.fila_de(Clientes) != Clientes - 1) s.SkipWithError("last client not listed");
            vista.scrollTo(modelo.index(Clientes - 1, 0));
            QApplication::processEvents();
            vista.scrollToTop();
            QApplication::processEvents();
            memoria = std::max(memoria, memoria_mb() - antes);
        }
        s.ResumeTiming();
    }
    s.counters["razon"] = desnuda > 0 ? lista / desnuda : 0;
    s.counters["memoria_mb"] = memoria;
}
BENCHMARK(BM_ListaClientesPrimerasFilas)->Unit(benchmark::kMillisecond);

// The whole clients window on the same company: opened with its last client shown and marked
// in the list.
void BM_AbreClientes100000(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    double memoria = 0;
    for (auto _ : s) {
        const double antes = memoria_mb();
        frmClientes f;
        if (f.campo(0)->text().isEmpty()) s.SkipWithError("no client shown");
        memoria = std::max(memoria, memoria_mb() - antes);
    }
    s.counters["memoria_mb"] = memoria;
}
BENCHMARK(BM_AbreClientes100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
