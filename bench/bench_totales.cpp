// The document totals engine: totalling a 100-line invoice loaded into the document model (its
// lines as numbers) and a stored one, one named total of it, and a client's "Saldo Actual" over
// 2,000 invoices and 2,000 receipts. Another client's 2,000 invoices of 100 lines fill the line
// table, so a read that does not go through the key shows here. The 100-line totals have their
// yardsticks timed in alternating rounds in the same process (comun/Alternadas.h): for the model's
// lines, the same sums (gross, line discounts, bases and quotas by rate, rounded as the totals
// rules round) written bare in C++ over the same 100 lines held as numbers; for the stored invoice,
// the same header and joined lines read bare on the sqlite3 C API under one read transaction, as
// the program takes, before the same sums. `razon` is the program over its own yardstick.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/data/Recordset.h"
#include "documents/modelo/Documento.h"
#include "documents/modelo/TotalesModelo.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/TotalesNombrados.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cmath>
#include <vector>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Facturas = 2000;

// The template company: client 1 with 2,000 invoices of 5 lines and 2,000 paid receipts; client 2
// with 2,000 invoices of 100 lines (numbers 2001 on).
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        EstadoPrograma& e = estado();
        e.RelacionMonedas = 166.386;
        moneda_euros();
        Transaccion tr(*bd);
        const double tasas[] = {21, 10, 4};
        qint32 id_linea = 0;  // given, so that the fill does not run the counter trigger
        for (int n = 1; n <= 2 * Facturas; ++n) {
            const bool grande = n > Facturas;
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], "
                                       "[Moneda], [Descuento PP], [Gastos], [Portes]) "
                                       "VALUES (?, ?, 2, 2, 12.3, 7.7)"),
                        {n, grande ? 2 : 1});
            for (int l = 1; l <= (grande ? 100 : 5); ++l)
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], "
                                           "[idLin], [Articulo], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                            {n, l, ++id_linea, QStringLiteral("A%1").arg(l % 50), 1 + l % 7, 1.25 * (l % 40),
                             l % 3 ? 0.0 : 10.0, tasas[l % 3]});
            if (!grande)
                bd->Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero], [Cliente], "
                                           "[Vencimiento], [Estado], [Importe], [Moneda]) "
                                           "VALUES (?, 1, '2026-01-01', 'Pagado', 50, 2)"),
                            {n});
        }
        tr.confirma();
        return true;
    }();
    return hecho;
}

// The 100-line invoices as the document model holds them once loaded: header amounts and lines.
const std::vector<Documento>& documentos_cargados() {
    static const std::vector<Documento> docs = [] {
        std::vector<Documento> r;
        const ClaseDocumento* clase = clase_documento(QStringLiteral("Facturas de Venta"));
        if (!clase) return r;
        for (int n = Facturas + 1; n <= 2 * Facturas; ++n) {
            Documento d(*clase);
            d.numero = n;
            d.moneda = 2;
            d.descuento_pp = 2;
            d.gastos = 12.3;
            d.portes = 7.7;
            r.push_back(std::move(d));
        }
        auto rs = estado().BaseDatosEmpresa->OpenRecordset(
            QStringLiteral("SELECT * FROM [Lineas Facturas de Venta] WHERE [Numero] > ? ORDER BY [Numero], [Linea]"),
            TipoRecordset::Dinamico, {Facturas});
        for (; !rs->Eof(); rs->MoveNext())
            r[static_cast<std::size_t>(rs->valor(QStringLiteral("Numero")).toInt() - Facturas - 1)].lineas.push_back(
                linea_de_fila(*rs));
        return r;
    }();
    return docs;
}

struct LineaNumeros {
    double cantidad, precio, descuento, iva;
};

double r2(double v) { return std::round(v * 100) / 100; }

