// The clients listing with every field of the table, as the window runs it (rows read a batch at a time from
// the event loop and shown as they come), beside one bare prepared read of the same rows and
// columns on the sqlite3 C API (every cell read as text) in the same run, before and after the
// listing. Counters: `razon` (listing / bare read), the first rows' time (when the grid first
// takes rows, by its model's own signal) against the bare read, the longest gap of a 10 ms timer
// during the listing, and the memory the listing
// holds, measured apart (`BM_MemoriaListado`): the peak resident set of a process of its own that
// makes the company, opens the window and runs the listing to its end (`pico_mb`), less that of
// one that only makes the company and opens the window (`memoria_mb`), each peak counted from the
// end of the set-up; and (`BM_MemoriaListadoConCalculados`) the listing with every entry of the
// window's list, the calculated ones that read the invoices and receipts included, in a process of
// its own over the company made here (comun/MemoriaAparte.h: its peak over a process that only opens
// the company). 15,000 clients and 25,000 invoices of two lines (60,000 and 100,000 with
// TARNEX_BENCH_GRANDE) unless TARNEX_CLIENTES says otherwise, each client with a note of 400
// characters.

#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/listados/frmListados.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <tuple>

#include "comun/Desnuda.h"
#include "comun/HuecoInterfaz.h"
#include "comun/EmpresaMedida.h"
#include "comun/MemoriaAparte.h"
#include "core/config/Configuracion.h"
#include "schema/PlantillaEmpresa.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

int clientes() {
    const int n = qEnvironmentVariableIntValue("TARNEX_CLIENTES");
    return n > 0 ? n : tamano_grande() ? 60000 : 15000;
}
int facturas() { return tamano_grande() ? 100000 : 25000; }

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
                                  // A note of 400 characters, words apart.
                                  " substr('Cliente ' || n || ': ' || replace(hex(zeroblob(12)), '00',"
                                  " 'zona centro, visita mensual, pedido habitual. '), 1, 400) FROM s"));
        // Invoices spread over the clients (a tenth without any), dated over three years, for the
        // calculated columns.
        inserta_facturas_clientes(*b, facturas(), clientes() - clientes() / 10);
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
}
BENCHMARK(BM_LecturaDesnuda)->Iterations(1)->Unit(benchmark::kMillisecond);

// The listing window on the clients with every field of the table chosen (the calculated columns
// read other tables and have no bare read; `calculados` chooses them too), shown.
bool abre_ventana(listados::frmListados& v, bool calculados = false) {
    v.setTabla(QStringLiteral("Clientes"));
    if (!v.carga()) return false;
    auto* lista = v.findChild<QListWidget*>(QStringLiteral("listaCampos"));
    for (int i = 0; i < lista->count(); ++i) {
        const int origen = lista->item(i)->data(Qt::UserRole).toInt();
        lista->item(i)->setSelected(origen == static_cast<int>(listados::OrigenEntrada::Campo) ||
                                    (calculados && origen == static_cast<int>(listados::OrigenEntrada::Calculado)));
    }
    v.show();
    QApplication::processEvents();
    return true;
}

void BM_ListadoClientesTodosLosCampos(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        listados::frmListados v;
        if (!abre_ventana(v)) return s.SkipWithError("the window did not load");
        medida::SondaHueco sonda;
        // A 10 ms timer cannot tell the first rows' time below 10 ms: the grid's own signal can.
        double primeras = -1;
        QObject::connect(v.rejilla()->model(), &QAbstractItemModel::rowsInserted, &v, [&] {
            if (primeras < 0) primeras = static_cast<double>(sonda.reloj().nsecsElapsed()) / 1e6;
        });
        QEventLoop bucle;
        QObject::connect(&v, &listados::frmListados::listado_terminado, &bucle, &QEventLoop::quit);
        const double cpu = cpu_ms();
        sonda.empieza();
        v.muestra_listado();
        if (v.en_marcha()) bucle.exec();
        const double total = static_cast<double>(sonda.reloj().nsecsElapsed()) / 1e6;
        const double total_cpu = cpu_ms() - cpu;
        const qint64 hueco = sonda.maximo_ms();
        // The bare read again right after the listing: the ratio is over the reads on either side
        // of it, in the same stretch of the machine.
        const auto despues = lectura_desnuda();
        if (lectura_ms > 0) {
            lectura_ms = (lectura_ms + despues.first) / 2;
            lectura_cpu_ms = (lectura_cpu_ms + despues.second) / 2;
        }
        s.counters["filas"] = v.rejilla()->rowCount();
        s.counters["listado_ms"] = total;
        s.counters["primeras_filas_ms"] = primeras;
        s.counters["hueco_max_ms"] = static_cast<double>(hueco);
        s.counters["objetivo_hueco_max_ms"] = 100;
        if (lectura_ms > 0) {
            s.counters["razon"] = total / lectura_ms;
            if (lectura_cpu_ms > 0) s.counters["razon_cpu"] = total_cpu / lectura_cpu_ms;
            s.counters["primeras_sobre_lectura"] = primeras / lectura_ms;
            s.counters["objetivo_razon"] = 2.5;
            s.counters["objetivo_primeras_sobre_lectura"] = 0.1;
        }
    }
}
BENCHMARK(BM_ListadoClientesTodosLosCampos)->Iterations(1)->Unit(benchmark::kMillisecond);

