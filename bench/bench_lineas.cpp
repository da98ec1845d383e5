// The totals pass of a document's line grid over 100 lines (the model only, nothing painted), as a
// user waits for it: after one quantity typed (`BM_TotalesTrasTeclear`, the headline), the first
// pass over a document just loaded into a new grid (`BM_TotalesPrimeraPasada`: every cell read from
// its text), and after a quantity typed with the SIGAUS levy on, which looks each line's article up
// by its description (`BM_TotalesTrasTeclearSigaus`).
//
// Each is timed in alternating rounds with its yardstick in the same process (comun/Alternadas.h),
// the same work written bare in C++: the typed text read as a number, that line's amount worked
// out and written as text, the sums (gross, discounts, bases, VAT and surcharge quotas by rate,
// early payment discount, expenses, withholding) over the lines held as numbers, and the figures
// the pass shows (the labels and the bases rows) written as texts. The first pass's yardstick reads
// every line's numbers from the same cell texts and writes every line's amount. The levy's reads
// the same articles by description in one statement on the sqlite3 C API, as the program does.
// `razon` is the program over its yardstick.

#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/TotalesLineas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "comun/Alternadas.h"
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

constexpr int Filas = 100;
constexpr int Rondas = 21;

bool es_partida(int f) { return f % 25 == 0; }

// The cells of line f (not a subtotal row): article, description, quantity, price, discount, VAT,
// surcharge.
struct CeldasLinea {
    QString articulo, descripcion, cantidad, precio, descuento, iva, re;
};
CeldasLinea celdas(int f) {
    const char* tipos[] = {"21", "10", "4"};
    const char* recargos[] = {"5,2", "1,4", "0,5"};
    return {QStringLiteral("A%1").arg(f * 7),
            QStringLiteral("Articulo %1").arg(f * 7),
            QString::number(1 + f % 9),
            QStringLiteral("%1,25").arg(f),
            f % 3 ? QStringLiteral("0") : QStringLiteral("10"),
            QString::fromLatin1(tipos[f % 3]),
            QString::fromLatin1(recargos[f % 3])};
}

void cien_lineas(ModeloLineas& m) {
    m.fija_filas(Filas + 1);
    for (int f = 1; f <= Filas; ++f) {
        if (es_partida(f)) {
            m.fija_texto(f, col::Descripcion, texto_total_partida());
            continue;
        }
        const CeldasLinea c = celdas(f);
        m.fija_texto(f, col::Articulo, c.articulo);
        m.fija_texto(f, col::Descripcion, c.descripcion);
        m.fija_texto(f, col::Cantidad, c.cantidad);
        m.fija_texto(f, col::Precio, c.precio);
        m.fija_texto(f, col::Descuento, c.descuento);
        m.fija_texto(f, col::IVA, c.iva);
        m.fija_texto(f, col::RE, c.re);
    }
}

EntradaTotales entrada(bool sigaus) {
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    e.gastos = QStringLiteral("12,30");
    e.retencion = QStringLiteral("15");
    e.aplicar_comision = QStringLiteral("Total");
    e.sigaus = sigaus;
    return e;
}

// The quantity typed at the i-th keystroke of a run, and its row (never a subtotal row).
int fila_tecleada(int i) {
    const int f = 1 + i % Filas;
    return es_partida(f) ? f - 1 : f;
}
QString cantidad_tecleada(int i) { return QString::number(1 + (i + 2 + i / Filas) % 9); }

// --- The yardstick ---------------------------------------------------------------------------------

double r2(double v) { return std::round(v * 100) / 100; }

// A cell's text as a number, bare: an optional sign, digits, a decimal comma, the thousands
// points skipped; the digits made a whole number and divided once by their power of ten.
double numero_de(const QString& t) {
    static constexpr double potencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    std::int64_t n = 0;
    int decimales = -1;
    bool negativo = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            n = n * 10 + (u - u'0');
            if (decimales >= 0) ++decimales;
        } else if (u == u',') {
            decimales = 0;
        } else if (u == u'-') {
            negativo = true;
        }
    }
    const double v = static_cast<double>(n) / potencias[decimales > 0 ? std::min(decimales, 12) : 0];
    return negativo ? -v : v;
}

// A figure as shown: two decimals after a comma, written from its whole number of cents.
QString texto_de(double v) {
    char16_t b[32];
    char16_t* p = b + 32;
    std::int64_t c = std::llround(v * 100);
    const bool negativo = c < 0;
    if (negativo) c = -c;
    for (int i = 0; i < 3 || c != 0; ++i) {
        if (i == 2) *--p = u',';
        *--p = static_cast<char16_t>(u'0' + c % 10);
        c /= 10;
    }
    if (negativo) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), b + 32 - p);
}

struct LineaDesnuda {
    bool partida = false;
    QByteArray descripcion;
    double cantidad = 0, precio = 0, descuento = 0, iva = 0, re = 0, importe = 0;
    QString texto_importe;
};