// The sums of the totals engine, bare: gross, discounts, bases and quotas by rate, the early
// payment discount, expenses and carriage.
double total_desnudo(const std::vector<LineaNumeros>& lineas, double dto_pp, double gastos, double portes) {
    double tipos[6], bases[6] = {};
    int usados = 0;
    double bruto_total = 0, dtos = 0;
    for (const LineaNumeros& l : lineas) {
        const double bruto = r2(l.cantidad * l.precio);
        const double dto = bruto * l.descuento / 100;
        bruto_total += bruto;
        dtos += dto;
        int i = 0;
        while (i < usados && tipos[i] != l.iva) ++i;
        if (i == usados) tipos[usados++] = l.iva;
        bases[i] += bruto - dto;
    }
    double base = 0, cuotas = 0;
    for (int i = 0; i < usados; ++i) {
        const double b = bases[i] - bases[i] * dto_pp / 100;
        base += r2(b);
        cuotas += r2(b * tipos[i] / 100);
    }
    return base + cuotas + r2(gastos) + r2(portes);
}

// Rounds alternating the program and its yardstick, each over this many documents.
constexpr int Rondas = 21;
constexpr int PorRonda = Facturas;

// The engine over a loaded document's lines (no read of the company file), in alternating rounds
// with the same sums in plain C++ over the same lines held as numbers: over the 2,000 invoices in
// turn (the model's lines then come from memory, a few times the bytes of the bare numbers), and
// over one invoice again and again, as a window totals the document it shows (both in cache).
void BM_TotalizaDocumento100Lineas(benchmark::State& s) {
    const std::size_t cuantos = static_cast<std::size_t>(s.range(0));
    if (!prepara()) return s.SkipWithError("no company");
    const std::vector<Documento>& docs = documentos_cargados();
    if (docs.size() != static_cast<std::size_t>(Facturas)) return s.SkipWithError("no invoices loaded");
    // The same lines as numbers, as a bare program would hold them.
    std::vector<std::vector<LineaNumeros>> numeros(docs.size());
    for (std::size_t i = 0; i < docs.size(); ++i)
        for (const LineaDocumento& l : docs[i].lineas) numeros[i].push_back({l.cantidad, l.precio, l.descuento, l.iva});
    // Each checked to the cent against the stored invoice's totals, and the bare sums against them.
    for (int i = 0; i < Facturas; i += 97) {
        const double almacenada = calcula_totales_documento(Facturas + i + 1, QStringLiteral("Facturas de Venta")).Total;
        if (std::abs(calcula_totales_documento(docs[static_cast<std::size_t>(i)]).Total - almacenada) > 0.0049)
            return s.SkipWithError("the model's totals differ from the stored invoice's");
        if (std::abs(total_desnudo(numeros[static_cast<std::size_t>(i)], 2, 12.3, 7.7) - almacenada) > 0.011)
            return s.SkipWithError("the bare sums differ from the program's total");
    }
    for (auto _ : s) {
        const Alternadas a = alterna(
            Rondas, PorRonda,
            [&](int i) {
                const TotalesDocumento t = calcula_totales_documento(docs[static_cast<std::size_t>(i) % cuantos]);
                benchmark::DoNotOptimize(t.Total);
                return true;
            },
            [&](int i) {
                benchmark::DoNotOptimize(total_desnudo(numeros[static_cast<std::size_t>(i) % cuantos], 2, 12.3, 7.7));
                return true;
            });
        anota(s, a, 2);
    }
}
BENCHMARK(BM_TotalizaDocumento100Lineas)->Arg(Facturas)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A stored invoice's totals: the engine reads its header and lines. Beside it, in alternating
// rounds, the same header and joined lines read bare under one read transaction, as the program
// takes them, the four numbers of each line taken, and the same sums.
void BM_TotalizaFactura100Lineas(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    medida::Desnuda d(estado().BaseDatosEmpresa->Name());
    sqlite3_stmt* cab = d.prepara(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"));
    sqlite3_stmt* lin = d.prepara(QStringLiteral(
        "SELECT L.*, A.[Tipo Articulo] AS [TipoArticuloLinea] FROM [Lineas Facturas de Venta] AS L "
        "LEFT JOIN [Articulos] AS A ON A.[Referencia] = L.[Articulo] WHERE L.[Numero] = ? ORDER BY L.[Linea]"));
    sqlite3_stmt* empieza = d.prepara(QStringLiteral("BEGIN"));
    sqlite3_stmt* termina = d.prepara(QStringLiteral("COMMIT"));
    const auto columna = [](sqlite3_stmt* st, const char* nombre) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            if (qstricmp(sqlite3_column_name(st, i), nombre) == 0) return i;
        return -1;
    };
    const int cDto = columna(cab, "Descuento PP"), cGastos = columna(cab, "Gastos"), cPortes = columna(cab, "Portes");
    const int lCantidad = columna(lin, "Cantidad"), lPrecio = columna(lin, "Precio"),
              lDescuento = columna(lin, "Descuento"), lIva = columna(lin, "IVA");
    std::vector<LineaNumeros> lineas;
    const auto total = [&](qint32 numero) {
        d.paso(empieza);
        sqlite3_bind_int(cab, 1, numero);
        double dto_pp = 0, gastos = 0, portes = 0;
        if (sqlite3_step(cab) == SQLITE_ROW) {
            dto_pp = sqlite3_column_double(cab, cDto);
            gastos = sqlite3_column_double(cab, cGastos);
            portes = sqlite3_column_double(cab, cPortes);
        }
        sqlite3_reset(cab);
        lineas.clear();
        sqlite3_bind_int(lin, 1, numero);
        while (sqlite3_step(lin) == SQLITE_ROW)
            lineas.push_back({sqlite3_column_double(lin, lCantidad), sqlite3_column_double(lin, lPrecio),
                              sqlite3_column_double(lin, lDescuento), sqlite3_column_double(lin, lIva)});
        sqlite3_reset(lin);
        d.paso(termina);
        return total_desnudo(lineas, dto_pp, gastos, portes);
    };
    for (int i = 0; i < Facturas; i += 97) {
        const double programa = calcula_totales_documento(Facturas + i + 1, QStringLiteral("Facturas de Venta")).Total;
        if (const double t = total(Facturas + i + 1); std::abs(t - programa) > 0.011) {
            static std::string texto;  // SkipWithError keeps the pointer
            texto = "the bare read and sums differ from the program's total: " + std::to_string(t) + " " +
                    std::to_string(programa);
            return s.SkipWithError(texto.c_str());
        }
    }
    for (auto _ : s) {
        const Alternadas a = alterna(
            Rondas, PorRonda / 4,
            [&](int i) {
                const TotalesDocumento t =
                    calcula_totales_documento(Facturas + i + 1, QStringLiteral("Facturas de Venta"));
                benchmark::DoNotOptimize(t.Total);
                return true;
            },
            [&](int i) {
                benchmark::DoNotOptimize(total(Facturas + i + 1));
                return true;
            });
        anota(s, a, 2);
    }
}
BENCHMARK(BM_TotalizaFactura100Lineas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TotalDocumentoNombrado(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const AmbitoEmpresa ambito;
    qint32 n = 0;
    for (auto _ : s) {
        const QString t = total_documento(Facturas + n % Facturas + 1, QStringLiteral("Facturas de Venta"),
                                          ambito, QStringLiteral("Total"), true);
        benchmark::DoNotOptimize(t.size());
        ++n;
    }
}
BENCHMARK(BM_TotalDocumentoNombrado)->Unit(benchmark::kMillisecond);

void BM_SaldoActualCliente(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const QString v = campo_calculado(QStringLiteral("Clientes"), 1, QStringLiteral("Saldo Actual"));
        benchmark::DoNotOptimize(v.size());
    }
}
BENCHMARK(BM_SaldoActualCliente)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing a 100-line invoice into the 210,000-line table, rolled back each time. Without idLin
// the table's counter trigger reads the whole table for its maximum at every line: this, not the
// engine's reads, is what grows with the line table.
void GuardaFactura(benchmark::State& s, bool con_id) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    for (auto _ : s) {
        Transaccion tr(bd);
        for (int l = 1; l <= 100; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], "
                                      "[idLin], [Articulo], [Cantidad], [Precio], [IVA]) "
                                      "VALUES (999999, ?, ?, 'A1', 1, 2, 21)"),
                       {l, con_id ? QVariant(10000000 + l) : QVariant()});
    }
}
void BM_GuardaLineasConContador(benchmark::State& s) { GuardaFactura(s, false); }
void BM_GuardaLineasConIdLin(benchmark::State& s) { GuardaFactura(s, true); }
BENCHMARK(BM_GuardaLineasConContador)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GuardaLineasConIdLin)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
