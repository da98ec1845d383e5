// Line reports: by article over 20,000 articles and 200,000 lines of four kinds (1,000,000 with
// TARNEX_BENCH_GRANDE), the engine alone and the whole report as its window runs it (the worker,
// the rows into the grid, the longest gap of a 10 ms timer meanwhile), each in rounds alternating
// with the same reads made bare on the sqlite3 C API (comun/Alternadas.h: `razon`, `razon_cpu`),
// and the peak memory of each and of the bare read in a process of its own (`pico_mb`,
// comun/MemoriaAparte.h); by client and by work over 1,000 parties or works and 50,000 lines; the
// lot detail over 2,000 articles and 50,000 lines; the stock variation over 20,000 articles.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "reports/comun/ListadoLineas.h"
#include "reports/comun/RejillaInforme.h"
#include "reports/lineas/VariacionStock.h"
#include "reports/lineas/frmSeleccionVentas.h"
#include "schema/PlantillaEmpresa.h"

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

#include "comun/Alternadas.h"
#include "comun/Desnuda.h"
#include "comun/MemoriaAparte.h"
#include "comun/HuecoInterfaz.h"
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

// The bare yardstick of the report by article: the same reads on the sqlite3 C API. The article
// set in its order (reference, size, weight); each kind's lines joined to their headers (article,
// number, line, quantity, price, discount, date, client, currency), every value taken by its
// type and every text made a QString; the clients' names and the articles' descriptions, the two
// tables the report names its rows from. Nothing grouped, formatted or kept.
struct EscaneoDesnudo {
    explicit EscaneoDesnudo(const QString& ruta) : d(ruta) {
        grupos = d.prepara(QStringLiteral("SELECT [Referencia], [Talla], [Peso] FROM [Articulos] ORDER BY [Referencia]"));
        for (const char* k : Clases)
            lineas.push_back(d.prepara(QStringLiteral("SELECT M.[Articulo], M.[Numero], M.[Linea], M.[Cantidad], "
                                                      "M.[Precio], M.[Descuento], C.[Fecha], C.[Cliente], C.[Moneda] "
                                                      "FROM [Lineas %1] AS M LEFT JOIN [Cabecera %1] AS C ON "
                                                      "M.[Numero] = C.[Numero]")
                                           .arg(QString::fromUtf8(k))));
        nombres.push_back(d.prepara(QStringLiteral("SELECT [Codigo], [Razon Social] FROM [Clientes]")));
        nombres.push_back(d.prepara(QStringLiteral("SELECT [Referencia], [Descripcion] FROM [Articulos]")));
    }
    // Every row of `st`, each value by its type; the rows read.
    static qint64 recorre(sqlite3_stmt* st, double& suma, qint64& largo) {
        qint64 filas = 0;
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            for (int i = 0; i < n; ++i) switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER: suma += static_cast<double>(sqlite3_column_int64(st, i)); break;
                    case SQLITE_FLOAT: suma += sqlite3_column_double(st, i); break;
                    case SQLITE_TEXT: {
                        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                            sqlite3_column_bytes(st, i));
                        largo += t.size();
                        break;
                    }
                    default: break;
                }
        }
        sqlite3_reset(st);
        return filas;
    }
    // One whole read; the lines read.
    qint64 operator()() {
        double suma = 0;
        qint64 largo = 0, filas = 0;
        d.ejecuta("BEGIN");
        recorre(grupos, suma, largo);
        for (sqlite3_stmt* st : lineas) filas += recorre(st, suma, largo);
        for (sqlite3_stmt* st : nombres) recorre(st, suma, largo);
        d.ejecuta("COMMIT");
        benchmark::DoNotOptimize(suma);
        benchmark::DoNotOptimize(largo);
        return filas;
    }
    Desnuda d;
    sqlite3_stmt* grupos = nullptr;
    std::vector<sqlite3_stmt*> lineas, nombres;
};

constexpr int Rondas() { return 3; }

// The report by article as BM_SeleccionPorArticulo runs it; the rows kept as a report grid takes
// them, in batches of text indexes.
std::size_t por_articulo(BaseDatos& bd) {
    CriteriosLineas c;
    c.tipo = QStringLiteral("Ventas");
    c.albaranes = c.facturas = c.rectificativas = c.notas = c.modo_b = true;
    c.columnas_sigaus = 4;
    std::vector<LoteLineas> lotes;
    ejecuta_listado_lineas_por_lotes(bd, perfil_articulos(c), nullptr,
                                     [&](LoteLineas& l) { lotes.push_back(std::move(l)); });
    std::size_t filas = 0;
    for (const LoteLineas& l : lotes) filas += l.filas();
    return filas;
}

