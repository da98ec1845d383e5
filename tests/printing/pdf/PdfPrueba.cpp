/*
 * Drives the PDF engine for the tests and brings back something they can compare. The footer and
 * detail helpers each record one document through graba on a fresh writer, then pick out texts by
 * their height on the page in millimetres. ejecuta stands apart: it runs the external tools that
 * read a real file back.
 */
#include "PdfPrueba.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace tarnex::pruebas {

impresion::ResultadoPdfDocumento PruebaPdf::graba(PdfDocGrabacion& pdf, qint32 formato,
                                                  const QList<qint32>& numeros) {
    std::vector<DocumentoMarcado> lista;
    for (qint32 n : numeros) lista.push_back({QString::number(n), true});
    return impresion::escribe_documentos_pdf(pdf, formato, lista, ruta("grabado.pdf"));
}

QString PruebaPdf::pie_pdf(const QString& campo, qint32 numero) {
    auto f = formato_de(900, QStringLiteral("Facturas de Venta"));
    pon(f, formatos::Banda::Pie, item(campo, 2, 1));
    guarda(f);
    PdfDocGrabacion pdf;
    graba(pdf, 900, {numero});
    // With a footer of 8 cm the item stands at 29,7 - 8 + 1 = 22,7 cm, or 227 mm. "<nada>" tells a
    // text that was not drawn from one drawn empty.
    for (const OperacionPdf* o : pdf.textos())
        if (std::abs(o->y - (29.7 - 8 + 1) * 10) < TolMm) return o->texto;
    return QStringLiteral("<nada>");
}

// The caller must have saved the format first. Detail runs from 100 mm to the top of an 8 cm
// footer at 217 mm, so header and footer texts stay out.
QStringList PruebaPdf::detalle_pdf(qint32 formato, qint32 numero) {
    PdfDocGrabacion pdf;
    graba(pdf, formato, {numero});
    QStringList r;
    for (const OperacionPdf* o : pdf.textos())
        if (o->y >= 100 - TolMm && o->y < 29.7 * 10 - 80) r << o->texto;
    return r;
}

QString PruebaPdf::ejecuta(const QString& programa, const QStringList& args,
                           const QStringList& entorno) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The split is at the first '=', so a value may hold more of them.
    for (const QString& e : entorno) env.insert(e.section('=', 0, 0), e.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(programa, args);
    p.waitForFinished(60000);
    // Errors follow the normal output, so a tool's complaint shows up in the message of a failed
    // check.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}  // namespace tarnex::pruebas
