// The clients listing with the calculated fields that read the invoices (first and last invoice,
// the last one's amount, the count and the sum of the invoices), run by the listing engine, beside
// one bare grouped query on the sqlite3 C API giving the same figures per client, timed in
// alternating rounds in the same process. 15,000 clients and 25,000 invoices of two lines
// (60,000 and 100,000 with TARNEX_BENCH_GRANDE), some cancelled, some credited whole, in part or by
// substitution. Counters: `razon` and `razon_cpu` (medians of the
// rounds, listing / bare query), `por_cliente_us` and `por_factura_us` of the listing. The rows
// are checked: one per client, the counts adding up to the invoices, and, once, every calculated
// cell against the engine's own field for that client read alone (no listing's memory).

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "documents/totales/CamposCalculados.h"
#include "reports/listados/ConsultaListado.h"
#include "reports/listados/DefinicionListado.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/listados/RellenaListado.h"
#include "reports/listados/frmListados.h"

#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/HuecoInterfaz.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

int clientes() { return tamano_grande() ? 60000 : 15000; }
int facturas() { return tamano_grande() ? 100000 : 25000; }

BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        moneda_euros();
        Transaccion tr(*b);
        b->Execute(serie(clientes()) +
                   QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social]) SELECT n, 'Cliente ' || n FROM s"));
        // Invoices spread over the clients (a few without any), dated over three years.
        inserta_facturas_clientes(*b, facturas(), clientes() - clientes() / 10);
        // A few invoices without lines.
        b->Execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] % 997 = 0"));
        // One in 41 cancelled; one in 13 credited whole (a copy of it, a day later), one in 17
        // credited its first line, one in 19 of those by substitution; a credit of a cancelled one.
        b->Execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Anulada] = '1' WHERE [Numero] % 41 = 0"));
        const QString abonadas = QStringLiteral("(H.[Numero] % 13 = 0 OR H.[Numero] % 17 = 0)");
        b->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] ([Numero],[Fecha],[Cliente],"
                                  "[Moneda],[facOriginal],[TipoRectificacion]) "
                                  "SELECT H.[Numero], date(H.[Fecha], '+1 day'), H.[Cliente], 2, H.[Numero], "
                                  "CASE WHEN H.[Numero] % 19 = 0 THEN 'S' ELSE 'I' END "
                                  "FROM [Cabecera Facturas de Venta] AS H WHERE ") +
                   abonadas);
        b->Execute(QStringLiteral("INSERT INTO [Lineas Facturas Rectificativas de Venta] ([Numero],[Linea],[Articulo],"
                                  "[Cantidad],[Precio],[Descuento],[IVA],[RE]) "
                                  "SELECT L.[Numero], L.[Linea], L.[Articulo], L.[Cantidad], L.[Precio], L.[Descuento], "
                                  "L.[IVA], L.[RE] FROM [Lineas Facturas de Venta] AS L "
                                  "INNER JOIN [Cabecera Facturas de Venta] AS H ON H.[Numero] = L.[Numero] WHERE ") +
                   abonadas + QStringLiteral(" AND (H.[Numero] % 13 = 0 OR L.[Linea] = 1)"));
        tr.confirma();
        return b;
    }();
    return bd.get();
}

const QStringList calculados = {QStringLiteral("Fecha Primera Factura"), QStringLiteral("Fecha Ultima Factura"),
                                QStringLiteral("Importe Ultima Factura"), QStringLiteral("Nº Total Facturas"),
                                QStringLiteral("Importe Total Facturas")};

