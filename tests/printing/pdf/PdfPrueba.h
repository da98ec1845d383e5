#pragma once

// Documents written by the PDF engine, on the recording writer or into a real file read back
// with poppler-utils.

#include "../impresion/ImpresionPrueba.h"
#include "printing/pdf/DocumentoPdf.h"

#include <QStringList>

namespace tarnex::pruebas {

using impresion::DocumentoMarcado;
using impresion::OperacionPdf;
using impresion::PdfDocGrabacion;

class PruebaPdf : public PruebaImpresion {
protected:
    // The documents, all ticked, on a recording writer.
    impresion::ResultadoPdfDocumento graba(PdfDocGrabacion& pdf, qint32 formato,
                                           const QList<qint32>& numeros);
    // The text of a footer item at (2, 1) of a one-item footer on the invoice.
    QString pie_pdf(const QString& campo, qint32 numero = 2400001);
    // The texts of the detail items of a one-line recording, in item order.
    QStringList detalle_pdf(qint32 formato, qint32 numero);

    // Runs a program with an argument list; its standard output.
    static QString ejecuta(const QString& programa, const QStringList& args,
                           const QStringList& entorno = {});
};

// Millimetres compare to a thousandth.
constexpr double TolMm = 1e-3;

}  // namespace tarnex::pruebas
