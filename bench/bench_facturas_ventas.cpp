// Sales invoices: saving a new 100-line invoice (header, lines, stock, receipts, version, seal,
// numbering check) and opening a stored 1,000-line one in its window. Beside the save, its
// yardstick: the same header, lines and receipts the program wrote, written again bare on the
// sqlite3 C API in one transaction with the number's keyed check and the stock of each line, same
// journal mode and synchronous (`BM_GuardaFactura100LineasDesnuda`, its `razon` the program's mean save over
// the yardstick's, in the same process).

#include "comun/Desnuda.h"
#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/FacturasVentas.h"
#include "documents/ventas/frmFacVentas.h"
#include "PrincipalQt.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace tarnex;
using tarnex::medida::FilasCopiadas;

namespace {

Documento factura(qint32 contador, int lineas) {
    Documento p(*clase_documento(QStringLiteral("Facturas de Venta")));
    p.numero = Documento::compone(26, contador);
    p.fecha = QDate(2026, 1, 10);
    p.tercero = 1;
    p.forma_pago = 1;
    for (int l = 1; l <= lineas; ++l) {
        LineaDocVentas x;
        x.articulo = QStringLiteral("A%1").arg(l % 100);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = 1 + l % 5;
        x.precio = 1.25 * (l % 40);
        x.iva = 21;
        p.lineas.push_back(x);
    }
    for (int r = 0; r < 3; ++r) {
        Vencimiento v;
        v.fecha = QDate(2026, r + 2, 10);
        v.importe = 100;
        v.estado = QStringLiteral("Pendiente");
        p.vencimientos.push_back(v);
    }
    return p;
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        {
            Transaccion tr(*bd);
            for (int a = 0; a < 100; ++a)
                bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                           "VALUES (?, ?, 100000)"),
                            {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
            bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social]) VALUES (1, 'Uno')"));
            tr.confirma();
        }
        return FacturasVentas(QStringLiteral("Facturas de Venta")).guarda(factura(99999, 1000), true, false).resultado ==
               FacturasVentas::Resultado::Hecho;
    }();
    return hecho;
}

// The rows the save of `numero` wrote, taken and removed from the file: what the yardstick writes.
struct FacturaCopiada {
    FacturaCopiada(medida::Desnuda& d, qint64 n)
        : numero(n),
          cabecera(d, QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"), donde("Numero", n)),
          lineas(d, QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Numero"), donde("Numero", n)),
          recibos(d, QStringLiteral("Recibos de Clientes"), QStringLiteral("Factura"), donde("Factura", n)) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.h,
                           ("SELECT [Articulo], [Cantidad] FROM [Lineas Facturas de Venta] " + donde("Numero", n))
                               .toUtf8()
                               .constData(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            stock.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_double(st, 1));
        sqlite3_finalize(st);
        d.ejecuta(QStringLiteral("BEGIN; DELETE FROM [Cabecera Facturas de Venta] WHERE [Numero] = %1; "
                                 "DELETE FROM [Lineas Facturas de Venta] WHERE [Numero] = %1; "
                                 "DELETE FROM [Recibos de Clientes] WHERE [Factura] = %1; COMMIT")
                      .arg(n));
    }
    static QString donde(const char* campo, qint64 n) {
        return QStringLiteral("WHERE [%1] = %2").arg(QLatin1String(campo)).arg(n);
    }
    qint64 numero;
    FilasCopiadas cabecera, lineas, recibos;
    std::vector<std::pair<QByteArray, double>> stock;
};

// The bare save: the number's keyed check, header, lines with their stock, receipts, in one
// transaction.
struct GuardaDesnuda {
    explicit GuardaDesnuda(medida::Desnuda& bd)
        : d(bd),
          existe(d.prepara(QStringLiteral("SELECT 1 FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"))),
          resta(d.prepara(QStringLiteral("UPDATE [Articulos] SET [Stock] = [Stock] - ? WHERE [Referencia] = ?"))),
          empieza(d.prepara(QStringLiteral("BEGIN"))),
          confirma(d.prepara(QStringLiteral("COMMIT"))) {}
    void operator()(FacturaCopiada& f) {
        d.paso(empieza);
        sqlite3_bind_int64(existe, 1, f.numero);
        const bool tomado = sqlite3_step(existe) == SQLITE_ROW;
        sqlite3_reset(existe);
        if (tomado) throw std::runtime_error("taken");
        f.cabecera.escribe(d, f.numero);
        f.lineas.escribe(d, f.numero);
        for (const auto& [articulo, cantidad] : f.stock) {
            sqlite3_bind_double(resta, 1, cantidad);
            sqlite3_bind_text(resta, 2, articulo.constData(), -1, SQLITE_STATIC);
            d.paso(resta);
        }
        f.recibos.escribe(d, f.numero);
        d.paso(confirma);
    }
    medida::Desnuda& d;
    sqlite3_stmt *existe, *resta, *empieza, *confirma;
};

// The program's mean wall time per save, for the yardstick's ratio.
double programa_ms = 0, programa_cpu_ms = 0;

void BM_GuardaFactura100Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const FacturasVentas d(QStringLiteral("Facturas de Venta"));
    static qint32 contador = 0;
    QElapsedTimer reloj;
    const double cpu = medida::cpu_proceso_ms();
    reloj.start();
    for (auto _ : s) {
        if (d.existe(*estado().BaseDatosEmpresa, 2600000 + contador + 1)) s.SkipWithError("taken");
        const auto r = d.guarda(factura(++contador, 100), true, false);
        if (r.resultado != FacturasVentas::Resultado::Hecho) s.SkipWithError("not saved");
    }
    programa_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6 / static_cast<double>(s.iterations());
    programa_cpu_ms = (medida::cpu_proceso_ms() - cpu) / static_cast<double>(s.iterations());
}
BENCHMARK(BM_GuardaFactura100Lineas)->Unit(benchmark::kMillisecond);