// The program's run: the listing's rows, and the invoices its counts add up to; the rows and
// columns themselves when asked.
std::pair<qint64, qint64> listado(BaseDatos& bd, listados::ResultadoListado* filas_hechas = nullptr,
                                  listados::ConsultaListado* columnas = nullptr) {
    listados::DefinicionListado d;
    d.Tabla = QStringLiteral("Clientes");
    listados::prepara_listado(d, bd, QDate(2025, 3, 15));
    for (auto& e : d.campos) e.marcado = false;
    d.marca(QStringLiteral("Codigo"));
    d.marca(QStringLiteral("Razon Social"));
    for (const QString& c : calculados)
        if (!d.marca(c)) throw std::runtime_error("no such calculated field");
    listados::FuenteEmpresa fuente;
    listados::ConsultaListado consulta;
    const listados::ResultadoListado r = listados::ejecuta_listado(d, bd, fuente, consulta);
    qint64 filas = 0, cuenta = 0;
    for (const auto& f : r.filas) {
        if (f.clase != listados::ClaseFila::Datos) continue;
        ++filas;
        cuenta += static_cast<qint64>(a_doble(f.celdas.value(2)));  // the list's order: the count first
    }
    if (filas_hechas) *filas_hechas = r;
    if (columnas) *columnas = consulta;
    return {filas, cuenta};
}

// Every calculated cell of the listing as the engine gives that client's field alone, formatted
// as the listing formats it. The first cell that differs, or an empty text.
QString compara_con_el_motor(BaseDatos& bd) {
    listados::ResultadoListado r;
    listados::ConsultaListado c;
    listado(bd, &r, &c);
    const int moneda = estado().MonedaPrincipal;
    for (const auto& f : r.filas) {
        if (f.clase != listados::ClaseFila::Datos) continue;
        const QVariant clave = static_cast<qint32>(a_doble(f.celdas.value(0)));
        for (int k = 0; k < static_cast<int>(c.columnas.size()); ++k) {
            const listados::ColumnaListado& col = c.columnas[static_cast<std::size_t>(k)];
            if (col.clase != listados::ClaseColumna::Calculado) continue;
            const QString bruto = campo_calculado(QStringLiteral("Clientes"), clave, col.nombre);
            const QString esperado = col.tipo_calculado == QLatin1String("fecha") || bruto.isEmpty()
                                         ? bruto
                                         : formatea(a_doble(bruto), moneda);
            if (f.celdas.value(k) != esperado)
                return QStringLiteral("client %1, %2: listing «%3», engine «%4»")
                    .arg(clave.toString(), col.nombre, f.celdas.value(k), esperado);
        }
    }
    return {};
}

// The same figures in one grouped query: each invoice's total from its lines (none without lines,
// none of a cancelled one) less its credits' (a substitution's the invoice's own less its), then
// per client the first and last date, the last invoice's total, the count and the sum; every cell
// read as text. Prepared on each repetition's own connection, outside the timed rounds.
sqlite3_stmt* prepara_desnuda(Desnuda& d) {
    return d.prepara(QStringLiteral(
        "WITH P AS (SELECT H.[Numero] AS n, H.[Cliente] AS c, H.[Fecha] AS f, "
        "ROUND(SUM(ROUND(L.[Cantidad] * L.[Precio] * (1 - L.[Descuento] / 100.0), 2) * (1 + L.[IVA] / 100.0)), 2) AS t "
        "FROM [Cabecera Facturas de Venta] AS H LEFT JOIN [Lineas Facturas de Venta] AS L ON L.[Numero] = H.[Numero] "
        "WHERE COALESCE(CAST(H.[Anulada] AS INTEGER), 0) = 0 GROUP BY H.[Numero]), "
        "A AS (SELECT R.[facOriginal] AS o, R.[TipoRectificacion] = 'S' AS s, "
        "ROUND(SUM(ROUND(L.[Cantidad] * L.[Precio] * (1 - L.[Descuento] / 100.0), 2) * (1 + L.[IVA] / 100.0)), 2) AS t "
        "FROM [Cabecera Facturas Rectificativas de Venta] AS R "
        "LEFT JOIN [Lineas Facturas Rectificativas de Venta] AS L ON L.[Numero] = R.[Numero] GROUP BY R.[Numero]), "
        "T AS (SELECT P.n, P.c, P.f, P.t - COALESCE(A.t, 0) AS t FROM P LEFT JOIN A ON A.o = P.n), "
        "R AS (SELECT c, f, t, ROW_NUMBER() OVER (PARTITION BY c ORDER BY f DESC) AS k FROM T), "
        "G AS (SELECT c, MIN(f) AS primera, MAX(f) AS ultima, COUNT(*) AS k, SUM(t) AS s, "
        "MAX(CASE WHEN k = 1 THEN t END) AS tu FROM R GROUP BY c) "
        "SELECT C.[Codigo], C.[Razon Social], G.primera, G.ultima, G.tu, G.k, G.s "
        "FROM [Clientes] AS C LEFT JOIN G ON G.c = C.[Codigo] ORDER BY C.[Codigo]"));
}

