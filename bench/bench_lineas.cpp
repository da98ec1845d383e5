// The totals pass of a document's line grid over 100 lines (the model only, nothing painted):
// plain, with the SIGAUS levy, which looks each line's article up by its description, plain
// again after one quantity typed each time (`razon_tras_teclear` on the plain yardstick), and
// plain with every line worked out anew (`razon_en_frio`: the figures the model keeps of
// unchanged lines not used, as in the first pass over a document just loaded). Beside
// each, its yardstick: the same sums (gross, discounts, bases, VAT and surcharge quotas by rate,
// early payment discount, expenses, withholding) written bare in C++ over the same lines held as
// numbers; with the levy, plus one bare keyed read of each distinct article on the sqlite3 C API.
// `razon` is the program's mean over the yardstick's.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/TotalesLineas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <vector>

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// A company with 2,000 articles, a tenth of them in a family named SIGAUS.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        Transaccion tr(*bd);
        bd->Execute(QStringLiteral("INSERT INTO [Familias] ([Codigo], [Nombre]) VALUES (1, 'Sigaus'), (2, 'Otros')"));
        for (int i = 0; i < 2000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Familia], "
                                       "[Peso]) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("A%1").arg(i), QStringLiteral("Articulo %1").arg(i),
                         i % 10 ? 2 : 1, 1.5});
        tr.confirma();
        return true;
    }();
    return hecho;
}

void cien_lineas(ModeloLineas& m) {
    const char* tipos[] = {"21", "10", "4"};
    const char* recargos[] = {"5,2", "1,4", "0,5"};
    m.fija_filas(101);
    for (int f = 1; f <= 100; ++f) {
        if (f % 25 == 0) {
            m.fija_texto(f, col::Descripcion, texto_total_partida());
            continue;
        }
        m.fija_texto(f, col::Articulo, QStringLiteral("A%1").arg(f * 7));
        m.fija_texto(f, col::Descripcion, QStringLiteral("Articulo %1").arg(f * 7));
        m.fija_texto(f, col::Cantidad, QString::number(1 + f % 9));
        m.fija_texto(f, col::Precio, QStringLiteral("%1,25").arg(f));
        m.fija_texto(f, col::Descuento, f % 3 ? QStringLiteral("0") : QStringLiteral("10"));
        m.fija_texto(f, col::IVA, QString::fromLatin1(tipos[f % 3]));
        m.fija_texto(f, col::RE, QString::fromLatin1(recargos[f % 3]));
    }
}

// The program's means, plain, with the levy, plain after a quantity typed and plain with every
// line worked out, for the ratios.
double programa_us[4] = {};

enum class Modo { Tal, Teclea, EnFrio };

void pasada(benchmark::State& st, bool sigaus, Modo modo = Modo::Tal) {
    const bool teclea = modo == Modo::Teclea;
    if (!prepara()) {
        st.SkipWithError("no se ha podido crear la empresa");
        return;
    }
    PerfilLineas perfil = PerfilLineas::facturas_venta();
    ModeloLineas m;
    cien_lineas(m);
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    e.gastos = QStringLiteral("12,30");
    e.retencion = QStringLiteral("15");
    e.aplicar_comision = QStringLiteral("Total");
    e.sigaus = sigaus;
    int n = 0;
    QElapsedTimer reloj;
    reloj.start();
    for (auto _ : st) {
        if (teclea) {
            // One line's quantity typed anew, as the window totals after each cell.
            const int f = 1 + n % 100;
            m.fija_texto(f % 25 ? f : f - 1, col::Cantidad, QString::number(1 + (f + 1 + n / 100) % 9));
            ++n;
        }
        // The quantity warnings switched at each pass: no line's kept figures apply (no
        // quantity is 0, so nothing turns red).
        if (modo == Modo::EnFrio) e.avisos_cantidad = !e.avisos_cantidad;
        ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
        benchmark::DoNotOptimize(r);
    }
    programa_us[modo == Modo::EnFrio ? 3 : teclea ? 2 : sigaus] =
        static_cast<double>(reloj.nsecsElapsed()) / 1e3 / static_cast<double>(st.iterations());
}

void BM_TotalesCienLineas(benchmark::State& st) {
    pasada(st, false);
}
BENCHMARK(BM_TotalesCienLineas)->Unit(benchmark::kMicrosecond);

void BM_TotalesCienLineasSigaus(benchmark::State& st) {
    pasada(st, true);
}
BENCHMARK(BM_TotalesCienLineasSigaus)->Unit(benchmark::kMicrosecond);

// The pass after one quantity typed: what the window does at each keystroke that commits a cell.
void BM_TotalesCienLineasTrasTeclear(benchmark::State& st) {
    pasada(st, false, Modo::Teclea);
}
BENCHMARK(BM_TotalesCienLineasTrasTeclear)->Unit(benchmark::kMicrosecond);

