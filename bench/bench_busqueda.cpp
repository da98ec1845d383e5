// The search dialog's first page over many articles of a template company, for every searchable
// text column, "Contiene" and "Empieza por", with a text that about 1 % of the rows hold (for the
// key's start, 10,000 rows) and with one that none holds. Beside each, the yardstick: the bare statement
// `SELECT <the same columns> FROM Articulos WHERE <column> LIKE <the same pattern> LIMIT <page>`
// on its own connection to the same file; `razon` is the program's time for the page of the list
// over it, `razon_sentencia` that of the program's statement alone.
//
// 100,000 articles by default; `--articulos=1000000` for the large company.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "core/data/Recordset.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace tarnex;

namespace {

int g_articulos = 100000;
const QStringList Mostradas = {"Referencia", "Descripcion", "PVP1", "Stock", "Ubicacion"};

BaseDatos& empresa() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = medida::abre_empresa_plantilla();
        if (!b) qFatal("no template company");
        // Every short text column holds "Art <n>", or "inox <n>" in 1 % of the rows, cut to its
        // width. The key is "A" and seven digits, with "inox" after them in the same rows, so
        // that the rows found are spread over the key's order as they would be in a real file.
        QStringList cols, valores;
        for (const DefCampo& c : b->definicion_tabla(QStringLiteral("Articulos")).Campos) {
            if (c.Tipo != TipoCampo::Texto || c.Tamano < 4) continue;
            cols << cita_identificador(c.Nombre);
            valores << (c.Nombre == QLatin1String("Referencia")
                            ? QStringLiteral("printf('A%07d', n) || CASE WHEN n % 100 = 7 THEN 'inox' ELSE '' END")
                            : QStringLiteral("substr(CASE WHEN n % 100 = 7 THEN 'inox ' ELSE 'Art ' END || n, 1, %1)")
                                  .arg(c.Tamano));
        }
        Transaccion t(*b);
        b->Execute(medida::serie(g_articulos) +
                   QStringLiteral("INSERT INTO Articulos (%1, PVP1, Stock) SELECT %2, n / 7.0, n % 50 FROM s")
                       .arg(cols.join(','), valores.join(',')));
        t.confirma();
        // The rows written reach the index at the first search; that is paid here, once.
        QElapsedTimer reloj;
        reloj.start();
        pon_al_dia_indice_busqueda(*b, QStringLiteral("Articulos"));
        std::printf("Index brought up to date after writing %d articles: %.2f s\n", g_articulos,
                    static_cast<double>(reloj.elapsed()) / 1e3);
        if (b->valor_consulta(QStringLiteral("SELECT count(*) FROM Articulos")).toInt() < g_articulos)
            qFatal("articles missing");
        return b;
    }();
    return *bd;
}

busqueda::Estado estado_busqueda(const QString& campo, const QString& opcion, const QString& texto) {
    busqueda::Estado e;
    e.Tabla = QStringLiteral("Articulos");
    e.Campo1 = QStringLiteral("Referencia");
    e.Campo2 = QStringLiteral("Descripcion");
    e.campos = Mostradas;
    e.campo_busqueda = campo;
    e.opcion_busqueda = opcion;
    e.texto_busqueda = texto;
    return e;
}

// The yardstick's median time in seconds and its rows.
std::pair<double, int> desnuda(const QString& campo, const QString& patron) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(empresa().Name().toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    QStringList cols;
    for (const QString& c : Mostradas) cols << cita_identificador(c);
    const QByteArray sql = QStringLiteral("SELECT %1 FROM Articulos WHERE %2 LIKE ?1 LIMIT %3")
                               .arg(cols.join(','), cita_identificador(campo))
                               .arg(busqueda::ModeloRegistros::Pagina)
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    const QByteArray p = patron.toUtf8();
    std::vector<double> tiempos;
    int filas = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        sqlite3_bind_text(st, 1, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < Mostradas.size(); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++filas;
        }
        sqlite3_reset(st);
        tiempos.push_back(static_cast<double>(reloj.nsecsElapsed()) / 1e9);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    std::sort(tiempos.begin(), tiempos.end());
    return {tiempos[tiempos.size() / 2], filas};
}

