// A 500-line invoice with a 40-item footer rendered with its format to the HTML file of the
// preview, on a company made from the template (the amounts right-aligned, so measured).

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "printing/FormatosDocumentos.h"
#include "printing/html/DocumentoHtml.h"
#include "schema/PlantillaEmpresa.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

using namespace tarnex;
using namespace tarnex::formatos;

namespace {

constexpr int Lineas = 500;
constexpr int ItemsPie = 40;
constexpr qint32 Numero = 2400001;

QTemporaryDir& carpeta() {
    static QTemporaryDir c;
    return c;
}

ElementoFormato item(int linea, const QString& campo, double x, double y) {
    ElementoFormato e;
    e.Linea = static_cast<qint16>(linea);
    e.fija(Col::Campo, campo);
    e.fija(Col::Texto, QStringLiteral("Texto %1").arg(linea));
    e.fija(Col::Horizontal, x);
    e.fija(Col::Vertical, y);
    e.fija(Col::Tamano, 9);
    e.fija(Col::Fuente, QStringLiteral("Arial"));
    return e;
}

void prepara() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    estado().CarpetaPrograma = carpeta().path();
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    estado().MonedaPrincipal = 2;
    estado().DecEuros = estado().DecCantidades = estado().DecDescuento = 2;
    estado().RelacionMonedas = 166.386;
    registra_esquema();
    escribe_modelo(QStringLiteral("MODELO.MDB"));
    QFile::copy(carpeta().path() + QStringLiteral("/MODELO.MDB"),
                carpeta().path() + QStringLiteral("/01.MDB"));
    auto bd = BaseDatos::abre(estado().FicheroEmpresa);
    estado().BaseDatosEmpresa = bd;

    FormatoDocumento f;
    f.fila = {{"Codigo", 1},          {"Descripcion", "Factura"}, {"Fichero", "Facturas de Venta"},
              {"Ancho", 21.0},        {"Alto", 29.7},             {"Alto Cabecera", 8.0},
              {"Alto Pie", 8.0},      {"Detalle", true},          {"Pagina Predeterminada", true}};
    const QStringList cabecera = {"Texto Fijo", "Numero", "Numero Pagina", "Nombre Empresa",
                                  "Razon Social Cliente"};
    for (int i = 0; i < cabecera.size(); ++i)
        f.banda(Banda::Cabecera).push_back(item(i + 1, cabecera[i], 2 + i * 3, 2));
    const QStringList detalle = {"Articulo", "Descripcion", "Cantidad", "Precio", "Importe",
                                 "Importe con IVA"};
    for (int i = 0; i < detalle.size(); ++i) {
        ElementoFormato e = item(i + 1, detalle[i], 1 + i * 3, 0);
        if (i >= 2) e.fija(Col::Alineacion, QStringLiteral("Derecha"));
        f.banda(Banda::Detalle).push_back(e);
    }
    const QStringList pie = {"Total", "Suma Bruto", "Base Imponible 1", "IVA 1", "Importe IVA 1",
                             "Texto Fijo", "Numero", "Tipo Portes", "Razon Social Cliente",
                             "Nombre Empresa", "Vencimiento 1º Recibo", "Nombre Forma de Pago",
                             "Fecha", "Línea"};
    for (int i = 0; i < ItemsPie; ++i) {
        ElementoFormato e = item(i + 1, pie[i % pie.size()], 1 + (i % 4) * 5, 0.5 + (i / 4) * 0.6);
        e.fija(Col::FinHorizontal, 19.0);
        e.fija(Col::FinVertical, 0.5 + (i / 4) * 0.6);
        f.banda(Banda::Pie).push_back(e);
    }
    escribe_formato(*bd, f, true);

    Transaccion tr(*bd);
    bd->Execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Moneda]) "
                               "VALUES (?, 2)"),
                {Numero});
    for (int n = 1; n <= Lineas; ++n)
        bd->Execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] ([Numero], [Linea], "
                                   "[Articulo], [Descripcion], [Cantidad], [Precio], [IVA]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 21)"),
                    {Numero, n, QStringLiteral("A%1").arg(n),
                     QStringLiteral("Articulo de prueba numero %1").arg(n), n % 7 + 1, 9.95});
    tr.confirma();
}

void FacturaHtml(benchmark::State& st) {
    prepara();
    for (auto _ : st) benchmark::DoNotOptimize(impresion::documento_html(1, Numero, false, 1));
}
BENCHMARK(FacturaHtml)->Unit(benchmark::kMillisecond);

void FacturaHtmlSinFichero(benchmark::State& st) {
    prepara();
    for (auto _ : st)
        benchmark::DoNotOptimize(impresion::lineas_documento_html(1, Numero, false));
}
BENCHMARK(FacturaHtmlSinFichero)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
