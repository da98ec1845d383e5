// Hot paths of the data layer: a keyed lookup and the next document number of a series (each
// through the layer and as a bare prepared statement on the same file, their ratio timed in
// alternating rounds inside the yardstick's benchmark and printed at the end with its aim), the widening
// of a line table, opening a large SQL recordset, and editing every row of a table recordset and
// of an SQL recordset. Each works on a company file in a temporary program folder, filled once.

#include "core/base/NumerosFicheros.h"
#include "core/data/AmpliacionCampos.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/base/EstadoPrograma.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tarnex;

namespace {

constexpr int Articulos = 100000;
constexpr int Cabeceras = 1000000;
constexpr int Lineas = 100000;

QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

// The company file, made on first use.
BaseDatos& empresa() {
    static std::shared_ptr<BaseDatos> bd = [] {
        estado().CarpetaPrograma = carpeta().path();
        estado().FicheroEmpresa = QStringLiteral("01.MDB");
        auto b = BaseDatos::crea(estado().FicheroEmpresa);
        DefTabla art;
        art.Nombre = QStringLiteral("Articulos");
        art.Campos = {{"Referencia", TipoCampo::Texto, 25},
                      {"Descripcion", TipoCampo::Texto, 60},
                      {"Referencia Proveedor 1", TipoCampo::Texto, 25},
                      {"Stock", TipoCampo::Doble, 0, 0},
                      {"PVP1", TipoCampo::Doble, 0, 0},
                      {"Familia", TipoCampo::Largo},
                      {"Alta", TipoCampo::FechaHora},
                      {"Bloqueado", TipoCampo::SiNo}};
        art.Indices = {{"PrimaryKey", {"Referencia"}, true},
                       {"Descripcion", {"Descripcion"}},
                       {"ART_ZRPRO", {"Referencia Proveedor 1"}}};
        b->crea_tabla(art);
        DefTabla cab;
        cab.Nombre = QStringLiteral("Cabecera Facturas de Venta");
        cab.Campos = {{"Numero", TipoCampo::Largo},
                      {"Fecha", TipoCampo::FechaHora},
                      {"Cliente", TipoCampo::Largo},
                      {"Total", TipoCampo::Doble, 0, 0}};
        cab.Indices = {{"PrimaryKey", {"Numero"}, true}, {"Cliente", {"Cliente"}}};
        b->crea_tabla(cab);
        Transaccion t(*b);
        b->Execute(
            QStringLiteral(
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x < ") +
            QString::number(Articulos) +
            QStringLiteral(
                ") INSERT INTO Articulos (Referencia, Descripcion, [Referencia Proveedor 1], "
                "Stock, PVP1, Familia, Alta) SELECT printf('ART%06d', x), "
                "printf('Artículo número %d', x), printf('PR%06d', x), x % 100, x / 7.0, "
                "x % 40, date('2020-01-01', '+' || (x % 2000) || ' days') FROM n"));
        // A million invoices over 20 series, 50,000 in each.
        b->Execute(QStringLiteral(
                       "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM n WHERE x < ") +
                   QString::number(Cabeceras - 1) +
                   QStringLiteral(
                       ") INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Total) "
                       "SELECT (10 + x % 20) * 100000 + 1 + x / 20, '2024-05-01', x % 500, "
                       "x * 0.01 FROM n"));
        t.confirma();
        estado().BaseDatosEmpresa = b;
        return b;
    }();
    return *bd;
}

void BM_BusquedaPorClave(benchmark::State& state) {
    empresa();
    std::mt19937 azar(7);
    std::uniform_int_distribution<int> dist(1, Articulos);
    for (auto _ : state) {
        const int n = dist(azar);
        const QString ref = QStringLiteral("ART%1").arg(n, 6, 10, QLatin1Char('0'));
        const QString d =
            descripcion_codigo(QStringLiteral("Articulos"), ref, QStringLiteral("Descripcion"));
        if (d != QStringLiteral("Artículo número %1").arg(n)) {
            state.SkipWithError("the lookup did not find the row");
            break;
        }
    }
}
BENCHMARK(BM_BusquedaPorClave)->Unit(benchmark::kMicrosecond);

void BM_SiguienteNumeroSerie(benchmark::State& state) {
    empresa();
    int serie = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            siguiente_numero(QStringLiteral("Cabecera Facturas de Venta"), 0, serie));
        serie = serie == 29 ? 10 : serie + 1;
    }
}
BENCHMARK(BM_SiguienteNumeroSerie)->Unit(benchmark::kMicrosecond);

