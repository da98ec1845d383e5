// The articles window on 100,000 articles: opening it, filling its list tab and saving a
// changed article.

#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/data/BaseDatos.h"
#include "masters/articles/frmArticulos.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// The template company with 100,000 articles and a user with every right, made once.
bool prepara() {
    // The three benchmarks share this one preparation and its company, so articles saved by one
    // stay changed for those that run later.
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        estado().MonedaPrincipal = 2;
        estado().DecEuros = 2;
        estado().DecCantidades = 2;
        {
            Transaccion tr(*bd);
            bd->Execute(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (1, 'General')"));
            // References are padded to six digits, "000001" to "100000", so their text order is
            // also their numeric order. The remainders vary the figures: article 75 gets stock 25,
            // last purchase price 7.5 and PVP 1 168.75.
            for (int i = 1; i <= 100000; ++i)
                bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Familia, Stock, "
                                           "[Ultimo Precio Compra], [PVP 1], [Tipo Impuesto]) "
                                           "VALUES (?, ?, 1, ?, ?, ?, 1)"),
                            {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                             QStringLiteral("Artículo %1").arg(i), i % 50, 1.5 * (i % 70), 2.25 * (i % 90)});
            tr.confirma();
        }
        auto u = BaseDatos::crea(QStringLiteral("USUARIOS.MDB"));
        u->Execute(QStringLiteral("CREATE TABLE Usuarios (Usuario VARCHAR(20) PRIMARY KEY, C42 BOOLEAN, "
                                  "C43 BOOLEAN, C44 BOOLEAN, C51 BOOLEAN)"));
        // The insert names no columns, so its five values must keep the order of the table created
        // above.
        u->Execute(QStringLiteral("INSERT INTO Usuarios VALUES ('BENCH', 1, 1, 1, 1)"));
        estado().FicheroUsuarios = QStringLiteral("USUARIOS.MDB");
        estado().UsuarioActual = QStringLiteral("BENCH");
        return true;
    }();
    return hecho;
}

void BM_AbreArticulos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        // The window is built and destroyed in each pass, so both are in the time; it is not
        // shown.
        frmArticulos f;
        benchmark::DoNotOptimize(&f);
    }
}
BENCHMARK(BM_AbreArticulos)->Unit(benchmark::kMillisecond);

void BM_ListaArticulos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // Built once before the loop, which leaves only the refilling of the list in the time.
    frmArticulos f;
    for (auto _ : s) f.carga_lista();
}
BENCHMARK(BM_ListaArticulos)->Unit(benchmark::kMillisecond);

void BM_GuardaArticuloCambiado(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmArticulos f;
    int n = 0;
    for (auto _ : s) {
        // The counter gives each pass a different text, "Cambio 1", "Cambio 2" and so on, so that
        // there is a change to save every time.
        f.campo(1)->setText(QStringLiteral("Cambio %1").arg(++n));
        f.guardar();
    }
    // Checked once after the loop, outside the time: a window still marked as modified means the
    // last save did not go through.
    if (f.modificado()) s.SkipWithError("not saved");
}
BENCHMARK(BM_GuardaArticuloCambiado)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
