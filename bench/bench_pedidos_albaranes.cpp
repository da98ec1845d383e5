// Supplier orders and purchase delivery notes: the totals pass over 100 lines with a 0 % rate,
// saving a new delivery note of 100 lines (stock in, prices, the supplier in the articles),
// converting it into a purchase invoice, and the list tab over 100,000 delivery notes.

#include "comun/EmpresaMedida.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/NumerosFicheros.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "documents/compras/MuestraCompras.h"
#include "documents/compras/PedidosAlbaranesCompra.h"
#include "documents/lineas/ModeloLineas.h"
#include "documents/lineas/TotalesLineas.h"
#include "ui/controls/ModeloListaPaginada.h"
#include "documents/servicio/ServicioDocumentos.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tarnex;

namespace {

// Measures purchase delivery notes from the totals of their lines to saving, conversion into an
// invoice and paged listing. prepara fills the company once with one supplier, 5,000 articles and
// 100,000 note headers. albaran builds the notes that the saving and conversion benchmarks store,
// each under a new number, and leaves those writes in the shared company. The totals benchmark
// works on a line model alone, and the list benchmark reads the headers through the paged model.
constexpr int kArticulos = 5000;

Documento albaran(qint32 contador, int lineas) {
    Documento p(*clase_documento(QStringLiteral("Albaranes de Compra")));
    p.numero = Documento::compone(25, contador);
    p.fecha = QDate(2025, 1, 10);
    p.su_numero = QStringLiteral("A-%1").arg(contador);
    p.tercero = 7;
    for (int l = 1; l <= lineas; ++l) {
        LineaCompra x;
        x.articulo = QStringLiteral("P%1").arg((contador * 131 + l * 37) % kArticulos);
        x.descripcion = QStringLiteral("Artículo %1").arg(l);
        x.cantidad = 1 + l % 5;
        x.precio = 1.25 * (1 + l % 40);
        x.descuento = l % 3 == 0 ? 10 : 0;
        x.iva = l % 4 == 0 ? 0 : 21;
        p.lineas.push_back(x);
    }
    return p;
}

bool prepara() {
    static const bool hecho = [] {
        auto bd = medida::abre_empresa_plantilla();
        if (!bd) return false;
        medida::moneda_euros();
        estado().PvpAutomatico = true;
        Transaccion tr(*bd);
        // Supplier 7 is the one that both albaran and the bulk headers refer to.
        bd->Execute(QStringLiteral("INSERT INTO [Proveedores] ([Codigo], [Razon Social]) VALUES (7, 'Siete')"));
        // The recursion tests i + 1, so the last article is kArticulos - 1. One statement
        // generates all the rows, without a call per article.
        bd->Execute(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                        "INSERT INTO [Articulos] ([Referencia], [Descripcion], [Stock], [Precio Medio Compra], "
                        "[No Actualizar Stock], [Proveedor 1], [Proveedor 2], [Proveedor 3], [Beneficio PVP 1]) "
                        "SELECT 'P' || i, 'Artículo ' || i, 1000, 5, 0, 0, 0, 0, 25 FROM n"),
                    {kArticulos});
        // Numbers run from 1000000 to 1099999, below the 2500000 range of the notes saved while
        // measuring. The dates repeat every 1500 days from 1 January 2020.
        bd->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 100000) "
                                   "INSERT INTO [Cabecera Albaranes de Compra] ([Numero], [Fecha], [Proveedor], "
                                   "[Su Albaran], [Moneda]) "
                                   "SELECT 1000000 + i, date('2020-01-01', '+' || (i % 1500) || ' days'), 7, "
                                   "'S-' || i, 2 FROM n"));
        tr.confirma();
        return true;
    }();
    return hecho;
}

