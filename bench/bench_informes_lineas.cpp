// Line reports: by article over 20,000 articles and 200,000 lines of four kinds (1,000,000 with
// TARNEX_BENCH_GRANDE), beside one joined scan of those lines read first (`razon`, with the peak
// resident memory), the engine alone and the whole report as its window runs it (the worker, the
// rows into the grid, the longest gap of a 10 ms timer meanwhile); by client and by work over 1,000 parties or works and 50,000 lines; the
// lot detail over 2,000 articles and 50,000 lines; the stock variation over 20,000 articles.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "reports/comun/ListadoLineas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/lineas/VariacionStock.h"
#include "reports/lineas/frmSeleccionVentas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QTimer>
#include <algorithm>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;
using namespace tarnex::informes;

namespace {

constexpr int Articulos = 20000;
// Lines of each of the four sales kinds: 200,000 in all, 1,000,000 with TARNEX_BENCH_GRANDE;
// TARNEX_LINEAS sets another total.
int lineas_por_clase() {
    const int n = qEnvironmentVariableIntValue("TARNEX_LINEAS");
    return n > 0 ? n / 4 : tamano_grande() ? 250000 : 50000;
}
const int LineasPorClase = lineas_por_clase();

// Peak resident set of the process in MB, as the kernel counts it; 0 where it is not told.
double pico_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double escaneo_ms = 0;
constexpr int Terceros = 1000;
constexpr int ArticulosLote = 2000;
const char* const Clases[] = {"Albaranes de Venta", "Facturas de Venta", "Facturas Rectificativas de Venta",
                              "Notas de Venta"};

// With TARNEX_BENCH_COPIA set, the company filled once is kept in that folder (one file per size)
// and copied in by the next processes, which then skip the filling.
QString copia_guardada() {
    const QString d = qEnvironmentVariable("TARNEX_BENCH_COPIA");
    return d.isEmpty() ? QString() : QDir(d).filePath(QStringLiteral("lineas_%1.MDB").arg(LineasPorClase));
}

BaseDatos* prepara() {
    static std::shared_ptr<BaseDatos> bd = [] {
        auto b = abre_empresa_plantilla();
        if (!b) return b;
        moneda_euros();
        estado().MonedaPrincipal = 2;
        estado().ModoBActivo = true;
        const QString copia = copia_guardada();
        if (!copia.isEmpty() && QFile::exists(copia)) {
            const QString ruta = b->Name();
            estado().BaseDatosEmpresa.reset();
            b.reset();
            // Written over in place: a connection still open on the file sees the new content.
            QFile de(copia), a(ruta);
            if (!de.open(QIODevice::ReadOnly) || !a.open(QIODevice::WriteOnly | QIODevice::Truncate)) return b;
            while (!de.atEnd()) a.write(de.read(1 << 22));
            a.close();
            b = BaseDatos::abre(estado().FicheroEmpresa);
            estado().BaseDatosEmpresa = b;
            return b;
        }
        Transaccion tr(*b);
        for (int a = 1; a <= Articulos; ++a)
            b->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia],[Descripcion],[Stock],[Talla],[Peso]) "
                                      "VALUES (?,?,?,?,?)"),
                       {QStringLiteral("A%1").arg(a, 5, 10, QLatin1Char('0')), QStringLiteral("Articulo %1").arg(a), a % 50,
                        QStringLiteral("1,5"), 2});
        for (int t = 1; t <= Terceros; ++t) {
            b->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo],[Razon Social]) VALUES (?,?)"),
                       {t, QStringLiteral("Cliente %1").arg(t)});
            b->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo],[Razon Social]) VALUES (?,?)"),
                       {t, QStringLiteral("Proveedor %1").arg(t)});
            b->Execute(QStringLiteral("INSERT INTO [Obras] ([Codigo],[Nombre]) VALUES (?,?)"),
                       {t, QStringLiteral("Obra %1").arg(t)});
        }
        // Ten lines a document; articles spread over the whole table.
        for (const char* k : Clases) {
            const QString c = QString::fromUtf8(k);
            for (int n = 1; n <= LineasPorClase / 10; ++n) {
                b->Execute(QStringLiteral("INSERT INTO [Cabecera %1] ([Numero],[Fecha],[Cliente],[Moneda]) VALUES (?,?,?,2)").arg(c),
                           {n, QDate(2024, 1, 1).addDays(n % 365), n % Terceros + 1});
                for (int l = 1; l <= 10; ++l)
                    b->Execute(QStringLiteral("INSERT INTO [Lineas %1] ([Numero],[Linea],[Articulo],[Descripcion],[Cantidad],"
                                              "[Precio],[Descuento],[Lote]) VALUES (?,?,?,?,?,?,0,?)")
                                   .arg(c),
                               {n, l, QStringLiteral("A%1").arg((n * 10 + l) % Articulos + 1, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Linea"), l % 4 + 1, 1.25 * l, QStringLiteral("L-%1").arg(l)});
            }
        }
        for (int n = 1; n <= LineasPorClase / 10; ++n) {
            b->Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Compra] ([Numero],[Fecha],[Proveedor],[Moneda]) "
                                      "VALUES (?,?,?,2)"),
                       {n, QDate(2024, 1, 1).addDays(n % 365), n % Terceros + 1});
            for (int l = 1; l <= 10; ++l)
                b->Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Compra] ([Numero],[Linea],[Articulo],[Descripcion],"
                                          "[Cantidad],[Precio],[Descuento],[Obra],[Lote]) VALUES (?,?,?,?,?,?,0,?,?)"),
                           {n, l, QStringLiteral("A%1").arg((n * 10 + l) % ArticulosLote + 1, 5, 10, QLatin1Char('0')),
                            QStringLiteral("Linea"), l % 4 + 1, 1.25 * l, (n * 10 + l) % Terceros + 1,
                            QStringLiteral("L-%1").arg(l)});
        }
        tr.confirma();
        if (!copia.isEmpty()) {
            QDir().mkpath(QFileInfo(copia).absolutePath());
            QFile::remove(copia);
            QFile::copy(b->Name(), copia);
        }
        return b;
    }();
    return bd.get();
}

