// Document conversion as the bulk invoicing of delivery notes runs it: 10,000 sealed sales
// delivery notes of three lines turned into invoices, three receipts each, in one transaction
// (each conversion a savepoint of it). Every run converts a fresh set of notes.

#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "documents/conversion/ConversionDocumentos.h"
#include "documents/emision/RegistrosEmitidos.h"

#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Notes per run. It bounds both the creation and the conversion loop, which therefore cover the
// same numbers.
constexpr int Albaranes = 10000;

// Runs its body once per process and keeps the result, failure included. The currency and receipt
// settings go into the shared program state, and the rows that the notes refer to (payment form 1,
// client 1, the articles) are inserted before any note.
bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        EstadoPrograma& e = estado();
        e.RelacionMonedas = 166.386;
        moneda_euros();
        e.CajaRecibos = 1;
        e.EstadoInicialRecibos = QStringLiteral("Pendiente");
        Transaccion tr(*bd);
        // Three payments at 30, 60 and 90 days; the last takes 33.34 so that the percentages add
        // up to 100.
        bd->Execute(QStringLiteral(
            "INSERT INTO [Formas de Pago] ([Codigo], [Nombre], [Numero Pagos], [Dias Pago 1], "
            "[Porcentaje Pago 1], [Dias Pago 2], [Porcentaje Pago 2], [Dias Pago 3], "
            "[Porcentaje Pago 3]) VALUES (1, 'Tres plazos', 3, 30, 33.33, 60, 33.33, 90, 33.34)"));
        bd->Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Dia Pago 1]) "
                                   "VALUES (1, 'Cliente', 5)"));
        // A1 to A50, the exact range that (n + l) % 50 + 1 yields in crea_albaranes.
        for (int a = 1; a <= 50; ++a)
            bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                       "VALUES (?, 'Articulo', 1000)"),
                        {QStringLiteral("A%1").arg(a)});
        tr.confirma();
        return true;
    }();
    return hecho;
}

// Notes numbered from `primero`, sealed as their window leaves them.
void crea_albaranes(BaseDatos& bd, qint32 primero) {
    Transaccion tr(bd);
    const double tasas[] = {21, 10, 4};
    for (qint32 n = primero; n < primero + Albaranes; ++n) {
        bd.Execute(QStringLiteral("INSERT INTO [Cabecera Albaranes de Venta] ([Numero], [Fecha], "
                                  "[Cliente], [Forma de Pago], [Moneda], [Facturado]) "
                                  "VALUES (?, '2026-01-05', 1, 1, 2, 0)"),
                   {n});
        for (int l = 1; l <= 3; ++l)
            bd.Execute(QStringLiteral("INSERT INTO [Lineas Albaranes de Venta] ([Numero], [Linea], "
                                      "[Articulo], [Cantidad], [Precio], [Descuento], [IVA], [RE]) "
                                      "VALUES (?, ?, ?, ?, ?, 0, ?, 0)"),
                       {n, l, QStringLiteral("A%1").arg((n + l) % 50 + 1), l, 12.5 * l, tasas[l - 1]});
        // Sealed only once the header and all three lines are in, so the note is complete at that
        // point.
        SelloHashDocumento(QStringLiteral("Albaranes de Venta"), n, true);
    }
    tr.confirma();
}

void BM_FacturaAlbaranesConRecibos(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    BaseDatos& bd = *estado().BaseDatosEmpresa;
    for (auto _ : s) {
        s.PauseTiming();
        // After the notes of the runs before, repetitions included.
        const qint32 primero = bd.valor_consulta(QStringLiteral(
                                   "SELECT COALESCE(MAX([Numero]), 0) + 1 FROM "
                                   "[Cabecera Albaranes de Venta]"))
                                   .toInt();
        crea_albaranes(bd, primero);
        s.ResumeTiming();
        // Opened after the clock restarts and confirmed before the iteration ends, so the time
        // includes the commit of all the invoices.
        Transaccion tr(bd);
        for (qint32 n = primero; n < primero + Albaranes; ++n) {
            const Conversion r = convierte_documento(QStringLiteral("Albaranes de Venta"), n,
                                                     QStringLiteral("Facturas de Venta"), 0, false);
            if (!r.ok()) {
                s.SkipWithError("conversion failed");
                break;
            }
        }
        tr.confirma();
    }
    s.counters["albaranes"] = Albaranes;
}

}  // namespace

// One iteration already covers 10,000 conversions: a result of 5 s means 0.5 ms per note.
BENCHMARK(BM_FacturaAlbaranesConRecibos)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
