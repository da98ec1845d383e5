// The works window: opening it on 100,000 works beside the suppliers window on as many
// suppliers; the statistics, accumulated figures and documents of one work with 2,000 documents
// and dues over ten years in three company files.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/services/FicherosEmpresa.h"
#include "core/text/Formato.h"
#include "documents/RegistroDocumentos.h"
#include "masters/suppliers/frmProveedores.h"
#include "masters/works/LogicaObras.h"
#include "masters/works/frmObras.h"
#include "schema/PlantillaEmpresa.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include "comun/AperturaVentana.h"
#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Measures the works window and the figures of a single work over three company files. prepara
// builds everything once: the two extra files, the documents of work 1 in each file, then 100,000
// works and as many suppliers in the open company. The window benchmarks hand its result to
// mide_apertura, and the others call the works logic directly with the same list of files. Two of
// them check their result against the amounts llena_obra inserts, so a change there must be
// carried over to those checks.
const QDate Hoy(2024, 12, 15);
// The first entry stands apart: prepara creates and fills only the entries after it, and fills the
// company it already has open separately.
const QStringList Ficheros{QString(), QStringLiteral("02.MDB"), QStringLiteral("03.MDB")};

// About 667 documents and dues of work 1 in one file, spread over ten years.
void llena_obra(BaseDatos& bd) {
    Transaccion tr(bd);
    // Numbers the sales lines through the whole file, not per invoice, reaching 750 at the end.
    qint32 id = 0;
    // Maps n to a day between 0 and 3649 days before Hoy: n = 1 goes back 37 days, n = 100 goes
    // back 3700 % 3650 = 50. As 37 and 3650 share no factor, and the loops below use separate
    // ranges of n (offsets 0, 300, 600 and 900), no two documents of a file fall on the same day.
    auto dia = [](int n) { return Hoy.addDays(-((n * 37) % 3650)); };
    for (int n = 1; n <= 250; ++n) {
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], [Fecha], [Moneda], "
                                  "[Obra]) VALUES (?, 1, ?, 2, 1)"),
                   {n, dia(n)});
        for (int l = 1; l <= 3; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [idLin], [Articulo], "
                                      "[Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, 'A1', ?, 10, 21)"),
                       {n, l, ++id, l});
    }
    // Here the work is stored on the lines, not on the header as in the sales invoices, so a
    // purchase is tied to work 1 only through its lines.
    for (int n = 1; n <= 200; ++n) {
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Compra] ([Numero], [Proveedor], [Fecha], [Moneda], "
                                  "[Descuento PP]) VALUES (?, 1, ?, 2, 0)"),
                   {n, dia(n + 300)});
        for (int l = 1; l <= 2; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Compra] ([Numero], [Linea], [Articulo], [Cantidad], "
                                      "[Precio], [Descuento], [IVA], [RE], [Obra]) VALUES (?, ?, 'A1', 2, 5, 0, 21, 0, 1)"),
                       {n, l});
    }
    for (int n = 1; n <= 150; ++n)
        bd.Execute(QStringLiteral("INSERT INTO [Partes de Trabajo] ([Numero Parte], [Fecha], [Obra], [Horas], [Precio], "
                                  "[Moneda], [Empleado]) VALUES (?, ?, 1, 4, 30, 2, 1)"),
                   {n, dia(n + 600)});
    // The 67 dues bring the file to 250 + 200 + 150 + 67 = 667 records of the work.
    for (int n = 1; n <= 67; ++n)
        bd.Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero], [Cliente], [Vencimiento], [Importe], "
                                  "[Moneda], [Estado], [Obra]) VALUES (?, 1, ?, 100, 2, 'Pagado', 1)"),
                   {n, dia(n + 900)});
    tr.confirma();
}

// Runs its setup once and remembers the outcome, failure included. An extra file must be written
// from the template before it can be opened and filled.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        registra_documentos();
        for (const QString& otro : Ficheros.mid(1)) {
            if (!escribe_modelo(otro)) return false;
            llena_obra(*BaseDatos::abre(ruta_fichero_empresa(otro)));
        }
        // llena_obra opens and confirms a transaction of its own, so it is called before the one
        // for the works and suppliers begins.
        llena_obra(*bd);
        Transaccion tr(*bd);
        for (int i = 1; i <= 100000; ++i) {
            bd->Execute(QStringLiteral("INSERT INTO Obras (Codigo, Nombre, Cliente) VALUES (?, ?, 1)"),
                        {i, QStringLiteral("Obra %1").arg(i)});
        }
        inserta_proveedores(*bd, 100000);
        tr.confirma();
        usuario_con_derechos(QStringLiteral("PEPE"), {"C51", "C52", "C53", "C54", "C91"});
        return true;
    }();
    return hecho;
}

// prepara is evaluated as an argument, so the slow setup is over before mide_apertura starts.
void BM_AbreProveedoresJunto(benchmark::State& s) { mide_apertura<frmProveedores>(s, prepara()); }
BENCHMARK(BM_AbreProveedoresJunto)->Unit(benchmark::kMillisecond);

void BM_AbreObras(benchmark::State& s) { mide_apertura<frmObras>(s, prepara()); }
BENCHMARK(BM_AbreObras)->Unit(benchmark::kMillisecond);

void BM_EstadisticasObra(benchmark::State& s) {
    // After a skip before the loop, the library runs no passes, so the body never works on a
    // company that wasn't made.
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const QStringList v = estadisticas_obra(1, {}, Ficheros, false);
        // 750 is the 250 sales invoices of each file times three files; another number means a
        // file was missed or the test data changed.
        if (a_doble(v.value(6)) != 750) s.SkipWithError("unexpected count");
    }
}
BENCHMARK(BM_EstadisticasObra)->Unit(benchmark::kMillisecond);

void BM_AcumuladosObra(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const auto filas = acumulados_obra(1, Ficheros, false, Hoy);
        benchmark::DoNotOptimize(filas.size());
    }
}
BENCHMARK(BM_AcumuladosObra)->Unit(benchmark::kMillisecond);

void BM_DocumentosObra(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        const auto filas = documentos_obra(1, QStringLiteral("[Todos]"), {}, Ficheros, false);
        // 667 records in each of three files make 2001 rows.
        if (filas.size() != 2001u) s.SkipWithError("unexpected rows");
    }
}
BENCHMARK(BM_DocumentosObra)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarnex::medida::ejecuta_con_ventanas(argc, argv); }
