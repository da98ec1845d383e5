// A 500-line invoice with a 40-item footer printed with its format, to a PDF QPrinter and to the
// recording back end, on a company made from the template. Beside it, record cards of a 30-item
// card format, and the header band of a document format holding the same 30 items.

#include "core/data/ModBasedatos.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/fichas/ImpresionFicha.h"
#include "printing/formatos/FormatosDocumentos.h"
#include "printing/lienzo/LienzoGrabacion.h"
#include "printing/lienzo/LienzoPintor.h"

#include "PrincipalQt.h"
#include "comun/FacturaLarga.h"
#include "comun/EmpresaMedida.h"

#include <benchmark/benchmark.h>
#include <QPageLayout>
#include <QPrinter>

using namespace tarnex;
using namespace tarnex::medida;

namespace {


void FacturaPdf(benchmark::State& st) {
    prepara_factura_larga();
    const QString ruta = carpeta().path() + QStringLiteral("/factura.pdf");
    int paginas = 0;
    for (auto _ : st) {
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(ruta);
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        impresion::LienzoPintor l(p);
        paginas = impresion::imprime_documento_formato(l, 1, NumeroFactura, false).paginas;
    }
    st.counters["paginas"] = paginas;
}
BENCHMARK(FacturaPdf)->Unit(benchmark::kMillisecond);

void FacturaGrabada(benchmark::State& st) {
    prepara_factura_larga();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        benchmark::DoNotOptimize(impresion::imprime_documento_formato(l, 1, NumeroFactura, false));
    }
}
BENCHMARK(FacturaGrabada)->Unit(benchmark::kMillisecond);

constexpr int Clientes = 500;
constexpr int ItemsFicha = 30;
constexpr qint32 FormatoRecibo = 2;

// The 30 items: texts, company fields, the record's own columns, lines and boxes.
const char* const NombresItems[] = {"Texto Fijo",    "Nombre Empresa", "Domicilio Empresa",
                                    "Codigo Postal Empresa", "Línea", "Cuadro",
                                    "Codigo Postal", "Poblacion",      "NIF Empresa",
                                    "Razon Social Cliente"};

// Once: clients 1 to 500, card format 1 of `Clientes`, and a receipt printed by a document
// format whose header holds the same items.
void prepara_fichas() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    prepara_factura_larga();
    BaseDatos& bd = base_datos_empresa();
    Transaccion tr(bd);
    bd.Execute(QStringLiteral("DELETE FROM [Datos Empresa]"));
    bd.Execute(QStringLiteral("INSERT INTO [Datos Empresa] ([Codigo], [Nombre], [Domicilio], "
                              "[Codigo Postal], [NIF]) VALUES (1, 'Empresa', 'Calle 1', 6011, "
                              "'B00000000')"));
    for (int c = 1; c <= Clientes; ++c)
        bd.Execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], "
                                  "[Codigo Postal], [Poblacion]) VALUES (?, ?, 8001, 'Badajoz')"),
                   {c, QStringLiteral("Cliente %1").arg(c)});
    bd.Execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero], [Cliente], [Importe], "
                              "[Moneda]) VALUES (1, 1, 10, 2)"));
    bd.Execute(QStringLiteral("INSERT INTO [Formatos Impresion Ficheros] ([Codigo], [Descripcion], "
                              "[Fichero], [Ancho], [Alto], [Pagina Predeterminada]) "
                              "VALUES (1, 'Ficha', 'Clientes', 21, 29.7, 1)"));
    formatos::FormatoDocumento recibo;
    recibo.fila = {{"Codigo", FormatoRecibo}, {"Descripcion", "Recibo"},
                   {"Fichero", "Recibos de Clientes"}, {"Ancho", 21.0}, {"Alto", 29.7},
                   {"Alto Cabecera", 20.0}, {"Pagina Predeterminada", true}};
    for (int i = 0; i < ItemsFicha; ++i) {
        const QString campo = QString::fromUtf8(NombresItems[i % std::size(NombresItems)]);
        const double x = 1 + (i % 3) * 6, y = 1 + (i / 3) * 0.8;
        bd.Execute(QStringLiteral("INSERT INTO [Campos Impresion Ficheros] ([Codigo], [Linea], "
                                  "[Campo], [Texto], [Horizontal], [Vertical], [Fuente], "
                                  "[Tamaño], [FinHorizontal], [FinVertical], [Color]) "
                                  "VALUES (1, ?, ?, 'Texto', ?, ?, 'Arial', 9, ?, ?, 'Azul')"),
                   {i + 1, campo, x, y, x + 5, y + 0.5});
        formatos::ElementoFormato e;
        e.Linea = static_cast<qint16>(i + 1);
        e.fija(formatos::Col::Campo, campo);
        e.fija(formatos::Col::Texto, QStringLiteral("Texto"));
        e.fija(formatos::Col::Horizontal, x);
        e.fija(formatos::Col::Vertical, y);
        e.fija(formatos::Col::Fuente, QStringLiteral("Arial"));
        e.fija(formatos::Col::Tamano, 9);
        e.fija(formatos::Col::FinHorizontal, x + 5);
        e.fija(formatos::Col::FinVertical, y + 0.5);
        e.fija(formatos::Col::Color, QStringLiteral("Azul"));
        recibo.banda(formatos::Banda::Cabecera).push_back(e);
    }
    tr.confirma();
    formatos::escribe_formato(bd, recibo, true);
}

// 500 client cards, one job each, on the recording back end.
void FichasClientes(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        for (int c = 1; c <= Clientes; ++c)
            benchmark::DoNotOptimize(impresion::imprime_ficha(l, 1, c, false));
    }
    st.counters["fichas"] = Clientes;
}
BENCHMARK(FichasClientes)->Unit(benchmark::kMillisecond);

// One card against the header band of a document holding the same 30 items.
void FichaUna(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        benchmark::DoNotOptimize(impresion::imprime_ficha(l, 1, 7, false));
    }
}
BENCHMARK(FichaUna)->Unit(benchmark::kMicrosecond);

void CabeceraMismosItems(benchmark::State& st) {
    prepara_fichas();
    for (auto _ : st) {
        impresion::LienzoGrabacion l;
        l.necesita_impresora_ = false;
        benchmark::DoNotOptimize(impresion::imprime_documento_formato(l, FormatoRecibo, 1, false));
    }
}
BENCHMARK(CabeceraMismosItems)->Unit(benchmark::kMicrosecond);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
