// "Contains" searches that the search index cannot narrow, and two it can, over 100,000 articles of
// the template (1,000,000 with TARNEX_BENCH_GRANDE), every third description with accents: one and
// two letters, «ñ» (one row in 3,000), «€» (a third of the rows), «5€x», «ñ€» (no row), a common
// text with an accent («Artículo 1») and a plain one («tornillo inox 99»). Each is timed against
// SQLite's own LIKE on a bare connection to the same file counting the rows it matches, in
// alternating rounds in the same process (comun/Alternadas.h):
// - `BM_ContieneSinIndice`, `BM_ContieneOtraTabla`: the program's LIKE in the same count (the
//   latter over as many sales invoice lines, a table without the search index); the rows found
//   checked to be the same count on both sides;
// - `BM_PrimeraPaginaContiene`: the search dialog's own statement for its first page, as it
//   builds and runs it, against the bare LIKE going over the table once; its rows checked to be
//   the first page of the matches in key order.
// Counters: `razon`, `razon_cpu` (medians of the rounds' ratios), `programa_us`, `desnuda_us` and
// the rows found.

#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"
#include "ui/dialogs/search/ConsultaBusqueda.h"
#include "ui/dialogs/search/ModeloRegistros.h"

#include <benchmark/benchmark.h>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

int articulos() { return tamano_grande() ? 1000000 : 100000; }

BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        Transaccion tr(*b);
        b->Execute(serie(articulos()) +
                   QStringLiteral("INSERT INTO [Articulos] ([Referencia],[Descripcion],[PVP1],[Stock]) SELECT "
                                  "printf('R%07d', n), CASE n % 3 WHEN 0 THEN 'Artículo ' || n || ' de ferretería' "
                                  "WHEN 1 THEN 'Tornillo inox ' || n || ' mm' ELSE CASE WHEN n % 1000 = 2 THEN 'Caña ' "
                                  "ELSE 'Caja ' END || n || ' 5€x' END, n / 7.0, n % 50 FROM s"));
        b->Execute(serie(articulos()) +
                   QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Descripcion]) "
                                  "SELECT n / 10, n % 10, (SELECT [Descripcion] FROM [Articulos] "
                                  "WHERE [Referencia] = printf('R%07d', n)) FROM s"));
        tr.confirma();
        // The rows written reach the search index at the first search; that is paid here, once.
        pon_al_dia_indice_busqueda(*b, QStringLiteral("Articulos"));
        return b;
    }();
    return bd.get();
}

// What the user types, and the LIKE pattern of "Contiene" it makes.
const char* const textos[] = {"a", "ox", "ñ", "€", "5€x", "ñ€", "Artículo 1", "tornillo inox 99"};
constexpr int Textos = sizeof(textos) / sizeof(textos[0]);

QString texto(benchmark::State& s) { return QString::fromUtf8(textos[s.range(0)]); }
QString patron(const QString& t) { return u'%' + t + u'%'; }

constexpr int Rondas = 7;

void contiene(benchmark::State& s, const QString& tabla) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    const QString p = patron(texto(s));
    s.SetLabel(p.toStdString());
    Desnuda d(bd->Name());
    const QString sql = QStringLiteral("SELECT count(*) FROM [%1] WHERE [Descripcion] LIKE ?1 ESCAPE '\\'").arg(tabla);
    sqlite3_stmt* st = d.prepara(sql);
    const QByteArray pb = p.toUtf8();
    qint64 filas = -1, desnudas = -2;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            Rondas, 1,
            [&](int) {
                filas = bd->valor_consulta(sql, {p}).toLongLong();
                return true;
            },
            [&](int) {
                sqlite3_bind_text(st, 1, pb.constData(), static_cast<int>(pb.size()), SQLITE_TRANSIENT);
                sqlite3_step(st);
                desnudas = sqlite3_column_int64(st, 0);
                sqlite3_reset(st);
                return true;
            });
    if (desnudas != filas) return s.SkipWithError("the rows found differ");
    s.counters["filas"] = static_cast<double>(filas);
    anota(s, a, 1);
}

void BM_ContieneSinIndice(benchmark::State& s) { contiene(s, QStringLiteral("Articulos")); }
BENCHMARK(BM_ContieneSinIndice)->DenseRange(0, Textos - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ContieneOtraTabla(benchmark::State& s) { contiene(s, QStringLiteral("Lineas Facturas de Venta")); }
BENCHMARK(BM_ContieneOtraTabla)->DenseRange(0, Textos - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first page of the dialog's "Contiene" in the articles' description, with the articles'
// usual columns, as the dialog builds and reads it (every value of the page taken as the list
// takes it, without the list's texts).
void BM_PrimeraPaginaContiene(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    const QString t = texto(s);
    s.SetLabel(t.toStdString());
    busqueda::Estado e;
    e.Tabla = QStringLiteral("Articulos");
    e.Campo1 = QStringLiteral("Referencia");
    e.Campo2 = QStringLiteral("Descripcion");
    e.campos = {e.Campo1, e.Campo2, QStringLiteral("PVP1"), QStringLiteral("Stock"), QStringLiteral("Ubicacion")};
    e.campo_busqueda = QStringLiteral("Descripcion");
    e.opcion_busqueda = QStringLiteral("Contiene");
    e.texto_busqueda = t;
    constexpr int Pagina = busqueda::ModeloRegistros::Pagina;
    Desnuda d(bd->Name());
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT count(*) FROM [Articulos] WHERE [Descripcion] LIKE ?1 ESCAPE '\\'"));
    const QByteArray pb = patron(t).toUtf8();
    QStringList claves;
    qint64 desnudas = 0;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            Rondas, 1,
            [&](int) {
                const busqueda::Consulta c = busqueda::construye_consulta(*bd, e);
                claves.clear();
                bd->recorre_consulta(c.sql_pagina.isEmpty() ? c.sql + QStringLiteral(" LIMIT ? OFFSET ?") : c.sql_pagina,
                                     c.valores + QVariantList{Pagina, 0} + c.valores_pagina,
                                     [&](std::vector<QVariant>& fila) {
                                         for (const QVariant& v : fila) benchmark::DoNotOptimize(v.constData());
                                         claves << fila[0].toString();
                                     });
                return true;
            },
            [&](int) {
                sqlite3_bind_text(st, 1, pb.constData(), static_cast<int>(pb.size()), SQLITE_TRANSIENT);
                sqlite3_step(st);
                desnudas = sqlite3_column_int64(st, 0);
                sqlite3_reset(st);
                return true;
            });
    // The page the dialog shows: the first matches in key order (SQLite's LIKE and the program's
    // agree on these texts).
    sqlite3_stmt* orden = d.prepara(QStringLiteral("SELECT [Referencia] FROM [Articulos] WHERE [Descripcion] LIKE ?1 "
                                                   "ESCAPE '\\' ORDER BY [Referencia] LIMIT %1")
                                        .arg(Pagina));
    sqlite3_bind_text(orden, 1, pb.constData(), static_cast<int>(pb.size()), SQLITE_TRANSIENT);
    QStringList esperadas;
    while (sqlite3_step(orden) == SQLITE_ROW)
        esperadas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(orden, 0)));
    sqlite3_reset(orden);
    if (claves != esperadas) return s.SkipWithError("the page is not the first matches in key order");
    s.counters["filas"] = static_cast<double>(claves.size());
    s.counters["coincidencias"] = static_cast<double>(desnudas);
    anota(s, a, 1);
}
BENCHMARK(BM_PrimeraPaginaContiene)->DenseRange(0, Textos - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
