// "Contains" searches that the search index cannot narrow, scanned with the program's LIKE (every
// letter case-blind), beside SQLite's own LIKE on a bare connection to the same file over the same
// rows, timed in alternating rounds in the same process: one and two letters, a text with a
// letter outside ASCII («5€x»), a common text with an accent («Artículo 1») and a plain one.
// 100,000 articles of the template (1,000,000 with TARNEX_BENCH_GRANDE), every third description
// with accents. Counters per text: `razon` (median of five rounds, program / bare) and the rows
// found, checked to be the same count on both sides. The same texts in the descriptions of as
// many sales invoice lines, a table without the search index (`BM_ContieneOtraTabla`).

#include "core/data/BaseDatos.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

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
                   QStringLiteral("INSERT INTO [Articulos] ([Referencia],[Descripcion]) SELECT printf('R%07d', n), "
                                  "CASE n % 3 WHEN 0 THEN 'Artículo ' || n || ' de ferretería' "
                                  "WHEN 1 THEN 'Tornillo inox ' || n || ' mm' ELSE 'Caja ' || n || ' 5€x' END FROM s"));
        b->Execute(serie(articulos()) +
                   QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero],[Linea],[Descripcion]) "
                                  "SELECT n / 10, n % 10, (SELECT [Descripcion] FROM [Articulos] "
                                  "WHERE [Referencia] = printf('R%07d', n)) FROM s"));
        tr.confirma();
        return b;
    }();
    return bd.get();
}

const char* const textos[] = {"%a%", "%ox%", "%5€x%", "%Artículo 1%", "%tornillo inox 99%"};

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void contiene(benchmark::State& s, const QString& tabla) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    const QString patron = QString::fromUtf8(textos[s.range(0)]);
    s.SetLabel(patron.toStdString());
    Desnuda d(bd->Name());
    const QString sql = QStringLiteral("SELECT count(*) FROM [%1] WHERE [Descripcion] LIKE ?1 ESCAPE '\\'").arg(tabla);
    sqlite3_stmt* st = d.prepara(sql);
    const QByteArray p = patron.toUtf8();
    std::vector<double> prog, bare;
    qint64 filas = 0;
    for (auto _ : s) {
        for (int ronda = 0; ronda < 5; ++ronda) {
            QElapsedTimer t;
            t.start();
            filas = bd->valor_consulta(sql, {patron}).toLongLong();
            prog.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            t.restart();
            sqlite3_bind_text(st, 1, p.constData(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            const qint64 desnudas = sqlite3_column_int64(st, 0);
            sqlite3_reset(st);
            bare.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            if (desnudas != filas) return s.SkipWithError("the rows found differ");
        }
    }
    s.counters["filas"] = static_cast<double>(filas);
    s.counters["programa_ms"] = mediana(prog);
    s.counters["desnuda_ms"] = mediana(bare);
    s.counters["razon"] = mediana(prog) / mediana(bare);
    s.counters["objetivo_razon"] = 1;
}

void BM_ContieneSinIndice(benchmark::State& s) { contiene(s, QStringLiteral("Articulos")); }
BENCHMARK(BM_ContieneSinIndice)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ContieneOtraTabla(benchmark::State& s) { contiene(s, QStringLiteral("Lineas Facturas de Venta")); }
BENCHMARK(BM_ContieneOtraTabla)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
