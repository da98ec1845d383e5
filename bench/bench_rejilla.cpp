// Printing and exporting large list grids, each beside its yardstick in the same run: 10,000 rows
// to PDF against QPdfWriter drawing the same cells row by row, 100,000 rows to xlsx against
// libxlsxwriter writing the same cells. Both files are read back (the PDF's pages and text with
// poppler-utils, the workbook's rows with the program's reader). Counters: `razon` (program /
// yardstick, wall) and `razon_cpu`.

#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "exchange/importaciones/LibroHojas.h"
#include "ui/controls/impresion/PrinterFlex.h"
#include "ui/controls/impresion/modRutinas34.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <xlsxwriter.h>
#include "PrincipalQt.h"

#include <benchmark/benchmark.h>

#include "comun/Desnuda.h"

namespace {

// These sizes also reach the checking functions, which derive the last row's expected text from
// them.
constexpr int FilasPdf = 10000;
constexpr int FilasXlsx = 100000;

// Fills ten columns: even ones with text, odd ones with an amount in decimal comma form. Row 7
// begins "Texto 7-0", "7,50". Both comprueba_ functions look for these exact patterns, so a change
// here must be made there too. The table owns the items it is given.
void llena(QTableWidget& g, int filas) {
    g.setColumnCount(10);
    g.setRowCount(filas);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < 10; ++c)
            g.setItem(r, c, new QTableWidgetItem(c % 2 ? QStringLiteral("%1,50").arg(r)
                                                       : QStringLiteral("Texto %1-%2").arg(r).arg(c)));
    for (int c = 0; c < 10; ++c) g.setColumnWidth(c, 70);
}

// SkipWithError keeps the pointer: the text lives on.
void falla(benchmark::State& s, const QString& texto) {
    static std::string guardado;
    // Each call replaces the previous text, so just the latest message stays valid.
    guardado = texto.toStdString();
    s.SkipWithError(guardado.c_str());
}

