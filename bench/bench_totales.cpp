// The document totals engine as the program calls it: every printout, Facturae and TicketBAI file,
// VAT book, form 347, accounting link, listing column and saved document totals a stored document
// by its number (`calcula_totales_documento(numero, tipo)`), reading its header and lines; the
// windows' line grid has its own pass (bench_lineas). Measured over a stored 100-line invoice
// (`BM_TotalizaFactura100Lineas`) and over a stored invoice of ten reference lines, each naming a
// note of ten lines, as bulk invoicing writes them (`BM_TotalizaFacturaDeAlbaranes`), each in
// alternating rounds (comun/Alternadas.h) with its yardstick: the same header and joined lines (and
// each note's header and joined lines) read bare on the sqlite3 C API under one read transaction,
// as the program takes them, and the same sums (gross, line discounts, bases and quotas by rate,
// rounded as the totals rules round) in plain C++. `razon` is the program over its yardstick. Beside
// them, a named total and a client's "Saldo Actual" over 2,000 invoices and 2,000 receipts. Another
// client's 2,000 invoices of 100 lines fill the line table, so a read that does not go through the
// key shows here.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/base/CatalogoDocumentos.h"
#include "core/data/Recordset.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/CamposCalculados.h"
#include "documents/totales/TotalesNombrados.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Facturas = 2000;

// Client 3's invoices of delivery notes (numbers 5001 on), ten reference lines each, and their
// notes of ten lines (numbers 1 on).
constexpr int FacturasDeAlbaranes = 200;
constexpr int PrimeraDeAlbaranes = 5001;
constexpr int AlbaranesPorFactura = 10;

// The template company: client 1 with 2,000 invoices of 5 lines and 2,000 paid receipts; client 2
// with 2,000 invoices of 100 lines (numbers 2001 on); client 3's invoices of notes.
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
        for (int f = 0; f < FacturasDeAlbaranes; ++f) {
            const int n = PrimeraDeAlbaranes + f;
            bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], "
                                       "[Moneda], [Descuento PP], [Gastos], [Portes]) "
                                       "VALUES (?, 3, 2, 2, 12.3, 7.7)"),
                        {n});
            for (int k = 1; k <= AlbaranesPorFactura; ++k) {
                const int albaran = f * AlbaranesPorFactura + k;
                bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [idLin], "
                                           "[Articulo], [Descripcion]) VALUES (?, ?, ?, ?, ?)"),
                            {n, k, ++id_linea, QStringLiteral("ALBARAN%1").arg(albaran),
                             QStringLiteral("Albarán nº %1").arg(albaran)});
                bd->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Cliente], "
                                           "[Moneda], [Facturado]) VALUES (?, 3, 2, 1)"),
                            {albaran});
                for (int l = 1; l <= 10; ++l)
                    bd->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], "
                                               "[Articulo], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                                {albaran, l, QStringLiteral("A%1").arg((albaran + l) % 50), 1 + (albaran + l) % 7,
                                 1.25 * ((albaran * 3 + l) % 40), l % 3 ? 0.0 : 10.0, tasas[l % 3]});
            }
        }
        tr.confirma();
        return true;
    }();
    return hecho;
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

