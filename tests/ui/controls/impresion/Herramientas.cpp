/*
 * Gives the printing tests a grid with predictable text, a printer that writes to a PDF file, and
 * a way to read that file back page by page. Reading goes through an external program, whose
 * output is split into pages. A program that fails is recorded as a non-fatal test failure, so the
 * caller carries on with whatever output there was.
 */
#include "Herramientas.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tarnex::pruebas {

QByteArray ejecuta(const QString& programa, const QStringList& argumentos,
                   const QByteArray& entrada) {
    QProcess p;
    // Debian's own interpreter, where the Debian modules (openpyxl) are, before any other.
    QString ejecutable = programa;
    if (programa == QLatin1String("python3") && QFile::exists(QStringLiteral("/usr/bin/python3")))
        ejecutable = QStringLiteral("/usr/bin/python3");
    p.start(ejecutable, argumentos);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << programa.toStdString();
        return {};
    }
    if (!entrada.isEmpty()) p.write(entrada);
    // Closing the channel gives the program end of file; one that reads its input to the end would
    // otherwise keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

QStringList paginas_pdf(const QString& pdf) {
    QStringList paginas =
        QString::fromUtf8(ejecuta(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so "a\fb\f" splits into three pieces for two
    // pages. Only one piece is dropped, so a blank last page still counts.
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

void impresora_pdf(const QString& pdf) {
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    Printer().qprinter().setPageSize(QPageSize(QPageSize::A4));
    fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
}

void llena_rejilla(QTableWidget& grid, const QStringList& cabeceras, int filas) {
    // The columns must exist first, as labels beyond the column count are ignored.
    grid.setColumnCount(static_cast<int>(cabeceras.size()));
    grid.setHorizontalHeaderLabels(cabeceras);
    grid.setRowCount(filas);
    // The grid takes ownership of each item. Row 0, column 2 holds "F0001C2".
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < cabeceras.size(); ++c)
            grid.setItem(r, c, new QTableWidgetItem(
                                   QStringLiteral("F%1C%2").arg(r + 1, 4, 10, QLatin1Char('0')).arg(c)));
}

}  // namespace tarnex::pruebas
