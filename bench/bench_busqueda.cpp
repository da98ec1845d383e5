// The search dialog's first page over many articles of a template company, for every searchable
// text column (the short texts and the notes), "Contiene" and "Empieza por", with four texts: one
// that about 1 % of the rows hold (`comun`), one that a handful of rows hold (`raro`, ten at 1M),
// one that most rows hold (`mayoria`, a start they share) and one that none holds (`ninguno`). Beside each, the yardstick: the bare statement
// `SELECT <the same columns> FROM Articulos WHERE <column> LIKE <the same pattern> LIMIT <page>`
// on its own connection to the same file, timed in alternating rounds in the same process
// (comun/Alternadas.h); `razon` is the program's time for the page of the list over it (aim 1;
// 0.1 for a text no row holds, which the bare statement looks for in the whole table),
// `razon_sentencia` that of the program's statement alone. The bare statement gives the list's
// own rows: for a start of an indexed column other than the key, whose plain page would be the
// first rows of that column's order, it is asked for the key's order. The page the list shows is
// checked against the bare statement's matches in key order, and against the yardstick's rows:
// the same rows in the same order.
//
// 1,000,000 articles by default; `--articulos=100000` for a smaller company.

#include "app/ArranquePrograma.h"
#include "comun/Alternadas.h"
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
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace tarnex;

namespace {

int g_articulos = 1000000;
const QStringList Mostradas = {"Referencia", "Descripcion", "PVP1", "Stock", "Ubicacion"};
const QString Clave = QStringLiteral("Referencia");

// The rows that hold the rare text: ten at 1M, one at 100,000.
constexpr int Raro = 100000;

bool buscable(const DefCampo& c) {
    return (c.Tipo == TipoCampo::Texto && c.Tamano >= 4) || c.Tipo == TipoCampo::Memo;
}

BaseDatos& empresa() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = medida::abre_empresa_plantilla();
        if (!b) qFatal("no template company");
        // Every text column holds "Art <n>", "inox <n>" in 1 % of the rows and "qvrk <n>" in
        // the rows of `Raro`, cut to its width. The key is "A" and seven digits, with "inox" or
        // "qvrk" after them in the same rows, so that the rows found are spread over the key's
        // order as they would be in a real file.
        QStringList cols, valores;
        for (const DefCampo& c : b->definicion_tabla(QStringLiteral("Articulos")).Campos) {
            if (!buscable(c)) continue;
            cols << cita_identificador(c.Nombre);
            const QString marca = QStringLiteral("CASE WHEN n % 100 = 7 THEN 'inox' WHEN n % %1 = 13 THEN "
                                                 "'qvrk' ELSE '%2' END")
                                      .arg(Raro);
            if (c.Nombre == Clave)
                valores << QStringLiteral("printf('A%07d', n) || ") + QString(marca).arg(QString());
            else if (c.Tipo == TipoCampo::Memo)
                valores << QString(marca).arg(QStringLiteral("Art")) + QStringLiteral(" || ' ' || n");
            else
                valores << QStringLiteral("substr(%1 || ' ' || n, 1, %2)")
                               .arg(QString(marca).arg(QStringLiteral("Art")))
                               .arg(c.Tamano);
        }
        QElapsedTimer reloj;
        reloj.start();
        Transaccion t(*b);
        b->Execute(medida::serie(g_articulos) +
                   QStringLiteral("INSERT INTO Articulos (%1, PVP1, Stock) SELECT %2, n / 7.0, n % 50 FROM s")
                       .arg(cols.join(','), valores.join(',')));
        t.confirma();
        std::printf("%d articles written: %.2f s\n", g_articulos, static_cast<double>(reloj.elapsed()) / 1e3);
        // The rows written reach the search index at the first search; that is paid here, once.
        reloj.restart();
        pon_al_dia_indice_busqueda(*b, QStringLiteral("Articulos"));
        std::printf("Index brought up to date: %.2f s\n", static_cast<double>(reloj.elapsed()) / 1e3);
        // The file's size with the index (the short texts' and the notes' trigrams) filled.
        const double bytes = b->valor_consulta(QStringLiteral("SELECT page_count * page_size FROM "
                                                              "pragma_page_count, pragma_page_size"))
                                 .toDouble();
        std::printf("Company file: %.1f MB\n", bytes / 1e6);
        if (b->valor_consulta(QStringLiteral("SELECT count(*) FROM Articulos")).toInt() < g_articulos)
            qFatal("articles missing");
        return b;
    }();
    return *bd;
}

busqueda::Estado estado_busqueda(const QString& campo, const QString& opcion, const QString& texto) {
    busqueda::Estado e;
    e.Tabla = QStringLiteral("Articulos");
    e.Campo1 = Clave;
    e.Campo2 = QStringLiteral("Descripcion");
    e.campos = Mostradas;
    e.campo_busqueda = campo;
    e.opcion_busqueda = opcion;
    e.texto_busqueda = texto;
    return e;
}