std::pair<qint64, qint64> desnuda(sqlite3_stmt* st) {
    qint64 filas = 0, cuenta = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < 7; ++i) benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        cuenta += sqlite3_column_int64(st, 5);
        ++filas;
    }
    sqlite3_reset(st);
    return {filas, cuenta};
}

void BM_ListadoClientesConCalculados(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    Desnuda d(bd->Name());
    sqlite3_stmt* const st = prepara_desnuda(d);
    if (const QString fallo = compara_con_el_motor(*bd); !fallo.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(fallo));
        return s.SkipWithError("a calculated cell differs from the engine's field");
    }
    std::pair<qint64, qint64> p, b;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            3, 1,
            [&](int) {
                p = listado(*bd);
                return true;
            },
            [&](int) {
                b = desnuda(st);
                return true;
            });
    if (p.first != clientes() || p != b) {
        fprintf(stderr, "listing %lld rows %lld invoices; bare %lld rows %lld invoices\n", p.first, p.second, b.first,
                b.second);
        return s.SkipWithError("the listing's rows or counts differ");
    }
    const double m = a.programa_us / 1e3;
    s.counters["listado_ms"] = m;
    s.counters["desnuda_ms"] = a.desnuda_us / 1e3;
    s.counters["razon"] = a.razon;
    s.counters["razon_cpu"] = a.razon_cpu;
    s.counters["objetivo_razon"] = 3;
    s.counters["por_cliente_us"] = m * 1000.0 / clientes();
    s.counters["por_factura_us"] = m * 1000.0 / facturas();
}
BENCHMARK(BM_ListadoClientesConCalculados)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same listing through its window (rows read a slice at a time from the event loop), to its
// end: `listado_ms` and the longest gap of a 10 ms timer (`hueco_max_ms`); every cell of the grid
// checked against the engine's run.
void BM_ListadoConCalculadosEnVentana(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    listados::ResultadoListado esperado;
    listado(*bd, &esperado);
    for (auto _ : s) {
        listados::frmListados v;
        v.setTabla(QStringLiteral("Clientes"));
        if (!v.carga()) return s.SkipWithError("the window did not load");
        auto* lista = v.findChild<QListWidget*>(QStringLiteral("listaCampos"));
        for (int i = 0; i < lista->count(); ++i) {
            const QString t = lista->item(i)->text();
            lista->item(i)->setSelected(t == QLatin1String("Codigo") || t == QLatin1String("Razon Social") ||
                                        calculados.contains(t));
        }
        v.show();
        QApplication::processEvents();
        QEventLoop bucle;
        QObject::connect(&v, &listados::frmListados::listado_terminado, &bucle, &QEventLoop::quit);
        medida::SondaHueco sonda;
        sonda.empieza();
        v.muestra_listado();
        if (v.en_marcha()) bucle.exec();
        s.counters["listado_ms"] = static_cast<double>(sonda.reloj().nsecsElapsed()) / 1e6;
        s.counters["hueco_max_ms"] = static_cast<double>(sonda.maximo_ms());
        s.counters["objetivo_hueco_max_ms"] = 100;
        const informes::RejillaInforme& g = *v.rejilla();
        s.counters["filas"] = g.rowCount();
        if (g.rowCount() != static_cast<int>(esperado.filas.size()))
            return s.SkipWithError("the window listed other rows than the engine");
        for (int f = 0; f < g.rowCount(); ++f)
            for (int k = 0; k < g.columnCount(); ++k)
                if (g.texto(f, k) != esperado.filas[static_cast<std::size_t>(f)].celdas.value(k))
                    return s.SkipWithError("a cell of the window differs from the engine's run");
    }
}
BENCHMARK(BM_ListadoConCalculadosEnVentana)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