// A line's numbers from its texts, and its amount worked out and written.
void lee_linea(LineaDesnuda& l, const CeldasLinea& c) {
    l.cantidad = numero_de(c.cantidad);
    l.precio = numero_de(c.precio);
    l.descuento = numero_de(c.descuento);
    l.iva = numero_de(c.iva);
    l.re = numero_de(c.re);
}
void lee_linea(LineaDesnuda& l, const ModeloLineas& m, int f) {
    l.cantidad = numero_de(m.texto(f, col::Cantidad));
    l.precio = numero_de(m.texto(f, col::Precio));
    l.descuento = numero_de(m.texto(f, col::Descuento));
    l.iva = numero_de(m.texto(f, col::IVA));
    l.re = numero_de(m.texto(f, col::RE));
}
void importe_linea(LineaDesnuda& l) {
    const double bruto = r2(l.cantidad * l.precio);
    l.importe = bruto - bruto * l.descuento / 100;
    l.texto_importe = texto_de(l.importe);
}

// What the pass shows, bare: ten labels and the bases rows (base, quota, surcharge quota).
struct TextosDesnudos {
    QString etiquetas[10];
    QString bases[6][3];
};

// The levy per unit of each description, `por_unidad` 0 where the article is not SIGAUS.
using Tasas = std::unordered_map<QByteArray, double>;

double sumas_desnudas(std::vector<LineaDesnuda>& lineas, const Tasas* levy, TextosDesnudos& textos) {
    double tipos[6], bases[6] = {}, rec[6] = {};
    int usados = 0;
    double bruto_total = 0, dtos = 0, tasa = 0, subtotal = 0;
    for (LineaDesnuda& l : lineas) {
        if (l.partida) {
            if (l.importe != subtotal) {
                l.importe = subtotal;
                l.texto_importe = texto_de(subtotal);
            }
            subtotal = 0;
            continue;
        }
        const double bruto = r2(l.cantidad * l.precio);
        const double dto = bruto * l.descuento / 100;
        bruto_total += bruto;
        dtos += dto;
        subtotal += bruto - dto;
        int i = 0;
        while (i < usados && tipos[i] != l.iva) ++i;
        if (i == usados) tipos[usados++] = l.iva;
        bases[i] += bruto - dto;
        rec[i] = l.re;
        if (levy)
            if (const auto t = levy->find(l.descripcion); t != levy->end()) tasa += r2(l.cantidad * t->second);
    }
    const double pp = 2, gastos = 12.3, retencion = 15;
    double base = 0, iva = 0, re = 0;
    for (int i = 0; i < usados; ++i) {
        const double b = bases[i] - bases[i] * pp / 100;
        const double ci = r2(b * tipos[i] / 100), cr = r2(b * rec[i] / 100);
        base += r2(b);
        iva += ci;
        re += cr;
        textos.bases[i][0] = texto_de(r2(b));
        textos.bases[i][1] = texto_de(ci);
        textos.bases[i][2] = texto_de(cr);
    }
    const double neto = bruto_total - dtos;
    // With the levy the header's withholding field holds it, and nothing is withheld.
    const double retenido = levy ? 0 : r2((neto - neto * pp / 100) * retencion / 100);
    const double total = base + iva + re + gastos + tasa - retenido;
    const double figuras[10] = {0.0, bruto_total, dtos, neto * pp / 100, neto, base, iva, re, total, retenido};
    for (int i = 0; i < 10; ++i) textos.etiquetas[i] = texto_de(figuras[i]);
    return total;
}

std::vector<LineaDesnuda> lineas_desnudas() {
    std::vector<LineaDesnuda> r(Filas);
    for (int f = 1; f <= Filas; ++f) {
        LineaDesnuda& l = r[static_cast<std::size_t>(f - 1)];
        l.partida = es_partida(f);
        if (l.partida) continue;
        const CeldasLinea c = celdas(f);
        l.descripcion = c.descripcion.toUtf8();
        lee_linea(l, c);
        importe_linea(l);
    }
    return r;
}

// --- The benchmarks --------------------------------------------------------------------------------