void BM_SiguienteNumeroPlano(benchmark::State& state) {
    empresa();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            siguiente_numero(QStringLiteral("Cabecera Facturas de Venta"), 0, 99));
}
BENCHMARK(BM_SiguienteNumeroPlano)->Unit(benchmark::kMicrosecond);

// The next number of a series as a bare prepared statement on its own connection to the same
// file; `razon` is the program's time for the same series over it.
void BM_SiguienteNumeroDesnudo(benchmark::State& state) {
    BaseDatos& bd = empresa();
    sqlite3* h = nullptr;
    sqlite3_open_v2(bd.Name().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT max(Numero) FROM \"Cabecera Facturas de Venta\" "
                       "WHERE Numero BETWEEN ?1 AND ?2",
                       -1, &st, nullptr);
    const auto desnudo = [st](int serie) {
        sqlite3_bind_int(st, 1, serie * 100000);
        sqlite3_bind_int(st, 2, serie * 100000 + 99999);
        qint64 n = serie * 100000 + 1;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            n = sqlite3_column_int64(st, 0) + 1;
        sqlite3_reset(st);
        return n;
    };
    for (int serie = 10; serie < 30; ++serie)
        if (QStringLiteral("%1").arg(desnudo(serie) - serie * 100000, 5, 10, QLatin1Char('0')) !=
            siguiente_numero(QStringLiteral("Cabecera Facturas de Venta"), 0, serie))
            state.SkipWithError("the bare statement and the program differ");
    int serie = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(desnudo(serie));
        serie = serie == 29 ? 10 : serie + 1;
    }
    // The program over the same series, timed here too so that the ratio is of one run.
    constexpr int Veces = 2000;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < Veces; ++i)
        benchmark::DoNotOptimize(
            siguiente_numero(QStringLiteral("Cabecera Facturas de Venta"), 0, 10 + i % 20));
    const double programa = static_cast<double>(reloj.nsecsElapsed()) / Veces;
    reloj.restart();
    for (int i = 0; i < Veces; ++i) benchmark::DoNotOptimize(desnudo(10 + i % 20));
    const double bare = static_cast<double>(reloj.nsecsElapsed()) / Veces;
    state.counters["razon"] = bare > 0 ? programa / bare : 0;
    state.counters["objetivo_razon"] = 2;
    sqlite3_finalize(st);
    sqlite3_close(h);
}
BENCHMARK(BM_SiguienteNumeroDesnudo)->Unit(benchmark::kMicrosecond);