// What the report cannot go below: each kind's lines read once, joined to their headers.
void BM_EscaneoUnidoDeLasLineas(benchmark::State& s) {
    BaseDatos* bd = prepara();
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        long n = 0;
        for (const char* k : Clases) {
            auto rs = bd->OpenRecordset(QStringLiteral("SELECT M.[Articulo], M.[Numero], M.[Cantidad], M.[Precio], C.[Fecha], "
                                                       "C.[Cliente], C.[Moneda] FROM [Lineas %1] AS M LEFT JOIN "
                                                       "[Cabecera %1] AS C ON M.[Numero] = C.[Numero]")
                                            .arg(QString::fromUtf8(k)));
            for (; !rs->Eof(); rs->MoveNext()) n += rs->valor(2).toInt();
        }
        benchmark::DoNotOptimize(n);
        escaneo_ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    s.counters["pico_mb"] = pico_mb();
}
BENCHMARK(BM_EscaneoUnidoDeLasLineas)->Iterations(1)->Unit(benchmark::kMillisecond);


void BM_SeleccionPorArticulo(benchmark::State& s) {
    BaseDatos* bd = prepara();
    CriteriosLineas c;
    c.tipo = QStringLiteral("Ventas");
    c.albaranes = c.facturas = c.rectificativas = c.notas = c.modo_b = true;
    c.columnas_sigaus = 4;
    for (auto _ : s) {
        QElapsedTimer t;
        t.start();
        // The rows kept as a report grid takes them: batches of text indexes.
        std::vector<LoteLineas> lotes;
        ejecuta_listado_lineas_por_lotes(*bd, perfil_articulos(c), nullptr,
                                         [&](LoteLineas& l) { lotes.push_back(std::move(l)); });
        if (escaneo_ms > 0) s.counters["razon"] = static_cast<double>(t.nsecsElapsed()) / 1e6 / escaneo_ms;
        std::size_t filas = 0;
        for (const LoteLineas& l : lotes) filas += l.filas();
        s.counters["filas"] = static_cast<double>(filas);
    }
    s.counters["pico_mb"] = pico_mb();
}
BENCHMARK(BM_SeleccionPorArticulo)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same report as its window runs it: read and grouped on the worker, the rows put into the
// grid a batch at a time on the interface thread, a 10 ms timer ticking there meanwhile.
void BM_InformePorArticuloEnVentana(benchmark::State& s) {
    if (!prepara()) return s.SkipWithError("no template");
    for (auto _ : s) {
        frmSeleccionVentas v;
        v.setProperty("tipo", QStringLiteral("Ventas"));
        if (!v.carga()) return s.SkipWithError("the window did not load");
        for (const char* n : {"chk_Albaranes", "chk_Facturas", "chk_Facturas_Rectificativas", "chk_Notas"})
            if (auto* b = v.findChild<QCheckBox*>(QString::fromLatin1(n))) b->setChecked(true);
        v.show();
        QApplication::processEvents();
        QElapsedTimer reloj;
        qint64 ultimo_tic = 0, hueco = 0;
        QTimer tic;
        tic.setInterval(10);
        QObject::connect(&tic, &QTimer::timeout, [&] {
            const qint64 ahora = reloj.elapsed();
            hueco = std::max(hueco, ahora - ultimo_tic);
            ultimo_tic = ahora;
        });
        reloj.start();
        tic.start();
        v.muestra_listado();
        const double total = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        hueco = std::max(hueco, reloj.elapsed() - ultimo_tic);
        s.counters["filas"] = v.rejilla()->rowCount();
        s.counters["informe_ms"] = total;
        s.counters["hueco_max_ms"] = static_cast<double>(hueco);
        if (escaneo_ms > 0) s.counters["razon"] = total / escaneo_ms;
    }
    s.counters["pico_mb"] = pico_mb();
}
BENCHMARK(BM_InformePorArticuloEnVentana)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SeleccionPorCliente(benchmark::State& s) {
    BaseDatos* bd = prepara();
    CriteriosLineas c;
    c.tipo = QStringLiteral("Ventas");
    c.facturas = true;
    for (auto _ : s) benchmark::DoNotOptimize(ejecuta_listado_lineas(*bd, perfil_terceros(c)).filas.size());
}
BENCHMARK(BM_SeleccionPorCliente)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SeleccionPorObra(benchmark::State& s) {
    BaseDatos* bd = prepara();
    CriteriosLineas c;
    c.tipo = QStringLiteral("Compras");
    for (auto _ : s) benchmark::DoNotOptimize(ejecuta_listado_lineas(*bd, perfil_obras(c)).filas.size());
}
BENCHMARK(BM_SeleccionPorObra)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DetalleLotes(benchmark::State& s) {
    BaseDatos* bd = prepara();
    CriteriosLineas c;
    c.tipo = QStringLiteral("Compras");
    c.documentos = {false, true, false};
    c.articulo = true;
    c.articulo_desde = QStringLiteral("A00001");
    c.articulo_hasta = QStringLiteral("A02000");
    for (auto _ : s) benchmark::DoNotOptimize(ejecuta_listado_lineas(*bd, perfil_lotes(c)).filas.size());
}
BENCHMARK(BM_DetalleLotes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_VariacionStock(benchmark::State& s) {
    BaseDatos* bd = prepara();
    for (auto _ : s) benchmark::DoNotOptimize(variacion_stock(*bd, {}).size());
}
BENCHMARK(BM_VariacionStock)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ejecuta_con_ventanas(argc, argv);
}
