#include "ImpresionPdf.h"

#include "core/text/MensajesEstandar.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/modSelImprimir.h"

#include <QPrinter>
#include <QProcess>
#include <QStringList>

namespace tarnex::pruebas {

QString imprime_en_pdf(const QString& pdf, const std::function<void()>& imprime) {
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
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace tarnex::pruebas
