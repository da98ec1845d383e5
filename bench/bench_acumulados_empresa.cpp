// The company window's accumulated totals: ten years of months over two company files of 1,000
// sales invoices (5 lines each) and 1,000 paid receipts each, with other companies included.

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "documents/empresa/FigurasEmpresa.h"
#include "schema/PlantillaEmpresa.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// Made at the first call and kept until the program ends, when QTemporaryDir removes the folder
// with the company files in it.
QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

constexpr int Facturas = 1000;
const QDate Hoy(2026, 12, 15);

// Fills one company file in a single transaction of 7,000 inserts: for each of the 1,000 numbers,
// a header, five lines and a receipt. The line identity runs on across invoices, from 1 to 5,000,
// and starts again in the next file.
void llena(BaseDatos& bd) {
    Transaccion tr(bd);
    qint32 id_linea = 0;
    // The product comes before the integer division to keep the spread even: invoice 1 falls 3
    // days before Hoy, invoice 500 falls 1,826 days before, and invoice 1,000 falls 3,652 days
    // before, on 2016-12-15.
    for (int n = 1; n <= Facturas; ++n) {
        // Spread over the ten years up to today.
        const QDate fecha = Hoy.addDays(-((n * 3652) / Facturas));
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Cliente], [Fecha], "
                                  "[Moneda]) VALUES (?, 1, ?, 2)"),
                   {n, fecha});
        for (int l = 1; l <= 5; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], [idLin], "
                                      "[Articulo], [Cantidad], [Precio], [IVA]) VALUES (?, ?, ?, 'A1', ?, 10, 21)"),
                       {n, l, ++id_linea, l});
        bd.Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero], [Cliente], [Vencimiento], "
                                  "[Estado], [Importe], [Moneda]) VALUES (?, 1, ?, 'Pagado', 50, 2)"),
                   {n, fecha});
    }
    tr.confirma();
}

bool prepara() {
    // The static runs the lambda once and keeps its result, so a failure is remembered too and not
    // tried again.
    static const bool hecho = [] {
        EstadoPrograma& e = estado();
        e.CarpetaPrograma = carpeta().path();
        e.ExtensionBaseDatos = QStringLiteral("MDB");
        fija_carpeta_configuracion(QDir(carpeta().path()).filePath(QStringLiteral("cnf")));
        // The program's clock is fixed at the date the invoices are counted back from, so the
        // result does not depend on the day of the run.
        fija_reloj(QDateTime(Hoy, QTime(12, 0)));
        registra_esquema();
        for (const char* f : {"01.MDB", "02.MDB"}) {
            if (!escribe_modelo(QString::fromLatin1(f))) return false;
            llena(*BaseDatos::abre(QString::fromLatin1(f)));
        }
        e.FicheroEmpresa = QStringLiteral("01.MDB");
        e.MonedaPrincipal = 2;
        e.RelacionMonedas = 166.386;
        e.DecEuros = e.DecCantidades = e.DecDescuento = e.DecTotalDocumento = e.DecSumasDocumento = 2;
        e.BaseDatosEmpresa = BaseDatos::abre(e.FicheroEmpresa);
        return true;
    }();
    return hecho;
}

void BM_AcumuladosEmpresaDiezAnosDosFicheros(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    for (auto _ : s) {
        int filas = 0;
        calcula_acumulados_empresa(true, false, [&](const FilaAcumuladosEmpresa&) { ++filas; });
        // The row count guards the figure: a calculation that gives more or fewer month rows is
        // reported as an error, not as a time.
        if (filas != 123) s.SkipWithError("unexpected month rows");
    }
}
BENCHMARK(BM_AcumuladosEmpresaDiezAnosDosFicheros)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
