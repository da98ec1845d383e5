// The job types, families and zones windows, each beside what it must keep up with:
// - the families window opened on 100,000 families, beside the articles' list of 100,000 articles;
// - a zone's statistics over 10,000 five-line invoices of its 100 clients, beside the statistics of
//   one client holding as many;
// - a family's monthly figures over ten years, 500,000 lines of its 200 articles in two company
//   files, beside one article's monthly figures over as many lines;
// - 2,000 work reports of a job type listed in its window, beside their bare amount look-ups.

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/TotalesDocumento.h"
#include "documents/RegistroDocumentos.h"
#include "masters/articles/FigurasArticulo.h"
#include "masters/articles/frmArticulos.h"
#include "masters/classification/FigurasClasificacion.h"
#include "masters/classification/frmFamilias.h"
#include "masters/classification/frmTiposTrabajos.h"

#include <QDate>
#include <QDir>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

constexpr int Familias = 100000;
constexpr int ArticulosFamilia = 200;
constexpr int LineasPorFichero = 250000;  // of the family, and as many of the lone article
constexpr int LineasFactura = 10;
constexpr int FacturasZona = 10000;
constexpr int Partes = 2000;

// Day zero of the invoices and work reports, which are dated by adding an offset to it. The 122
// rows that the monthly benchmarks expect depend on this date and on the invoices' span, so they
// have to change together.
const QDate Inicio(2015, 1, 1);

// Fills the company once for the whole process: the lambda runs when the static is first
// initialised, and later calls only return its result. A failure to open the template is
// remembered too, so every benchmark then reports it instead of trying again.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        estado().DecCantidades = 2;
        estado().ModoBActivo = false;
        registra_documentos();
        // The clock stands still at the end of the ten years, so whatever the program reckons from
        // today comes out the same on whichever day the benchmark is run.
        fija_reloj(QDateTime(QDate(2024, 12, 31), QTime(12, 0)));
        // One transaction spans all the inserts, as SQLite would otherwise commit each of the
        // several hundred thousand rows separately.
        Transaccion tr(*bd);
        // The template's own families go first, so that codes from 1 upwards are free and the
        // table ends with exactly `Familias` rows.
        bd->Execute(QStringLiteral("DELETE FROM Familias"));
        for (int f = 1; f <= Familias; ++f)
            bd->Execute(QStringLiteral("INSERT INTO Familias (Codigo, Nombre) VALUES (?, ?)"),
                        {f, QStringLiteral("Familia %1").arg(f)});
        // The articles' list, outside the measured families.
        for (int i = 1; i <= 100000; ++i)
            bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Familia) VALUES (?, ?, 3)"),
                        {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Artículo %1").arg(i)});
        for (int a = 1; a <= ArticulosFamilia; ++a)
            bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Familia) VALUES (?, ?, 1)"),
                        {QStringLiteral("F%1").arg(a, 4, 10, QLatin1Char('0')), QStringLiteral("Tornillo %1").arg(a)});
        // Its own family, 2, keeps this article's lines out of the figures of family 1.
        bd->Execute(QStringLiteral("INSERT INTO Articulos (Referencia, Descripcion, Familia) VALUES ('SOLO', 'Solo', 2)"));
        // Ten years of invoices: the family's lines in the first half, the lone article's after.
        int numero = 0;
        // Writes `cuantas` invoices, dated over `dias` days from `Inicio`. With `cliente` 0 they
        // are dealt out among clients 1 to 100 by number: invoice 50001 goes to client 2 and 50100
        // to client 1. `numero` is shared by all the calls, so numbers never repeat: 1 to 25000
        // hold the family's lines, 25001 to 50000 the lone article's, 50001 to 60000 the zone's
        // and 60001 to 70000 client 1000's.
        auto facturas = [&](int cuantas, int cliente, const std::function<QString(int linea)>& articulo, int dias) {
            for (int f = 0; f < cuantas; ++f) {
                ++numero;
                bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Fecha, Cliente, Moneda) "
                                           "VALUES (?, ?, ?, 2)"),
                            {numero, Inicio.addDays(numero % dias), cliente > 0 ? cliente : 1 + numero % 100});
                for (int l = 1; l <= (articulo ? LineasFactura : 5); ++l)
                    bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, "
                                               "Cantidad, Precio, Descuento, IVA) VALUES (?, ?, ?, 1, 10, 0, 21)"),
                                {numero, l, articulo ? articulo(numero * LineasFactura + l) : QStringLiteral("X")});
            }
        };
        // 3652 days, so the 25,000 invoices of each call below go round the whole span several
        // times and leave no month empty.
        const int dias = Inicio.daysTo(QDate(2024, 12, 31));
        // Client 5000 is neither in the zone nor the lone client, so these invoices do not disturb
        // the 10,000 that the statistics benchmarks check for.
        facturas(LineasPorFichero / LineasFactura, 5000,
                 [](int n) { return QStringLiteral("F%1").arg(1 + n % ArticulosFamilia, 4, 10, QLatin1Char('0')); },
                 dias);
        facturas(LineasPorFichero / LineasFactura, 5000, [](int) { return QStringLiteral("SOLO"); }, dias);
        // A zone of 100 clients, and one client outside it holding as many invoices.
        bd->Execute(QStringLiteral("DELETE FROM Zonas"));
        bd->Execute(QStringLiteral("INSERT INTO Zonas (Codigo, Nombre) VALUES (1, 'Norte')"));
        for (int c = 1; c <= 100; ++c)
            bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social], Zona) VALUES (?, ?, 1)"),
                        {c, QStringLiteral("Cliente %1").arg(c)});
        // Has no zone, so the zone's selection leaves its invoices out.
        bd->Execute(QStringLiteral("INSERT INTO Clientes (Codigo, [Razon Social]) VALUES (1000, 'Solo')"));
        // Client 0 spreads the invoices evenly, 100 to each of the zone's clients. Both calls use
        // the same 700 days and five-line invoices, so the two statistics differ only in how many
        // clients hold them.
        facturas(FacturasZona, 0, {}, 700);
        facturas(FacturasZona, 1000, {}, 700);
        // Job type 1's reports.
        bd->Execute(QStringLiteral("DELETE FROM [Tipos de Trabajos]"));
        bd->Execute(QStringLiteral("INSERT INTO [Tipos de Trabajos] (Codigo, Nombre) VALUES (1, 'Fontanería')"));
        bd->Execute(QStringLiteral("INSERT INTO Empleados (Codigo, Nombre) VALUES (1, 'Ana')"));
        for (int n = 1; n <= Partes; ++n)
            bd->Execute(QStringLiteral("INSERT INTO [Partes de Trabajo] ([Numero Parte], Fecha, [Tipo de Trabajo], "
                                       "Empleado, Precio, Horas, Moneda) VALUES (?, ?, 1, 1, 20, 1.5, 2)"),
                        {n, Inicio.addDays(n % 700)});
        // Committed before the copy is made, so that the second file has all the rows above.
        tr.confirma();
        // The second company file holds the same.
        bd->compacta_en(QDir(carpeta().path()).filePath(QStringLiteral("02.MDB")));
        usuario_con_derechos(QStringLiteral("PEPE"), {"C41", "C42", "C43", "C44", "C51", "C52", "C53", "C54"});
        return true;
    }();
    return hecho;
}

