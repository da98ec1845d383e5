// The keyed look-up of one field (`descripcion_codigo`, as every code box's name beside it asks)
// on the template's own `Articulos`, every real column filled, at 1,000, 10,000 and 100,000
// articles, beside a bare prepared read of that one field on the sqlite3 C API on the same file,
// timed in alternating rounds of 2,000 look-ups in the same process (comun/Alternadas.h). Counters:
// `razon` and `razon_cpu` (medians of five rounds' ratios, program / bare), `programa_us` and
// `desnuda_us` per look-up.
// Every look-up is checked against the description written.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Vueltas = 2000;

BaseDatos* prepara(int articulos) {
    static std::shared_ptr<BaseDatos> bd;
    static int hechos = 0;
    if (!bd) bd = abre_empresa_plantilla();
    if (!bd) return nullptr;
    if (hechos < articulos) {
        // Every text column of the real table filled, as a firm's articles are.
        QStringList columnas, valores;
        for (const DefCampo& c : bd->definicion_tabla(QStringLiteral("Articulos")).Campos) {
            if (c.Nombre == QLatin1String("Referencia") || c.Nombre == QLatin1String("Descripcion")) continue;
            if (c.Tipo == TipoCampo::Texto && c.Tamano > 0) {
                columnas << cita_identificador(c.Nombre);
                valores << QStringLiteral("substr('%1 ' || n, 1, %2)").arg(c.Nombre).arg(std::min(c.Tamano, 30));
            } else if (c.Tipo == TipoCampo::Memo) {
                columnas << cita_identificador(c.Nombre);
                valores << QStringLiteral("'Notas del artículo ' || n || ', con su uso y su proveedor habitual'");
            }
        }
        Transaccion tr(*bd);
        bd->Execute(serie(articulos - hechos) +
                    QStringLiteral("INSERT INTO [Articulos] ([Referencia],[Descripcion],%1) "
                                   "SELECT printf('R%06d', n + %2), 'Artículo ' || (n + %2), %3 FROM s")
                        .arg(columnas.join(QLatin1Char(',')))
                        .arg(hechos)
                        .arg(valores.join(QLatin1Char(','))));
        tr.confirma();
        hechos = articulos;
    }
    return bd.get();
}

void BM_BusquedaClaveArticulos(benchmark::State& s) {
    const int articulos = static_cast<int>(s.range(0));
    BaseDatos* bd = prepara(articulos);
    if (!bd) return s.SkipWithError("no template");
    Desnuda d(bd->Name());
    sqlite3_stmt* st = d.prepara(QStringLiteral("SELECT [Descripcion] FROM [Articulos] WHERE [Referencia] = ?1"));
    std::uniform_int_distribution<int> cual(1, articulos);
    std::vector<int> claves(Vueltas);
    std::vector<QString> refs(Vueltas);
    bool bien = true;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            5, Vueltas,
            [&](int i) {
                const auto k = static_cast<size_t>(i);
                const QString r = descripcion_codigo(QStringLiteral("Articulos"), refs[k], QStringLiteral("Descripcion"));
                return bien = bien && r.size() >= 10 && r.mid(9).toInt() == claves[k];
            },
            [&](int i) {
                const QByteArray k = refs[static_cast<size_t>(i)].toUtf8();
                sqlite3_bind_text(st, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(st) != SQLITE_ROW) return false;
                // The same text the program makes of the field.
                const QString r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                    sqlite3_column_bytes(st, 0));
                benchmark::DoNotOptimize(r.constData());
                sqlite3_reset(st);
                return true;
            },
            [&](int ronda) {
                // Each round's keys, the same for both halves.
                std::mt19937 de_la_ronda(static_cast<std::mt19937::result_type>(7 + ronda));
                for (int i = 0; i < Vueltas; ++i) {
                    claves[static_cast<size_t>(i)] = cual(de_la_ronda);
                    refs[static_cast<size_t>(i)] = QString::asprintf("R%06d", claves[static_cast<size_t>(i)]);
                }
            });
    if (!a.ok) return s.SkipWithError(bien ? "bare read found nothing" : "wrong description");
    anota(s, a, 1.5);
}
BENCHMARK(BM_BusquedaClaveArticulos)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