void BM_AmpliacionLineas(benchmark::State& state) {
    BaseDatos& bd = empresa();
    // Each run makes tables of its own, also when the benchmark is repeated.
    static int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString tipo = QStringLiteral("Pruebas %1").arg(++vuelta);
        DefTabla lin;
        lin.Nombre = QStringLiteral("Lineas ") + tipo;
        lin.Campos = {{"Numero", TipoCampo::Largo},
                      {"Linea", TipoCampo::Largo},
                      {"Cantidad", TipoCampo::Doble, 0, 0},
                      {"Articulo", TipoCampo::Texto, 15, QString()},
                      {"Descripcion", TipoCampo::Texto, 40, QString()},
                      {"Precio", TipoCampo::Doble, 0, 0},
                      {"Descuento", TipoCampo::Doble, 0, 0},
                      {"Importe", TipoCampo::Doble, 0, 0}};
        lin.Indices = {{"PrimaryKey", {"Numero", "Linea"}, true}, {"Articulo", {"Articulo"}}};
        bd.crea_tabla(lin);
        bd.Execute(
            QStringLiteral(
                "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM n WHERE x < ") +
            QString::number(Lineas - 1) + QStringLiteral(") INSERT INTO ") +
            cita_identificador(lin.Nombre) +
            QStringLiteral(" (Numero, Linea, Cantidad, Articulo, Descripcion, Precio) SELECT "
                           "2400001 + x / 10, x % 10, 1 + x % 5, printf('ART%06d', x % 100000), "
                           "printf('Descripción de la línea %d', x), x / 3.0 FROM n"));
        state.ResumeTiming();
        if (!ampliar_campos_lineas(tipo)) state.SkipWithError("the widening failed");
    }
    state.counters["filas/s"] = benchmark::Counter(static_cast<double>(Lineas) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AmpliacionLineas)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AbrirYContarRecordset(benchmark::State& state) {
    BaseDatos& bd = empresa();
    for (auto _ : state) {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM Articulos"));
        rs->MoveLast();
        rs->MoveFirst();
        if (rs->RecordCount() != Articulos) state.SkipWithError("incomplete count");
    }
}
BENCHMARK(BM_AbrirYContarRecordset)->Unit(benchmark::kMillisecond);

// The same keyed lookup as a table recordset's Seek, through the layer and as a bare prepared
// statement on its own connection to the same file: the layer's own cost is their ratio.
void BM_BusquedaCapa(benchmark::State& state) {
    BaseDatos& bd = empresa();
    std::mt19937 azar(7);
    std::uniform_int_distribution<int> dist(1, Articulos);
    for (auto _ : state) {
        const QString ref = QStringLiteral("ART%1").arg(dist(azar), 6, 10, QLatin1Char('0'));
        auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla);
        rs->Seek(QStringLiteral("="), ref);
        if (rs->NoMatch()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(rs->valor(QStringLiteral("Descripcion")));
    }
}
BENCHMARK(BM_BusquedaCapa)->Unit(benchmark::kMicrosecond);

