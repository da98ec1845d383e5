// The seal check of a large company as the operations log makes it, and the sealing of a long
// invoice.

#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/config/Configuracion.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/emision/RegistrosEmitidos.h"
#include "fiscal/registros/ComprobacionSellos.h"
#include "schema/PlantillaEmpresa.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// Inserts one header and its lines with row by row statements. The document type is put into the
// table names as text because SQL parameters can stand for values but not for names. Document
// 900000 leaves 275 when divided by 365, so it is dated 3 October 2026.
void documento(BaseDatos& bd, const QString& tipo, int numero, int lineas) {
    bd.Execute(QStringLiteral("INSERT INTO [Cabecera %1] (Numero, Cliente, Fecha) VALUES (?, 1, ?)").arg(tipo),
               {numero, QDate(2026, 1, 1).addDays(numero % 365)});
    for (int l = 1; l <= lineas; ++l)
        bd.Execute(QStringLiteral("INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Cantidad, Precio, Descuento, IVA) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 21)")
                       .arg(tipo),
                   {numero, l, QStringLiteral("A%1").arg(l), l, 10.004 * l, l == 2 ? QVariant() : QVariant(5)});
}

// 50,000 invoices and 50,000 delivery notes of 5 lines, written in bulk. Every row carries a
// seal text, so the check computes and compares each one as it does on a sealed file.
void empresa_grande() {
    // The flag is set at the end, after both types are committed, so later calls return at once
    // and the bulk inserts do not run twice over the same numbers.
    static bool hecha = false;
    if (hecha) return;
    BaseDatos& bd = base_datos_empresa();
    for (const QString& tipo : {QStringLiteral("Facturas de Venta"), QStringLiteral("Albaranes de Venta")}) {
        // Each type is written in a transaction of its own.
        Transaccion tr(bd);
        bd.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                                  "INSERT INTO [Cabecera %1] (Numero, Cliente, Fecha, hash) "
                                  "SELECT i, 1, '2026-03-05 10:00:00', 'X' FROM n")
                       .arg(tipo));
        bd.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 249999) "
                                  "INSERT INTO [Lineas %1] (Numero, Linea, Articulo, Cantidad, Precio, Descuento, IVA, hash) "
                                  "SELECT i / 5 + 1, i % 5 + 1, 'A' || (i % 5), i % 7, 10.004 * (i % 13), "
                                  "CASE WHEN i % 5 = 1 THEN NULL ELSE 5 END, 21, 'X' FROM n")
                       .arg(tipo));
        tr.confirma();
    }
    hecha = true;
}

void BM_ComprobacionSellos100000Documentos(benchmark::State& state) {
    empresa_grande();
    for (auto _ : state) {
        int comprobadas = 0;
        for (const QString& tipo : {QStringLiteral("Facturas de Venta"), QStringLiteral("Albaranes de Venta")})
            for (const QString& v : comprueba_sellos_tipo(base_datos_empresa(), tipo))
                comprobadas += v == QLatin1String("Modificada");
        benchmark::DoNotOptimize(comprobadas);
    }
}
// Two fixed passes, so the library does not search for an iteration count over the 100,000
// documents.
BENCHMARK(BM_ComprobacionSellos100000Documentos)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SellaFacturaDe100Lineas(benchmark::State& state) {
    BaseDatos& bd = base_datos_empresa();
    // The library calls this more than once while it sizes the run.
    static const bool hecho = (documento(bd, QStringLiteral("Facturas de Venta"), 900000, 100), true);
    benchmark::DoNotOptimize(hecho);
    // Each pass seals the same stored invoice again; no rows are inserted within the timing.
    for (auto _ : state) SelloHashDocumento(QStringLiteral("Facturas de Venta"), 900000, true);
}
BENCHMARK(BM_SellaFacturaDe100Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

// Sets up a throwaway company before any benchmark runs: the environment variable, the
// configuration folder and the program folder all point into one temporary directory. The
// benchmarks then reach the company through base_datos_empresa().
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    QTemporaryDir dir;
    qputenv("TARNEX_HOME", dir.path().toUtf8());
    fija_carpeta_configuracion(dir.path() + "/configuracion");
    estado().CarpetaPrograma = dir.path();
    estado().IgnorarErrores = true;
    registra_esquema();
    // The company file has to exist before its path is put in FicheroEmpresa; if it cannot be
    // written, the program ends with code 1 and measures nothing.
    if (!escribe_modelo(dir.filePath("01.MDB"))) return 1;
    estado().FicheroEmpresa = dir.filePath("01.MDB");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Releases the database while the directory still exists. QTemporaryDir deletes its folder
    // when it is destroyed at the end of main(), and a file still open can prevent that on some
    // systems.
    estado().BaseDatosEmpresa.reset();
    return 0;
}