// Runs a program and waits for it without a time limit. A nonzero exit code gives an empty string,
// which the callers see as missing content: paginas() returns 0 and comprueba_pdf() reports the
// first cell as not found.
QString salida(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(-1);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

int paginas(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(salida(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Empty when the PDF shows the first and the last row.
QString comprueba_pdf(const QString& pdf, int filas) {
    // The "-" argument makes pdftotext write to standard output, where salida() collects it.
    const QString texto = salida(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Column 8 is the last one holding text, so for 10,000 rows the second cell sought is "Texto
    // 9999-8".
    for (const QString& celda : {QStringLiteral("Texto 0-0"), QStringLiteral("Texto %1-8").arg(filas - 1)})
        if (!texto.contains(celda)) return pdf + QStringLiteral(": ") + celda + QStringLiteral(" not found");
    return {};
}

// The same cells drawn bare: a title, then rows of ten cells of the grid's widths, page after page.
void pdf_desnudo(const QString& fichero, const QTableWidget& g) {
    QPdfWriter w(fichero);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(300);
    // Declared after the writer and so destroyed before it, which completes the PDF by the time
    // the function returns and the file is read back.
    QPainter p(&w);
    // Converts the grid's 70 pixels at 96 per inch to the writer's 300: 21000 / 96 is 218 in
    // integer arithmetic.
    const int alto = p.fontMetrics().height() + 4, ancho = 70 * 300 / 96;
    // Two row heights are set aside at the top for the title, which is why rows are drawn at
    // en_pagina + 2.
    const int filas_pagina = w.height() / alto - 2;
    for (int r = 0; r < g.rowCount(); ++r) {
        const int en_pagina = r % filas_pagina;
        // The first page already exists, so row 0 asks for none. With 60 rows to a page, r = 59
        // would close the first and r = 60, remainder 0, would open the second.
        if (r && !en_pagina) w.newPage();
        if (!en_pagina) p.drawText(0, alto, QStringLiteral("Listado"));
        for (int c = 0; c < g.columnCount(); ++c)
            p.drawText(QRect(c * ancho, (en_pagina + 2) * alto, ancho, alto), Qt::AlignLeft | Qt::AlignVCenter,
                       g.item(r, c)->text());
    }
}

// Times the program's printing and then the bare drawing of the same grid, with its own wall and
// CPU readings for each, and publishes the ratios as counters. Filling the grid is outside both
// measurements.
void BM_ImprimirRejillaPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    QTableWidget g;
    llena(g, FilasPdf);
    tarnex::fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    const QString programa = dir.filePath(QStringLiteral("r.pdf")), desnudo = dir.filePath(QStringLiteral("d.pdf"));
    for (auto _ : estado) {
        QElapsedTimer reloj;
        double cpu = tarnex::medida::cpu_proceso_ms();
        reloj.start();
        // The format and file name are set on Printer() after its reset and before
        // ImprimirFlexGrid(); pf itself is not told here where the output goes.
        tarnex::Printer().reinicia();
        tarnex::Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
        tarnex::Printer().qprinter().setOutputFileName(programa);
        tarnex::PrinterFlex pf;
        pf.TextEncabezado1 = QStringLiteral("Listado");
        pf.FinDocumento = true;
        pf.ImprimirFlexGrid(&g);
        const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double ms_cpu = tarnex::medida::cpu_proceso_ms() - cpu;

        // From here to ResumeTiming() the library's clock is stopped, so the yardstick and the
        // read-back do not count in the reported time. The local clock and CPU reading start again
        // for the yardstick.
        estado.PauseTiming();
        cpu = tarnex::medida::cpu_proceso_ms();
        reloj.restart();
        pdf_desnudo(desnudo, g);
        const double desnudo_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double desnudo_cpu = tarnex::medida::cpu_proceso_ms() - cpu;
        // Both files must hold the first and last rows before a ratio is published. SkipWithError
        // does not leave the loop by itself, hence the return.
        for (const QString& f : {programa, desnudo})
            if (const QString e = comprueba_pdf(f, FilasPdf); !e.isEmpty()) return falla(estado, e);
        estado.counters["paginas"] = paginas(programa);
        estado.counters["paginas_desnudo"] = paginas(desnudo);
        estado.counters["desnudo_ms"] = desnudo_ms;
        // Above 1 the program is slower than the yardstick: 300 ms against 200 ms gives 1.5.
        estado.counters["razon"] = ms / desnudo_ms;
        estado.counters["razon_cpu"] = ms_cpu / desnudo_cpu;
        // Published beside the ratio for the reader; nothing here compares the two.
        estado.counters["objetivo_razon"] = 1.5;
        estado.ResumeTiming();
    }
}
// One fixed pass. CPU time is taken for the whole process, so work in other threads counts, and
// the reported time is wall time.
BENCHMARK(BM_ImprimirRejillaPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

// The same cells written bare: the column titles, then the grid's texts, the amounts as numbers,
// the rest as strings.
bool xlsx_desnudo(const QString& fichero, const QTableWidget& g) {
    lxw_workbook_options opciones{};
    // In this mode libxlsxwriter keeps just the current row in memory, so rows must be written
    // from top to bottom: titles first, then the data in order.
    opciones.constant_memory = LXW_TRUE;
    const QByteArray nombre = QFile::encodeName(fichero);
    lxw_workbook* libro = workbook_new_opt(nombre.constData(), &opciones);
    // Without a name the library calls the sheet Sheet1, the name comprueba_xlsx() opens.
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    for (int c = 0; c < g.columnCount(); ++c)
        worksheet_write_string(hoja, 0, c, g.model()->headerData(c, Qt::Horizontal).toString().toUtf8().constData(),
                               nullptr);
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) {
            QString t = g.item(r, c)->text();
            bool numero = false;
            // Works on a copy because replace() changes the string in place and t may still be
            // written as text. "7,50" becomes 7.5 and is stored as a number; "Texto 7-0" does not
            // convert and stays a string.
            const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
            if (numero)
                worksheet_write_number(hoja, r + 1, c, v, nullptr);
            else
                worksheet_write_string(hoja, r + 1, c, t.toUtf8().constData(), nullptr);
        }
    // Closing is what assembles the file and frees the workbook, so its result decides success.
    return workbook_close(libro) == LXW_NO_ERROR;
}

// Empty when the workbook holds the titles and every row, the last one as the grid shows it.
QString comprueba_xlsx(const QString& fichero, int filas) {
    const tarnex::FilasHoja h = tarnex::lee_hoja(fichero, QStringLiteral("Sheet1"));
    // The title row accounts for the extra one: 100,000 grid rows must read back as 100,001.
    if (static_cast<int>(h.size()) != filas + 1) return fichero + QStringLiteral(": %1 rows").arg(h.size());
    const QStringList& u = h.back();
    // The amount is expected as "99999,5", not the grid's "99999,50", because a cell stored as a
    // number loses the trailing zero. An amount exported as text would therefore fail here.
    if (u.size() != 10 || u[0] != QStringLiteral("Texto %1-0").arg(filas - 1) ||
        u[1] != QStringLiteral("%1,5").arg(filas - 1))
        return fichero + QStringLiteral(": last row ") + u.join(QLatin1Char('|'));
    return {};
}

// Follows the same sequence as the PDF benchmark: the program's export is timed first, then the
// bare workbook with the library's clock paused, and both files are checked before the ratios are
// set.
void BM_ExportarRejillaXlsx(benchmark::State& estado) {
    QTemporaryDir dir;
    QTableWidget g;
    llena(g, FilasXlsx);
    const QString programa = dir.filePath(QStringLiteral("r.xlsx")), desnudo = dir.filePath(QStringLiteral("d.xlsx"));
    for (auto _ : estado) {
        QElapsedTimer reloj;
        double cpu = tarnex::medida::cpu_proceso_ms();
        reloj.start();
        // A failed export ends the benchmark here, before the yardstick is run.
        if (!tarnex::exporta_rejilla_excel(programa, &g)) return falla(estado, QStringLiteral("export failed"));
        const double ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double ms_cpu = tarnex::medida::cpu_proceso_ms() - cpu;

        estado.PauseTiming();
        cpu = tarnex::medida::cpu_proceso_ms();
        reloj.restart();
        if (!xlsx_desnudo(desnudo, g)) return falla(estado, QStringLiteral("bare workbook failed"));
        const double desnudo_ms = static_cast<double>(reloj.nsecsElapsed()) / 1e6;
        const double desnudo_cpu = tarnex::medida::cpu_proceso_ms() - cpu;
        // The same check is applied to both workbooks, so the two timings refer to equivalent
        // content.
        for (const QString& f : {programa, desnudo})
            if (const QString e = comprueba_xlsx(f, FilasXlsx); !e.isEmpty()) return falla(estado, e);
        estado.counters["desnudo_ms"] = desnudo_ms;
        estado.counters["razon"] = ms / desnudo_ms;
        estado.counters["razon_cpu"] = ms_cpu / desnudo_cpu;
        estado.counters["objetivo_razon"] = 1.5;
        estado.ResumeTiming();
    }
}
BENCHMARK(BM_ExportarRejillaXlsx)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

TARNEX_BENCHMARK_MAIN_QT()