// The window is built outside the loop, so only the loading of its list is timed.
void BM_ListaArticulos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmArticulos f;
    for (auto _ : s) f.carga_lista();
}
BENCHMARK(BM_ListaArticulos)->Unit(benchmark::kMillisecond);

// The window is built and destroyed in each iteration, so the time covers its whole life, not just
// filling a list.
void BM_AbreFamilias(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        frmFamilias f;
        benchmark::DoNotOptimize(&f);
    }
}
BENCHMARK(BM_AbreFamilias)->Unit(benchmark::kMillisecond);

void BM_EstadisticasZona(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const QStringList v = estadisticas_tercero(tercero_clientes(), selector_zona(1), {}, {QString()}, false);
        if (v.value(1) != QString::number(FacturasZona)) s.SkipWithError("unexpected count");
    }
}
BENCHMARK(BM_EstadisticasZona)->Unit(benchmark::kMillisecond);

// The counterpart of the zone's statistics: the same number of invoices, all held by client 1000.
void BM_EstadisticasTerceroUno(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const auto v = estadisticas_tercero(tercero_clientes(), 1000, {std::nullopt}, {}, {QString()}, false);
        if (v.front().value(1) != QString::number(FacturasZona)) s.SkipWithError("unexpected count");
    }
}
BENCHMARK(BM_EstadisticasTerceroUno)->Unit(benchmark::kMillisecond);

void BM_AcumuladosFamiliaDosFicheros(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        // The second file is a copy with the same dates, so it adds lines to the months but no
        // further months. The lone article's benchmark expects the same 122 rows.
        const auto filas = acumulados_familia(base_datos_empresa(), 1, true, false);
        if (filas.size() != 122u) s.SkipWithError("unexpected months");
    }
}
BENCHMARK(BM_AcumuladosFamiliaDosFicheros)->Unit(benchmark::kMillisecond);

void BM_AcumuladosArticuloDosFicheros(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    FiltroFiguras f;
    f.articulo = QStringLiteral("SOLO");
    f.otras_empresas = true;
    for (auto _ : s) {
        const auto filas = calcula_acumulados(base_datos_empresa(), f);
        if (filas.size() != 122u) s.SkipWithError("unexpected months");
    }
}
BENCHMARK(BM_AcumuladosArticuloDosFicheros)->Unit(benchmark::kMillisecond);

void BM_ListaPartesTipo(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    frmTiposTrabajos f;
    // Found by its object name; if that changes in the window, the pointer is null and the
    // benchmark ends with an error instead of timing nothing.
    auto* lista = f.findChild<QTreeView*>(QStringLiteral("lvDocumentos"));
    for (auto _ : s) {
        f.calcula_documentos();
        if (!lista || lista->model()->rowCount() != Partes) s.SkipWithError("unexpected rows");
    }
}
BENCHMARK(BM_ListaPartesTipo)->Unit(benchmark::kMillisecond);

// One iteration looks up the amounts of all the reports, numbered 1 to 2000 as inserted, so its
// time can be set directly against one filling of the list above.
void BM_ImportesPartes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const QString tabla = QStringLiteral("Partes de Trabajo");
    for (auto _ : s)
        for (int n = 1; n <= Partes; ++n) benchmark::DoNotOptimize(importe_trabajo_en_moneda(n, tabla, QString()));
}
BENCHMARK(BM_ImportesPartes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
