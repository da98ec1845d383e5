// Printing and exporting large list grids.
#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QApplication>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include "PrincipalQt.h"

#include <benchmark/benchmark.h>

namespace {

void llena(QTableWidget& g, int filas) {
    g.setColumnCount(10);
    g.setRowCount(filas);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < 10; ++c)
            g.setItem(r, c, new QTableWidgetItem(c % 2 ? QStringLiteral("%1,50").arg(r)
                                                       : QStringLiteral("Texto %1-%2").arg(r).arg(c)));
    for (int c = 0; c < 10; ++c) g.setColumnWidth(c, 70);
}

void BM_ImprimirRejillaPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    QTableWidget g;
    llena(g, 10000);
    tarnex::fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    for (auto _ : estado) {
        tarnex::Printer().reinicia();
        tarnex::Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
        tarnex::Printer().qprinter().setOutputFileName(dir.filePath(QStringLiteral("r.pdf")));
        tarnex::PrinterFlex pf;
        pf.TextEncabezado1 = QStringLiteral("Listado");
        pf.FinDocumento = true;
        pf.ImprimirFlexGrid(&g);
    }
}
BENCHMARK(BM_ImprimirRejillaPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportarRejillaXlsx(benchmark::State& estado) {
    QTemporaryDir dir;
    QTableWidget g;
    llena(g, 100000);
    for (auto _ : estado)
        tarnex::exporta_rejilla_excel(dir.filePath(QStringLiteral("r.xlsx")), &g);
}
BENCHMARK(BM_ExportarRejillaXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