void BM_TotalesCienLineasAlbaran(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const PerfilLineas perfil = PerfilLineas::compras(QStringLiteral("Albaranes de Compra"));
    ModeloLineas m;
    // Row 0 is left unused by the loop, so 100 lines need 101 rows.
    m.fija_filas(101);
    for (int f = 1; f <= 100; ++f) {
        // Rows 25, 50, 75 and 100 hold only the subtotal text, which leaves 96 article rows. Row
        // 100 is also a multiple of 4, but it is skipped before a rate is set.
        if (f % 25 == 0) {
            m.fija_texto(f, col::Descripcion, texto_total_partida());
            continue;
        }
        m.fija_texto(f, col::Articulo, QStringLiteral("P%1").arg(f));
        m.fija_texto(f, col::Cantidad, QString::number(1 + f % 9));
        m.fija_texto(f, col::Precio, QStringLiteral("%1,25").arg(f));
        m.fija_texto(f, col::IVA, f % 4 ? QStringLiteral("21") : QStringLiteral("0"));
    }
    EntradaTotales e;
    e.descuento_pp = QStringLiteral("2");
    e.retencion = QStringLiteral("15");
    for (auto _ : s) benchmark::DoNotOptimize(calcula_totales_lineas(m, perfil, e));
}
BENCHMARK(BM_TotalesCienLineasAlbaran)->Unit(benchmark::kMicrosecond);

void BM_GuardaAlbaran100Lineas(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const PedidosAlbaranesCompra d(QStringLiteral("Albaranes de Compra"));
    // Static because the library may enter the function again with more passes: each note is saved
    // as new, so its number can't start over.
    static qint32 contador = 0;
    for (auto _ : s) {
        // Building the document is kept out of the measured time.
        s.PauseTiming();
        const Documento p = albaran(++contador, 100);
        s.ResumeTiming();
        if (d.guarda(p, true) != PedidosAlbaranesCompra::Resultado::Hecho) s.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaAlbaran100Lineas)->Unit(benchmark::kMillisecond);

void BM_ConvierteAlbaranEnFactura(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const PedidosAlbaranesCompra d(QStringLiteral("Albaranes de Compra"));
    // Starts at 50000 to stay clear of the numbers the saving benchmark counts up from 1.
    static qint32 contador = 50000;
    for (auto _ : s) {
        s.PauseTiming();
        ++contador;
        // Every conversion needs a note of its own, so one is saved with the clock stopped.
        if (d.guarda(albaran(contador, 100), true) != PedidosAlbaranesCompra::Resultado::Hecho)
            s.SkipWithError("not saved");
        s.ResumeTiming();
        // The source number 2500000 + contador has to match what albaran composes from 25 and
        // contador. The invoice takes the same number, new in each pass.
        if (!ServicioDocumentos::convierte(*estado().BaseDatosEmpresa, *d.tipo().clase, 2500000 + contador,
                                           ServicioDocumentos::clase(QStringLiteral("Facturas de Compra")),
                                           2500000 + contador)
                 .ok())
            s.SkipWithError("not converted");
    }
}
BENCHMARK(BM_ConvierteAlbaranEnFactura)->Unit(benchmark::kMillisecond);

void BM_ListaCienMilAlbaranes(benchmark::State& s) {
    if (!prepara()) s.SkipWithError("no company");
    const TipoCompras tipo(QStringLiteral("Albaranes de Compra"));
    // The first page shown and every row counted, as a view scrolled to the end asks.
    for (auto _ : s) {
        // A new model in each pass means that no page or count is left over from the one before.
        ModeloListaPaginada m({QStringLiteral("Num."), QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                               QStringLiteral("Su Albaran")});
        m.carga(base_datos_empresa(), origen_lista_compras(tipo));
        m.cuenta_todas();
        // Reads the supplier column of the last row, which makes the model reach the end of the
        // list.
        benchmark::DoNotOptimize(m.texto(m.rowCount() - 1, 2));
    }
}
BENCHMARK(BM_ListaCienMilAlbaranes)->Unit(benchmark::kMillisecond);

}  // namespace

// No window is opened here, so a core application is enough. The number format is set before any
// benchmark runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tarnex::numeros_de_ficheros_en_c();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
