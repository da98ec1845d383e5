// Sales documents: saving a new 100-line delivery note (header, lines, stock, version, seal,
// numbering check) and opening a stored 1,000-line one, read back and shown by the window.

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "documents/ventas/DocumentosVentas.h"
#include "documents/ventas/frmDocVentas.h"
#include "PrincipalQt.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include "comun/EmpresaMedida.h"

using namespace tarnex;
using namespace tarnex::medida;

namespace {

// Builds delivery notes in memory and times saving them, reading one back and showing it in the
// window. The first call to prepara creates the articles and then stores one 1,000-line note,
// which has to succeed before anything is measured. The saving benchmark adds new notes to that
// same company database, with counters that start at 1, well away from the stored note's 99999.
Documento nota(qint32 contador, int lineas) {
    Documento p(*clase_documento(QStringLiteral("Albaranes de Venta")));
    // Year and counter make one number: 24 and 99999 give 2499999, the number the reading
    // benchmark asks for.
    p.numero = Documento::compone(24, contador);
    p.fecha = QDate(2024, 3, 15);
    p.tercero = 1;
    for (int l = 1; l <= lineas; ++l) {
        LineaDocVentas x;
        x.articulo = QStringLiteral("A%1").arg(l % 100);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = 1 + l % 5;
        x.precio = 1.25 * (l % 40);
        x.iva = 21;
        p.lineas.push_back(x);
    }
    return p;
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = abre_empresa_plantilla();
        if (!bd) return false;
        moneda_euros();
        {
            // The inner block ends this transaction's life before guarda is called, so the
            // articles are already committed when the note is saved.
            Transaccion tr(*bd);
            for (int a = 0; a < 100; ++a)
                bd->Execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock]) "
                                           "VALUES (?, ?, 100000)"),
                            {QStringLiteral("A%1").arg(a), QStringLiteral("Artículo %1").arg(a)});
            tr.confirma();
        }
        return DocumentosVentas(QStringLiteral("Albaranes de Venta")).guarda(nota(99999, 1000), true) ==
               DocumentosVentas::Resultado::Hecho;
    }();
    return hecho;
}

void BM_GuardaAlbaran100Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const DocumentosVentas d(QStringLiteral("Albaranes de Venta"));
    // Static because the library may call this function several times while it settles the
    // iteration count; restarting at 1 would reuse numbers already stored.
    static qint32 contador = 0;
    for (auto _ : s) {
        // Building the 100 lines in memory is part of the measured time, as well as the save.
        const auto r = d.guarda(nota(++contador, 100), true);
        if (r != DocumentosVentas::Resultado::Hecho) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaAlbaran100Lineas)->Unit(benchmark::kMillisecond);

void BM_AbreAlbaran1000Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const DocumentosVentas d(QStringLiteral("Albaranes de Venta"));
    for (auto _ : s) {
        auto doc = d.lee(*estado().BaseDatosEmpresa, 2499999);
        QStringList celdas;
        // The cell texts of all the lines are gathered, so the time covers formatting as well as
        // reading.
        for (const LineaDocVentas& l : doc->lineas) celdas += textos_linea(l, 2);
        benchmark::DoNotOptimize(celdas);
    }
}
BENCHMARK(BM_AbreAlbaran1000Lineas)->Unit(benchmark::kMillisecond);

// The window showing it: header, 1,000 grid rows and the totals pass, as a move does.
void BM_VentanaMuestraAlbaran1000Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    // The window is created and loaded once, with its document name set before carga; only the
    // refresh is timed.
    frmDocVentas w;
    w.NombreDocumento = QStringLiteral("Albaranes de Venta");
    w.carga();
    for (auto _ : s) {
        w.actualizar();
        benchmark::DoNotOptimize(w.campo(0)->text());
    }
}
BENCHMARK(BM_VentanaMuestraAlbaran1000Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
