// The clients listing with every field of the table, as the window runs it (rows read a batch at a time from
// the event loop and shown as they come), beside one bare prepared read of the same rows and
// columns on the sqlite3 C API (every cell read as text) in the same run, before and after the
// listing. Counters: `razon` (listing / bare read), the first rows' time against
// the bare read, the longest gap of a 10 ms timer during the listing, and the peak resident
// memory of the process. 15,000 clients (60,000 with TARNEX_BENCH_GRANDE) unless TARNEX_CLIENTES
// says otherwise.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/listados/frmListados.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <tuple>

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

int clientes() {
    const int n = qEnvironmentVariableIntValue("TARNEX_CLIENTES");
    return n > 0 ? n : tamano_grande() ? 60000 : 15000;
}

// Peak resident set of the process in MB, as the kernel counts it; 0 where it is not told.
double pico_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        moneda_euros();
        estado().MonedaPrincipal = 2;
        Transaccion tr(*b);
        b->Execute(serie(clientes()) +
                   QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Titular],[Razon Social],[Domicilio],[Codigo Postal],"
                                  "[Poblacion],[Provincia],[Pais],[Telefono 1],[E-Mail],[Persona Contacto],[NIF],"
                                  "[Riesgo],[Fecha Alta],[Observaciones]) "
                                  "SELECT n, 'Titular ' || n, 'Cliente ' || n || ' SL', 'Calle Mayor ' || n, 47001,"
                                  " 'Valladolid', 'Valladolid', 'España', '983000000', 'c' || n || '@correo.es',"
                                  " 'Persona ' || n, 'B' || (10000000 + n), n % 1000, '2024-03-15',"
                                  " 'Cliente de la zona centro, visita mensual' FROM s"));
        tr.confirma();
        return b;
    }();
    return bd.get();
}

// Every column of the clients, as "SELECT *" orders them.
QString columnas() {
    QStringList c;
    for (const DefCampo& f : prepara()->definicion_tabla(QStringLiteral("Clientes")).Campos)
        c << QLatin1Char('[') + f.Nombre + QLatin1Char(']');
    return c.join(QLatin1Char(','));
}

double lectura_ms = 0, lectura_cpu_ms = 0;

// CPU time of the process: on a shared machine the wall clock also counts other people's work.
double cpu_ms() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// The bare read: the same statement on the sqlite3 C API, every cell read as text, on its own
// connection to the same file. Wall and CPU milliseconds.
std::pair<double, double> lectura_desnuda(qint64* filas = nullptr) {
    static Desnuda d(prepara()->Name());
    static sqlite3_stmt* st =
        d.prepara(QStringLiteral("SELECT ") + columnas() + QStringLiteral(" FROM [Clientes] ORDER BY [Codigo]"));
    QElapsedTimer t;
    t.start();
    const double cpu = cpu_ms();
    qint64 n = 0;
    const int c = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < c; ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        ++n;
    }
    sqlite3_reset(st);
    if (filas) *filas = n;
    return {static_cast<double>(t.nsecsElapsed()) / 1e6, cpu_ms() - cpu};
}

void BM_LecturaDesnuda(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        qint64 filas = 0;
        std::tie(lectura_ms, lectura_cpu_ms) = lectura_desnuda(&filas);
        s.counters["filas"] = static_cast<double>(filas);
    }
    s.counters["pico_mb"] = pico_mb();
}
BENCHMARK(BM_LecturaDesnuda)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListadoClientesTodosLosCampos(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        listados::frmListados v;
        v.setTabla(QStringLiteral("Clientes"));
        if (!v.carga()) return s.SkipWithError("the window did not load");
        auto* lista = v.findChild<QListWidget*>(QStringLiteral("listaCampos"));
        // Every field of the table; the calculated columns read other tables and have no bare read.
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setSelected(lista->item(i)->data(Qt::UserRole).toInt() ==
                                        static_cast<int>(listados::OrigenEntrada::Campo));
        v.show();
        QApplication::processEvents();
        QElapsedTimer reloj;
        qint64 primeras = -1, ultimo_tic = 0, hueco = 0;
        QTimer tic;
        tic.setInterval(10);
        QObject::connect(&tic, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.elapsed();
            hueco = std::max(hueco, ahora - ultimo_tic);
            ultimo_tic = ahora;
            if (primeras < 0 && v.rejilla()->rowCount() > 0) primeras = ahora;
        });
        QEventLoop bucle;
        QObject::connect(&v, &listados::frmListados::listado_terminado, &bucle, &QEventLoop::quit);
        reloj.start();
        const double cpu = cpu_ms();
        tic.start();
        v.muestra_listado();
        if (v.en_marcha()) bucle.exec();
        const double total = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double total_cpu = cpu_ms() - cpu;
        hueco = std::max(hueco, reloj.elapsed() - ultimo_tic);
        // The bare read again right after the listing: the ratio is over the reads on either side
        // of it, in the same stretch of the machine.
        const auto despues = lectura_desnuda();
        if (lectura_ms > 0) {
            lectura_ms = (lectura_ms + despues.first) / 2;
            lectura_cpu_ms = (lectura_cpu_ms + despues.second) / 2;
        }
        s.counters["filas"] = v.rejilla()->rowCount();
        s.counters["listado_ms"] = total;
        s.counters["primeras_filas_ms"] = static_cast<double>(primeras);
        s.counters["hueco_max_ms"] = static_cast<double>(hueco);
        if (lectura_ms > 0) {
            s.counters["razon"] = total / lectura_ms;
            if (lectura_cpu_ms > 0) s.counters["razon_cpu"] = total_cpu / lectura_cpu_ms;
            s.counters["primeras_sobre_lectura"] = static_cast<double>(primeras) / lectura_ms;
        }
    }
    s.counters["pico_mb"] = pico_mb();
}
BENCHMARK(BM_ListadoClientesTodosLosCampos)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