// The process of its own that `BM_MemoriaListado` starts: the company, the window, and with
// `listado` the listing to its end; it prints its peak resident set, counted from the end of the
// set-up (the heap of the set-up given back and the peak reset to what is resident then).
int proceso_de_memoria(bool listado) {
    if (!prepara()) return 1;
    listados::frmListados v;
    if (!abre_ventana(v)) return 1;
    malloc_trim(0);
    if (QFile f(QStringLiteral("/proc/self/clear_refs")); f.open(QIODevice::WriteOnly)) f.write("5");
    if (listado) {
        QEventLoop bucle;
        QObject::connect(&v, &listados::frmListados::listado_terminado, &bucle, &QEventLoop::quit);
        v.muestra_listado();
        if (v.en_marcha()) bucle.exec();
        if (v.rejilla()->rowCount() == 0) return 1;
    }
    printf("pico_mb=%f\n", pico_mb());
    fflush(stdout);
    return 0;
}

// The peak of a process of its own (`modo` "listado" or "preparado"); -1 when it failed.
double pico_de_proceso(const char* modo) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TARNEX_MEMORIA_LISTADO"), QString::fromLatin1(modo));
    p.setProcessEnvironment(entorno);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return -1;
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
        if (l.startsWith("pico_mb=")) return l.mid(8).toDouble();
    return -1;
}

void BM_MemoriaListado(benchmark::State& s) {
    for (auto _ : s) {
        const double listado = pico_de_proceso("listado");
        const double preparado = pico_de_proceso("preparado");
        if (listado < 0 || preparado < 0) return s.SkipWithError("the measuring process failed");
        s.counters["pico_mb"] = listado;
        s.counters["preparado_mb"] = preparado;
        s.counters["memoria_mb"] = listado - preparado;
        s.counters["objetivo_pico_mb"] = 150;
    }
}
BENCHMARK(BM_MemoriaListado)->Iterations(1)->Unit(benchmark::kMillisecond);

// A memory child of BM_MemoriaListadoConCalculados: the parent's company opened from its folder.
bool abre_empresa_del_padre() {
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = dato_hijo();
    fija_carpeta_configuracion(QDir(e.CarpetaPrograma).filePath(QStringLiteral("cnf")));
    registra_esquema();
    moneda_euros();
    e.MonedaPrincipal = 2;
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
    return e.BaseDatosEmpresa != nullptr;
}

// Its work: the window with every entry chosen, listed to its end.
bool lista_con_calculados(const QString&) {
    listados::frmListados v;
    if (!abre_ventana(v, true)) return false;
    QEventLoop bucle;
    QObject::connect(&v, &listados::frmListados::listado_terminado, &bucle, &QEventLoop::quit);
    v.muestra_listado();
    if (v.en_marcha()) bucle.exec();
    return v.rejilla()->rowCount() >= clientes();
}

void BM_MemoriaListadoConCalculados(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        const double mb = memoria_aparte_mb(QStringLiteral("calculados"), carpeta().path());
        if (mb < 0) return s.SkipWithError("the memory child failed");
        s.counters["pico_mb"] = mb;
        s.counters["objetivo_pico_mb"] = 150;
    }
}
BENCHMARK(BM_MemoriaListadoConCalculados)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int hijo = hijo_memoria(argc, argv, abre_empresa_del_padre, lista_con_calculados);
    if (hijo >= 0) return hijo;
    const QByteArray modo = qgetenv("TARNEX_MEMORIA_LISTADO");
    if (!modo.isEmpty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        tarnex::numeros_de_ficheros_en_c();
        const int r = proceso_de_memoria(modo == "listado");
        estado().BaseDatosEmpresa.reset();
        return r;
    }
    return ejecuta_con_ventanas(argc, argv);
}