void BM_BusquedaSentenciaDesnuda(benchmark::State& state) {
    BaseDatos& bd = empresa();
    sqlite3* h = nullptr;
    sqlite3_open_v2(bd.Name().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT rowid,* FROM Articulos WHERE Referencia=?1 LIMIT 1", -1, &st,
                       nullptr);
    std::mt19937 azar(7);
    std::uniform_int_distribution<int> dist(1, Articulos);
    for (auto _ : state) {
        const QByteArray ref =
            QStringLiteral("ART%1").arg(dist(azar), 6, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, ref.constData(), static_cast<int>(ref.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("not found");
        benchmark::DoNotOptimize(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        sqlite3_reset(st);
    }
    // The layer and the bare statement over the same keys in alternating rounds, so that the
    // ratio is of one stretch of the machine's load (the two benchmarks' means are minutes apart).
    constexpr int Rondas = 20, Veces = 500;
    double programa = 0, bare = 0;
    for (int r = 0; r < Rondas; ++r) {
        std::vector<QString> refs;
        for (int i = 0; i < Veces; ++i) refs.push_back(QStringLiteral("ART%1").arg(dist(azar), 6, 10, QLatin1Char('0')));
        QElapsedTimer reloj;
        reloj.start();
        for (const QString& ref : refs) {
            auto rs = bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla);
            rs->Seek(QStringLiteral("="), ref);
            benchmark::DoNotOptimize(rs->valor(QStringLiteral("Descripcion")));
        }
        programa += static_cast<double>(reloj.nsecsElapsed());
        reloj.restart();
        for (const QString& ref : refs) {
            const QByteArray clave = ref.toUtf8();
            sqlite3_bind_text(st, 1, clave.constData(), static_cast<int>(clave.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
            sqlite3_reset(st);
        }
        bare += static_cast<double>(reloj.nsecsElapsed());
    }
    state.counters["razon"] = bare > 0 ? programa / bare : 0;
    state.counters["objetivo_razon"] = 1.5;
    sqlite3_finalize(st);
    sqlite3_close(h);
}
BENCHMARK(BM_BusquedaSentenciaDesnuda)->Unit(benchmark::kMicrosecond);

// Edit/Update/MoveNext over the first n articles (the stock, no index field), in one transaction
// that is rolled back afterwards.
void edita_filas(benchmark::State& state, TipoRecordset tipo) {
    BaseDatos& bd = empresa();
    const long n = static_cast<long>(state.range(0));
    for (auto _ : state) {
        bd.BeginTrans();
        auto rs = tipo == TipoRecordset::Tabla
                      ? bd.OpenRecordset(QStringLiteral("Articulos"), TipoRecordset::Tabla)
                      : bd.OpenRecordset(QStringLiteral("SELECT * FROM Articulos ORDER BY "
                                                        "Referencia LIMIT ?"),
                                         TipoRecordset::Dinamico, {qlonglong(n)});
        long i = 0;
        for (; i < n && !rs->Eof(); ++i) {
            rs->Edit();
            rs->fija(QStringLiteral("Stock"), static_cast<double>(i));
            rs->Update();
            rs->MoveNext();
        }
        if (i != n) state.SkipWithError("fewer rows than asked");
        state.PauseTiming();
        rs.reset();
        bd.Rollback();
        state.ResumeTiming();
    }
    state.counters["filas/s"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

void BM_EdicionRecordsetTabla(benchmark::State& state) {
    edita_filas(state, TipoRecordset::Tabla);
}
BENCHMARK(BM_EdicionRecordsetTabla)
    ->Arg(8000)
    ->Arg(Articulos)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_EdicionRecordsetSql(benchmark::State& state) {
    edita_filas(state, TipoRecordset::Dinamico);
}
BENCHMARK(BM_EdicionRecordsetSql)
    ->Arg(8000)
    ->Arg(Articulos)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Console output as usual, and the time per iteration of each run kept for the ratios.
class InformeConCocientes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the mean of the runs.
        for (const Run& r : runs)
            if (r.iterations > 0 && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")) {
                tiempos[r.run_name.str()] = r.GetAdjustedRealTime();
                if (const auto c = r.counters.find("razon"); c != r.counters.end())
                    razones[r.run_name.str()] = c->second;
            }
    }
    std::map<std::string, double> tiempos;
    std::map<std::string, double> razones;  // of the yardsticks' alternating rounds
};

// The ratio a yardstick's benchmark timed in alternating rounds against the program.
void razon(const InformeConCocientes& inf, const std::string& desnuda, const char* que, const char* meta) {
    const auto i = inf.razones.find(desnuda);
    if (i == inf.razones.end()) return;
    std::printf("%s: razon %.2f, alternating rounds in %s (aim: at most %s)\n", que, i->second, desnuda.c_str(), meta);
}

void cociente(const InformeConCocientes& inf, const std::string& a, const std::string& b,
              const char* meta) {
    const auto ia = inf.tiempos.find(a), ib = inf.tiempos.find(b);
    if (ia == inf.tiempos.end() || ib == inf.tiempos.end() || ib->second <= 0) return;
    std::printf("%s / %s = %.2f (aim: at most %s)\n", a.c_str(), b.c_str(),
                ia->second / ib->second, meta);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    InformeConCocientes informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    // The look-up's and the next number's ratios come from their yardsticks' alternating rounds,
    // not from two benchmarks run minutes apart.
    razon(informe, "BM_BusquedaSentenciaDesnuda", "keyed look-up", "1.5");
    razon(informe, "BM_SiguienteNumeroDesnudo", "next number", "2");
    // Two ways of the program itself, not a yardstick.
    for (const char* n : {"8000", "100000"})
        cociente(informe, std::string("BM_EdicionRecordsetTabla/") + n + "/iterations:2",
                 std::string("BM_EdicionRecordsetSql/") + n + "/iterations:2", "2");
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}