void primera_pagina(benchmark::State& state, const QString& campo, const QString& opcion,
                    const QString& texto) {
    BaseDatos& bd = empresa();
    const auto e = estado_busqueda(campo, opcion, texto);
    const bool contiene = opcion == QLatin1String("Contiene");
    const auto [yardstick, filas_desnuda] = desnuda(campo, contiene ? u'%' + texto + u'%' : texto + u'%');
    busqueda::ModeloRegistros modelo;
    QElapsedTimer reloj;
    reloj.start();
    for (auto _ : state) {
        modelo.carga(bd, busqueda::construye_consulta(bd, e), QApplication::font());
        benchmark::DoNotOptimize(modelo.rowCount());
    }
    const double programa = static_cast<double>(reloj.nsecsElapsed()) / 1e9 /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // The statement alone, as the program builds and runs it for the page, without the list's
    // texts and widths: what the yardstick does.
    std::vector<double> tiempos;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer r;
        r.start();
        const auto c = busqueda::construye_consulta(bd, e);
        auto rs = bd.OpenRecordset(c.sql + QStringLiteral(" LIMIT ? OFFSET 0"), TipoRecordset::Dinamico,
                                   c.valores + QVariantList{busqueda::ModeloRegistros::Pagina});
        for (; !rs->Eof(); rs->MoveNext())
            for (int k = 0; k < Mostradas.size(); ++k) benchmark::DoNotOptimize(rs->valor(k));
        tiempos.push_back(static_cast<double>(r.nsecsElapsed()) / 1e9);
    }
    std::sort(tiempos.begin(), tiempos.end());
    state.counters["razon_sentencia"] = tiempos[tiempos.size() / 2] / yardstick;
    // Both find the same number of rows for the first page (none: the one "no record" row).
    const int filas = modelo.rowCount() == 1 && modelo.texto(0, 0) == busqueda::ModeloRegistros::Ninguno
                          ? 0
                          : modelo.rowCount();
    if (filas != filas_desnuda) state.SkipWithError("the program and the bare statement found different rows");
    state.counters["razon"] = programa / yardstick;
    state.counters["desnuda_ms"] = yardstick * 1e3;
    state.counters["filas"] = filas;
}

void registra() {
    for (const DefCampo& c : empresa().definicion_tabla(QStringLiteral("Articulos")).Campos) {
        if (c.Tipo != TipoCampo::Texto || c.Tamano < 4) continue;
        for (const char* opcion : {"Contiene", "Empieza por"})
            for (const char* texto : {"inox", "zqxw"}) {
                const QString nombre = QStringLiteral("BM_%1/%2/%3")
                                           .arg(QString::fromUtf8(opcion).replace(' ', '_'), c.Nombre)
                                           .arg(QLatin1String(texto) == QLatin1String("inox")
                                                    ? QStringLiteral("con_aciertos")
                                                    : QStringLiteral("sin_aciertos"))
                                           .replace(' ', '_');
                const QString campo = c.Nombre, o = QString::fromUtf8(opcion);
                // The key starts with its digits.
                const QString t = c.Nombre == QLatin1String("Referencia") && o == QLatin1String("Empieza por") &&
                                          QLatin1String(texto) == QLatin1String("inox")
                                      ? QStringLiteral("A00001")
                                      : QString::fromUtf8(texto);
                benchmark::RegisterBenchmark(nombre.toStdString().c_str(),
                                             [campo, o, t](benchmark::State& s) { primera_pagina(s, campo, o, t); })
                    ->Unit(benchmark::kMillisecond);
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--articulos=", 12) == 0) g_articulos = std::atoi(argv[i] + 12);
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    QApplication app(n, args.data());
    benchmark::Initialize(&n, args.data());
    registra();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}