// A stored invoice of ten delivery notes: the engine reads its header and its ten reference lines,
// then each note's header and lines. Beside it, in alternating rounds, the same reads bare under
// one read transaction (each reference line's note found by the number in its article text) and
// the same sums over the notes' lines.
void BM_TotalizaFacturaDeAlbaranes(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no company");
    medida::Desnuda d(estado().BaseDatosEmpresa->Name());
    sqlite3_stmt* cab = d.prepara(QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"));
    sqlite3_stmt* lin = d.prepara(QStringLiteral(
        "SELECT L.*, A.[Tipo Articulo] AS [TipoArticuloLinea] FROM [Lineas Facturas de Venta] AS L "
        "LEFT JOIN [Articulos] AS A ON A.[Referencia] = L.[Articulo] WHERE L.[Numero] = ? ORDER BY L.[Linea]"));
    sqlite3_stmt* cab_nota = d.prepara(QStringLiteral("SELECT * FROM [Cabecera Albaranes de Venta] WHERE [Numero] = ?"));
    sqlite3_stmt* lin_nota = d.prepara(QStringLiteral(
        "SELECT L.*, A.[Tipo Articulo] AS [TipoArticuloLinea] FROM [Lineas Albaranes de Venta] AS L "
        "LEFT JOIN [Articulos] AS A ON A.[Referencia] = L.[Articulo] WHERE L.[Numero] = ? ORDER BY L.[Linea]"));
    sqlite3_stmt* empieza = d.prepara(QStringLiteral("BEGIN"));
    sqlite3_stmt* termina = d.prepara(QStringLiteral("COMMIT"));
    const auto columna = [](sqlite3_stmt* st, const char* nombre) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            if (qstricmp(sqlite3_column_name(st, i), nombre) == 0) return i;
        return -1;
    };
    const int cDto = columna(cab, "Descuento PP"), cGastos = columna(cab, "Gastos"), cPortes = columna(cab, "Portes");
    const int lArticulo = columna(lin, "Articulo");
    const int nCantidad = columna(lin_nota, "Cantidad"), nPrecio = columna(lin_nota, "Precio"),
              nDescuento = columna(lin_nota, "Descuento"), nIva = columna(lin_nota, "IVA"),
              nDtoPP = columna(cab_nota, "Descuento PP");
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
        while (sqlite3_step(lin) == SQLITE_ROW) {
            const auto* articulo = reinterpret_cast<const char*>(sqlite3_column_text(lin, lArticulo));
            if (!articulo || std::strncmp(articulo, "ALBARAN", 7) != 0) continue;
            const int nota = std::atoi(articulo + 7);
            sqlite3_bind_int(cab_nota, 1, nota);
            if (sqlite3_step(cab_nota) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(cab_nota, nDtoPP));
            sqlite3_reset(cab_nota);
            sqlite3_bind_int(lin_nota, 1, nota);
            while (sqlite3_step(lin_nota) == SQLITE_ROW)
                lineas.push_back({sqlite3_column_double(lin_nota, nCantidad), sqlite3_column_double(lin_nota, nPrecio),
                                  sqlite3_column_double(lin_nota, nDescuento), sqlite3_column_double(lin_nota, nIva)});
            sqlite3_reset(lin_nota);
        }
        sqlite3_reset(lin);
        d.paso(termina);
        return total_desnudo(lineas, dto_pp, gastos, portes);
    };
    for (int i = 0; i < FacturasDeAlbaranes; i += 7) {
        const double programa =
            calcula_totales_documento(PrimeraDeAlbaranes + i, QStringLiteral("Facturas de Venta")).Total;
        if (const double t = total(PrimeraDeAlbaranes + i); programa == 0 || std::abs(t - programa) > 0.011) {
            static std::string texto;  // SkipWithError keeps the pointer
            texto = "the bare read and sums differ from the program's total: " + std::to_string(t) + " " +
                    std::to_string(programa);
            return s.SkipWithError(texto.c_str());
        }
    }
    for (auto _ : s) {
        const Alternadas a = alterna(
            Rondas, FacturasDeAlbaranes,
            [&](int i) {
                const TotalesDocumento t =
                    calcula_totales_documento(PrimeraDeAlbaranes + i, QStringLiteral("Facturas de Venta"));
                benchmark::DoNotOptimize(t.Total);
                return true;
            },
            [&](int i) {
                benchmark::DoNotOptimize(total(PrimeraDeAlbaranes + i));
                return true;
            });
        anota(s, a, 2);
    }
}
BENCHMARK(BM_TotalizaFacturaDeAlbaranes)->Unit(benchmark::kMillisecond)->Iterations(1);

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