// Every line worked out at each pass, as the first pass over a document just loaded.
void BM_TotalesCienLineasEnFrio(benchmark::State& st) {
    pasada(st, false, Modo::EnFrio);
}
BENCHMARK(BM_TotalesCienLineasEnFrio)->Unit(benchmark::kMicrosecond);

struct LineaNumeros {
    QByteArray articulo;
    double cantidad, precio, descuento, iva, re;
};

// The same lines as cien_lineas, as numbers.
std::vector<LineaNumeros> lineas_numeros() {
    const double tipos[] = {21, 10, 4}, recargos[] = {5.2, 1.4, 0.5};
    std::vector<LineaNumeros> r;
    for (int f = 1; f <= 100; ++f)
        if (f % 25)
            r.push_back({QByteArray("A") + QByteArray::number(f * 7), double(1 + f % 9), f + 0.25,
                         f % 3 ? 0.0 : 10.0, tipos[f % 3], recargos[f % 3]});
    return r;
}

double r2(double v) { return std::round(v * 100) / 100; }

struct Bare {
    sqlite3_stmt* articulo = nullptr;  // family name and weight of a reference
};

double totales_desnudos(const std::vector<LineaNumeros>& lineas, Bare* levy) {
    double tipos[6], bases[6] = {}, rec[6] = {};
    int usados = 0;
    double bruto_total = 0, dtos = 0, tasa = 0;
    std::map<QByteArray, std::pair<bool, double>> vistos;
    for (const LineaNumeros& l : lineas) {
        const double bruto = r2(l.cantidad * l.precio);
        const double dto = bruto * l.descuento / 100;
        bruto_total += bruto;
        dtos += dto;
        int i = 0;
        while (i < usados && tipos[i] != l.iva) ++i;
        if (i == usados) tipos[usados++] = l.iva;
        bases[i] += bruto - dto;
        rec[i] = l.re;
        if (levy) {
            auto v = vistos.find(l.articulo);
            if (v == vistos.end()) {
                sqlite3_bind_text(levy->articulo, 1, l.articulo.constData(), -1, SQLITE_STATIC);
                std::pair<bool, double> x{false, 0};
                if (sqlite3_step(levy->articulo) == SQLITE_ROW)
                    x = {sqlite3_column_int(levy->articulo, 0) != 0, sqlite3_column_double(levy->articulo, 1)};
                sqlite3_reset(levy->articulo);
                v = vistos.emplace(l.articulo, x).first;
            }
            if (v->second.first) tasa += r2(l.cantidad * v->second.second * 0.06);
        }
    }
    const double pp = 2, gastos = 12.3, retencion = 15;
    double base = 0, cuotas = 0;
    for (int i = 0; i < usados; ++i) {
        const double b = bases[i] - bases[i] * pp / 100;
        base += r2(b);
        cuotas += r2(b * tipos[i] / 100) + r2(b * rec[i] / 100);
    }
    return base + cuotas + gastos + tasa - r2(base * retencion / 100);
}

void pasada_desnuda(benchmark::State& st, bool sigaus) {
    if (!prepara()) return st.SkipWithError("no se ha podido crear la empresa");
    const std::vector<LineaNumeros> lineas = lineas_numeros();
    medida::Desnuda d(estado().BaseDatosEmpresa->Name());
    Bare b;
    b.articulo = d.prepara(QStringLiteral("SELECT F.[Nombre] = 'Sigaus', A.[Peso] FROM [Articulos] A "
                                          "LEFT JOIN [Familias] F ON F.[Codigo] = A.[Familia] WHERE A.[Referencia] = ?"));
    QElapsedTimer reloj;
    reloj.start();
    for (auto _ : st) benchmark::DoNotOptimize(totales_desnudos(lineas, sigaus ? &b : nullptr));
    const double us = static_cast<double>(reloj.nsecsElapsed()) / 1e3 / static_cast<double>(st.iterations());
    if (programa_us[sigaus] > 0 && us > 0) st.counters["razon"] = programa_us[sigaus] / us;
    if (!sigaus && programa_us[2] > 0 && us > 0) st.counters["razon_tras_teclear"] = programa_us[2] / us;
    if (!sigaus && programa_us[3] > 0 && us > 0) st.counters["razon_en_frio"] = programa_us[3] / us;
}

void BM_TotalesCienLineasDesnudo(benchmark::State& st) {
    pasada_desnuda(st, false);
}
BENCHMARK(BM_TotalesCienLineasDesnudo)->Unit(benchmark::kMicrosecond);

void BM_TotalesCienLineasSigausDesnudo(benchmark::State& st) {
    pasada_desnuda(st, true);
}
BENCHMARK(BM_TotalesCienLineasSigausDesnudo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