// One quantity typed anew in a line, then the pass: what the window does at each cell committed.
void tras_teclear(benchmark::State& st, bool sigaus) {
    if (!prepara()) return st.SkipWithError("no se ha podido crear la empresa");
    const PerfilLineas perfil = PerfilLineas::facturas_venta();
    ModeloLineas m;
    cien_lineas(m);
    const EntradaTotales e = entrada(sigaus);
    calcula_totales_lineas(m, perfil, e);  // the document's first pass, before the typing

    std::vector<LineaDesnuda> lineas = lineas_desnudas();
    TextosDesnudos textos;
    Desnuda d(estado().BaseDatosEmpresa->Name());
    // The levy's articles, all the distinct descriptions of the grid in one statement.
    std::vector<QByteArray> descripciones;
    for (const LineaDesnuda& l : lineas)
        if (!l.partida && std::find(descripciones.begin(), descripciones.end(), l.descripcion) == descripciones.end())
            descripciones.push_back(l.descripcion);
    QString sql = QStringLiteral("SELECT a.[Descripcion], a.[Peso], f.[Nombre] FROM [Articulos] a "
                                 "LEFT JOIN [Familias] f ON f.[Codigo] = a.[Familia] WHERE a.[Descripcion] IN (");
    for (std::size_t i = 0; i < descripciones.size(); ++i) sql += i ? QStringLiteral(",?") : QStringLiteral("?");
    sql += QStringLiteral(") ORDER BY a.rowid");
    sqlite3_stmt* articulos = d.prepara(sql);
    Tasas tasas;
    const auto lee_tasas = [&] {
        tasas.clear();
        for (std::size_t i = 0; i < descripciones.size(); ++i)
            sqlite3_bind_text(articulos, static_cast<int>(i + 1), descripciones[i].constData(),
                              static_cast<int>(descripciones[i].size()), SQLITE_STATIC);
        while (sqlite3_step(articulos) == SQLITE_ROW) {
            const QByteArray k(reinterpret_cast<const char*>(sqlite3_column_text(articulos, 0)),
                               sqlite3_column_bytes(articulos, 0));
            const char* familia = reinterpret_cast<const char*>(sqlite3_column_text(articulos, 2));
            if (familia && qstricmp(familia, "SIGAUS") == 0) tasas.emplace(k, sqlite3_column_double(articulos, 1) * 0.06);
        }
        sqlite3_reset(articulos);
    };

    // The same figures both ways before the clocks.
    {
        lee_tasas();
        const double bare = sumas_desnudas(lineas, sigaus ? &tasas : nullptr, textos);
        const ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
        if (std::abs(r.pantalla.total.a_doble() - bare) > 0.011) {
            static std::string texto;  // SkipWithError keeps the pointer
            texto = "the bare total differs from the program's: " + std::to_string(bare) + " " +
                    std::to_string(r.pantalla.total.a_doble());
            return st.SkipWithError(texto.c_str());
        }
    }
    int n = 0, nd = 0;
    for (auto _ : st) {
        const Alternadas a = alterna(
            Rondas, 2000,
            [&](int) {
                const int i = n++;
                m.fija_texto(fila_tecleada(i), col::Cantidad, cantidad_tecleada(i));
                ResultadoTotales r = calcula_totales_lineas(m, perfil, e);
                benchmark::DoNotOptimize(r);
                return true;
            },
            [&](int) {
                const int i = nd++;
                LineaDesnuda& l = lineas[static_cast<std::size_t>(fila_tecleada(i) - 1)];
                l.cantidad = numero_de(cantidad_tecleada(i));
                importe_linea(l);
                if (sigaus) lee_tasas();
                benchmark::DoNotOptimize(sumas_desnudas(lineas, sigaus ? &tasas : nullptr, textos));
                return true;
            });
        anota(st, a, 2);
    }
}

void BM_TotalesTrasTeclear(benchmark::State& st) { tras_teclear(st, false); }
BENCHMARK(BM_TotalesTrasTeclear)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TotalesTrasTeclearSigaus(benchmark::State& st) { tras_teclear(st, true); }
BENCHMARK(BM_TotalesTrasTeclearSigaus)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first pass over a document just loaded: a new grid given the 100 lines' texts (outside the
// clocks), then the pass. The yardstick reads each line's numbers from the same texts of the same
// kind of new grids (each half of a round has its own, made just before it) and works out and
// writes every amount before the sums.
void BM_TotalesPrimeraPasada(benchmark::State& st) {
    if (!prepara()) return st.SkipWithError("no se ha podido crear la empresa");
    const PerfilLineas perfil = PerfilLineas::facturas_venta();
    const EntradaTotales e = entrada(false);
    constexpr int Rejillas = 50;
    std::vector<std::unique_ptr<ModeloLineas>> rejillas(Rejillas);
    std::vector<LineaDesnuda> lineas = lineas_desnudas();
    TextosDesnudos textos;
    for (auto _ : st) {
        const Alternadas a = alterna(
            Rondas, Rejillas,
            [&](int i) {
                ResultadoTotales r = calcula_totales_lineas(*rejillas[static_cast<std::size_t>(i)], perfil, e);
                benchmark::DoNotOptimize(r);
                return true;
            },
            [&](int i) {
                // The same cells of the same new grids as the program reads.
                const ModeloLineas& g = *rejillas[static_cast<std::size_t>(i)];
                for (int f = 1; f <= Filas; ++f) {
                    LineaDesnuda& l = lineas[static_cast<std::size_t>(f - 1)];
                    if (l.partida) continue;
                    lee_linea(l, g, f);
                    importe_linea(l);
                }
                benchmark::DoNotOptimize(sumas_desnudas(lineas, nullptr, textos));
                return true;
            },
            [&](int) {
                for (auto& r : rejillas) {
                    r = std::make_unique<ModeloLineas>();
                    cien_lineas(*r);
                }
            });
        anota(st, a, 2);
    }
}
BENCHMARK(BM_TotalesPrimeraPasada)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
