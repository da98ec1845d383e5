#pragma once

#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <functional>

namespace tarnex::pruebas {

// Runs a print with the program's printer writing `pdf` and the print dialog confirmed, and gives
// the PDF's text (pdftotext); the file is removed.
inline QString imprime_en_pdf(const QString& pdf, const std::function<void()>& imprime) {
    Printer().reinicia();
    Printer().qprinter().setOutputFormat(QPrinter::PdfFormat);
    Printer().qprinter().setOutputFileName(pdf);
    fija_lista_impresoras([] { return QStringList{QStringLiteral("PDF")}; });
    fija_dialogo_impresora([](const PeticionImpresora& p) -> std::optional<EleccionImpresora> {
        EleccionImpresora e;
        e.impresora = p.instaladas.value(0);
        return e;
    });
    imprime();
    fija_dialogo_impresora({});
    fija_lista_impresoras({});
    Printer().reinicia();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    QFile::remove(pdf);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace tarnex::pruebas