// A bare statement on its own read-only connection to the file, its text pattern bound.
struct SentenciaDesnuda {
    SentenciaDesnuda(const QString& sql, const QString& patron) : p(patron.toUtf8()) {
        sqlite3_open_v2(empresa().Name().toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(h));
    }
    ~SentenciaDesnuda() {
        sqlite3_finalize(st);
        sqlite3_close(h);
    }
    // Every row of the page, each shown column read as text; the rows.
    int lee() {
        sqlite3_bind_text(st, 1, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        int filas = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++filas;
        }
        sqlite3_reset(st);
        return filas;
    }
    // The first column of every row.
    QStringList primeras() {
        sqlite3_bind_text(st, 1, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
        QStringList r;
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_reset(st);
        return r;
    }
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    QByteArray p;
};

QString columnas_mostradas() {
    QStringList cols;
    for (const QString& c : Mostradas) cols << cita_identificador(c);
    return cols.join(',');
}

// Whether the column leads an index of the articles: SQLite's own LIKE then answers a start
// from that index's range.
bool encabeza_indice(const QString& campo) {
    for (const DefIndice& i : empresa().definicion_tabla(QStringLiteral("Articulos")).Indices)
        if (!i.Campos.isEmpty() && i.Campos.front().compare(campo, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Each half of a round runs its work this many times: about 20 ms of the bare statement.
int veces_de(SentenciaDesnuda& d) {
    QElapsedTimer t;
    t.start();
    d.lee();
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return std::clamp(static_cast<int>(20.0 / std::max(ms, 1e-3)), 1, 200);
}

void primera_pagina(benchmark::State& state, const QString& campo, const QString& opcion,
                    const QString& texto, double objetivo, bool mide_en_orden) {
    BaseDatos& bd = empresa();
    const auto e = estado_busqueda(campo, opcion, texto);
    const bool contiene = opcion == QLatin1String("Contiene");
    const QString patron = contiene ? u'%' + texto + u'%' : texto + u'%';
    // The bare statement finds the list's own rows: over the table it meets them in the key's
    // order; a start of an indexed column other than the key it answers from that column's index,
    // whose first rows are others (cheaper ones), so there it is asked for the key's order.
    const bool otro_orden = !contiene && campo != Clave && encabeza_indice(campo);
    SentenciaDesnuda desnuda(QStringLiteral("SELECT %1 FROM Articulos WHERE %2 LIKE ?1%3 LIMIT %4")
                                 .arg(columnas_mostradas(), cita_identificador(campo),
                                      otro_orden ? QStringLiteral(" ORDER BY ") + cita_identificador(Clave) : QString())
                                 .arg(busqueda::ModeloRegistros::Pagina),
                             patron);
    const int veces = veces_de(desnuda);
    busqueda::ModeloRegistros modelo;
    int filas_desnudas = 0;
    const auto lee_desnuda = [&](int) {
        filas_desnudas = desnuda.lee();
        return true;
    };
    medida::Alternadas pagina;
    for (auto _ : state)
        pagina = medida::alterna(
            5, veces,
            [&](int) {
                modelo.carga(bd, busqueda::construye_consulta(bd, e), QApplication::font());
                return true;
            },
            lee_desnuda);
    // The statement alone, as the program builds and runs it for the page, without the list's
    // texts and widths: what the yardstick does.
    const medida::Alternadas sentencia = medida::alterna(
        5, veces,
        [&](int) {
            const auto c = busqueda::construye_consulta(bd, e);
            const QVariantList valores = c.valores + QVariantList{busqueda::ModeloRegistros::Pagina, 0} + c.valores_pagina;
            int filas = 0;
            const auto lee = [&filas](std::vector<QVariant>& fila) {
                for (const QVariant& v : fila) benchmark::DoNotOptimize(v);
                ++filas;
            };
            // The page of the first keys, as the list tries it first; the page's own statement
            // when that gives less than a page.
            if (!c.sql_primeras.isEmpty()) bd.recorre_consulta(c.sql_primeras, valores, lee);
            if (c.sql_primeras.isEmpty() || filas < busqueda::ModeloRegistros::Pagina)
                bd.recorre_consulta(c.sql_pagina.isEmpty() ? c.sql + QStringLiteral(" LIMIT ? OFFSET ?") : c.sql_pagina,
                                    valores, lee);
            return true;
        },
        lee_desnuda);
    // The list shows the first page of the matches in key order (none: the one "no record" row),
    // as many rows as the bare page holds. The texts are ASCII, where SQLite's own LIKE and the
    // program's agree.
    SentenciaDesnuda en_orden(QStringLiteral("SELECT %1 FROM Articulos WHERE %2 LIKE ?1 ORDER BY %3 LIMIT %4")
                                  .arg(columnas_mostradas(), cita_identificador(campo), cita_identificador(Clave))
                                  .arg(busqueda::ModeloRegistros::Pagina),
                              patron);
    // For a text most rows hold, beside the yardstick: the bare statement of the list's own rows
    // on any file (the first matches in key order, SQLite's plan: the key's index walked, each row
    // read by identity and checked), timed against the program's page the same way.
    if (mide_en_orden) {
        const medida::Alternadas en_clave = medida::alterna(
            5, veces,
            [&](int) {
                modelo.carga(bd, busqueda::construye_consulta(bd, e), QApplication::font());
                return true;
            },
            [&](int) { return en_orden.lee() >= 0; });
        state.counters["razon_en_orden"] = en_clave.razon;
        state.counters["en_orden_ms"] = en_clave.desnuda_us / 1e3;
    }
    QStringList claves;
    if (!(modelo.rowCount() == 1 && modelo.texto(0, 0) == busqueda::ModeloRegistros::Ninguno))
        for (int f = 0; f < modelo.rowCount(); ++f) claves << modelo.texto(f, 0);
    // The list right, and its yardstick on the very same rows.
    if (claves != en_orden.primeras() || claves != desnuda.primeras() || claves.size() != filas_desnudas)
        state.SkipWithError("the program and the bare statement found different rows");
    state.counters["razon"] = pagina.razon;
    state.counters["objetivo_razon"] = objetivo;
    state.counters["razon_sentencia"] = sentencia.razon;
    state.counters["desnuda_ms"] = pagina.desnuda_us / 1e3;
    state.counters["pagina_ms"] = pagina.programa_us / 1e3;
    state.counters["filas"] = static_cast<double>(claves.size());
}

// The key's start that about `filas` rows share: "A" and the digits of the first block of that
// many numbers ("A001" for 10,000, the numbers 10,000 to 19,999).
QString inicio_clave(int filas) {
    const int cifras = static_cast<int>(std::lround(std::log10(std::max(filas, 1))));
    return u'A' + QStringLiteral("%1").arg(static_cast<qint64>(std::pow(10, cifras)), 7, 10, QLatin1Char('0'))
                      .left(7 - cifras);
}

void registra() {
    struct Texto {
        const char* clase;
        QString otras;  // every column but the key's start
        QString clave;  // "Empieza por" on the key
        QString clave_contiene;  // "Contiene" on the key
        double objetivo;  // the first page's aim over the bare statement
    };
    const Texto textos[] = {
        {"comun", QStringLiteral("inox"), inicio_clave(g_articulos / 100), QStringLiteral("inox"), 1},
        {"raro", QStringLiteral("qvrk"), inicio_clave(10), QStringLiteral("qvrk"), 1},
        // A start that most rows share ("Art", every key's "A0"): the first page is found at once
        // and the work is what the list does beside the statement. The keys hold no «Art»: their
        // «Contiene» looks for the «A0» they all hold.
        {"mayoria", QStringLiteral("Art"), QStringLiteral("A0"), QStringLiteral("A0"), 1},
        // A text that no row holds is answered from the search index alone, where the bare
        // statement reads the whole table; a start of an indexed column it answers from that
        // index as well, and the aim there is as for any text.
        {"ninguno", QStringLiteral("zqxw"), QStringLiteral("zqxw"), QStringLiteral("zqxw"), 0.1},
    };
    for (const DefCampo& c : empresa().definicion_tabla(QStringLiteral("Articulos")).Campos) {
        if (!buscable(c)) continue;
        for (const char* opcion : {"Contiene", "Empieza por"})
            for (const Texto& t : textos) {
                const QString o = QString::fromUtf8(opcion);
                const QString nombre = QStringLiteral("BM_%1/%2/%3")
                                           .arg(QString(o).replace(' ', '_'), QString(c.Nombre).replace(' ', '_'),
                                                QLatin1String(t.clase));
                const QString campo = c.Nombre;
                const QString texto = campo != Clave                          ? t.otras
                                      : o == QLatin1String("Empieza por") ? t.clave
                                                                          : t.clave_contiene;
                const double objetivo =
                    o == QLatin1String("Empieza por") && encabeza_indice(campo) ? 1.0 : t.objetivo;
                const bool mayoria = std::strcmp(t.clase, "mayoria") == 0;
                benchmark::RegisterBenchmark(nombre.toStdString().c_str(),
                                             [campo, o, texto, objetivo, mayoria](benchmark::State& s) {
                                                 primera_pagina(s, campo, o, texto, objetivo, mayoria);
                                             })
                    ->Iterations(1)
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
    // As the program starts: the figures are of the program as users run it.
    tarnex::prepara_aplicacion();
    benchmark::Initialize(&n, args.data());
    registra();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    estado().BaseDatosEmpresa.reset();
    return 0;
}