// The window of the report by articles, loaded with the four kinds ticked and shown.
std::unique_ptr<frmSeleccionVentas> ventana_por_articulo() {
    auto v = std::make_unique<frmSeleccionVentas>();
    v->setProperty("tipo", QStringLiteral("Ventas"));
    if (!v->carga()) return nullptr;
    for (const char* n : {"chk_Albaranes", "chk_Facturas", "chk_Facturas_Rectificativas", "chk_Notas"})
        if (auto* b = v->findChild<QCheckBox*>(QString::fromLatin1(n))) b->setChecked(true);
    v->show();
    QApplication::processEvents();
    return v;
}

// The peak memory of one of the runs above in a process of its own, over one that only opens the
// company (comun/MemoriaAparte.h).
void anota_memoria(benchmark::State& s, const char* cual) {
    const double mb = memoria_aparte_mb(QString::fromLatin1(cual), estado().CarpetaPrograma);
    if (mb < 0) return s.SkipWithError("the memory child failed");
    s.counters["pico_mb"] = mb;
    s.counters["objetivo_pico_mb"] = 400;
}

// The bare read alone, for its figures and its peak in a process of its own.
void BM_EscaneoUnidoDeLasLineas(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    EscaneoDesnudo escaneo(bd->Name());
    for (auto _ : s)
        if (escaneo() != 4 * LineasPorClase) return s.SkipWithError("not every line read");
    anota_memoria(s, "escaneo");
}
BENCHMARK(BM_EscaneoUnidoDeLasLineas)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SeleccionPorArticulo(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    EscaneoDesnudo escaneo(bd->Name());
    std::size_t filas = 0;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            Rondas(), 1,
            [&](int) {
                filas = por_articulo(*bd);
                return true;
            },
            [&](int) { return escaneo() > 0; });
    anota(s, a, 2);
    s.counters["desnuda_ms"] = a.desnuda_us / 1e3;
    s.counters["filas"] = static_cast<double>(filas);
    anota_memoria(s, "articulo");
}
BENCHMARK(BM_SeleccionPorArticulo)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same report as its window runs it: read and grouped on the worker, the rows put into the
// grid a batch at a time on the interface thread, a 10 ms timer ticking there meanwhile.
void BM_InformePorArticuloEnVentana(benchmark::State& s) {
    BaseDatos* bd = prepara();
    if (!bd) return s.SkipWithError("no template");
    EscaneoDesnudo escaneo(bd->Name());
    std::unique_ptr<frmSeleccionVentas> v;
    Alternadas a;
    for (auto _ : s)
        a = alterna(
            Rondas(), 1,
            [&](int) {
                if (!v) return false;
                medida::SondaHueco sonda;
                sonda.empieza();
                v->muestra_listado();
                const qint64 hueco = sonda.maximo_ms();
                s.counters["filas"] = v->rejilla()->rowCount();
                s.counters["hueco_max_ms"] = std::max<double>(s.counters["hueco_max_ms"], static_cast<double>(hueco));
                return true;
            },
            [&](int) { return escaneo() > 0; },
            // A window of its own for each run, made and shown outside the clocks.
            [&](int) { v = ventana_por_articulo(); });
    if (!a.ok) return s.SkipWithError("the window did not load");
    anota(s, a, 2);
    s.counters["desnuda_ms"] = a.desnuda_us / 1e3;
    s.counters["informe_ms"] = a.programa_us / 1e3;
    s.counters["objetivo_hueco_max_ms"] = 100;
    v.reset();
    anota_memoria(s, "ventana");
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

// A memory child: the parent's company opened from its folder.
bool abre_empresa_del_padre() {
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = dato_hijo();
    registra_esquema();
    moneda_euros();
    e.MonedaPrincipal = 2;
    e.ModoBActivo = true;
    e.FicheroEmpresa = QStringLiteral("01.MDB");
    e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
    return e.BaseDatosEmpresa != nullptr;
}

bool mide_en_hijo(const QString& cual) {
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    if (cual == QLatin1String("escaneo")) return EscaneoDesnudo(bd.Name())() == 4 * LineasPorClase;
    if (cual == QLatin1String("articulo")) return por_articulo(bd) > 0;
    auto v = ventana_por_articulo();
    if (!v) return false;
    v->muestra_listado();
    return v->rejilla()->rowCount() > 0;
}

int main(int argc, char** argv) {
    const int hijo = hijo_memoria(argc, argv, abre_empresa_del_padre, mide_en_hijo);
    if (hijo >= 0) return hijo;
    return ejecuta_con_ventanas(argc, argv);
}