// The yardstick: each iteration the program saves an invoice outside the clock, and its rows are
// written again bare inside it.
void BM_GuardaFactura100LineasDesnuda(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const FacturasVentas d(QStringLiteral("Facturas de Venta"));
    static qint32 contador = 50000;
    medida::Desnuda desnuda(estado().BaseDatosEmpresa->Name());
    GuardaDesnuda guarda(desnuda);
    double total_ms = 0, total_cpu_ms = 0;
    for (auto _ : s) {
        s.PauseTiming();
        if (d.guarda(factura(++contador, 100), true, false).resultado != FacturasVentas::Resultado::Hecho)
            return s.SkipWithError("not saved");
        FacturaCopiada copia(desnuda, 2600000 + contador);
        if (copia.lineas.filas() != 100 || copia.recibos.filas() == 0)
            return s.SkipWithError("the save wrote other rows");
        s.ResumeTiming();
        QElapsedTimer reloj;
        const double cpu = medida::cpu_proceso_ms();
        reloj.start();
        try {
            guarda(copia);
        } catch (const std::exception&) {
            return s.SkipWithError("the yardstick did not write the invoice");
        }
        total_ms += static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        total_cpu_ms += medida::cpu_proceso_ms() - cpu;
        s.PauseTiming();
        if (desnuda.entero(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE [Numero] = %1")
                               .arg(copia.numero)) != 100)
            return s.SkipWithError("the yardstick lost lines");
        s.ResumeTiming();
    }
    const double media = total_ms / static_cast<double>(s.iterations());
    if (programa_ms > 0 && media > 0) s.counters["razon"] = programa_ms / media;
    if (programa_cpu_ms > 0 && total_cpu_ms > 0)
        s.counters["razon_cpu"] = programa_cpu_ms / (total_cpu_ms / static_cast<double>(s.iterations()));
}
BENCHMARK(BM_GuardaFactura100LineasDesnuda)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The window showing it: header, 1,000 grid rows, the totals pass and the stored receipts.
void BM_VentanaMuestraFactura1000Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmFacVentas w;
    w.NombreDocumento = QStringLiteral("Facturas de Venta");
    w.carga();
    for (auto _ : s) {
        w.actualizar();
        benchmark::DoNotOptimize(w.campo(0)->text());
    }
}
BENCHMARK(BM_VentanaMuestraFactura1000Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
