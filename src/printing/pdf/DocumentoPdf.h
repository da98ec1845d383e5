#pragma once

// Documents of one print format written into one PDF: each ticked document from a new page,
// with the header band on every page, the detail lines breaking onto new pages, and the footer
// band with totals, taxes, receipts, parties, cash fields and QR codes once after its lines.

#include "printing/pdf/PdfDoc.h"

#include <QString>
#include <vector>

namespace tarnex {
class Avance;
}

namespace tarnex::impresion {

// One entry of the print selection's list: the document's key and whether it is ticked.
struct DocumentoMarcado {
    QString clave;
    bool marcado = true;
};

enum class EstadoPdfDocumento {
    Escrito,
    FormatoInexistente,   // no format of that code
    TipoDesconocido,      // `Fichero` is none of the program's kinds
    NadaMarcado,          // no entry ticked
    ErrorEscritura,       // the file could not be written (nothing left under its name)
    SinTotales,           // a ticked document's totals cannot be computed: nothing drawn
};

struct ResultadoPdfDocumento {
    EstadoPdfDocumento estado = EstadoPdfDocumento::NadaMarcado;
    QString ruta;          // the file written
    int documentos = 0;    // documents drawn
    int paginas = 0;
    int qr_fallidos = 0;   // QR codes that could not be drawn
    QString mensaje;       // with SinTotales, why
    bool escrito() const { return estado == EstadoPdfDocumento::Escrito; }
};

// Draws the ticked documents with the format on `pdf` and saves it as `ruta`. The file is
// written only when every step went well; an earlier file of that name is left as it was
// otherwise.
// With `avance` (a run on a worker) each document moves it, and a stop asked there ends the run
// before the next document with nothing written (as with nothing ticked).
ResultadoPdfDocumento escribe_documentos_pdf(PdfDoc& pdf, qint32 formato,
                                             const std::vector<DocumentoMarcado>& lista,
                                             const QString& ruta, Avance* avance = nullptr);

// The same into a new PDF of the format's page size (A4 when it gives none).
ResultadoPdfDocumento escribe_documentos_pdf(qint32 formato,
                                             const std::vector<DocumentoMarcado>& lista,
                                             const QString& ruta, Avance* avance = nullptr);

// Where the print selection finds the PDF of documents of that kind named after `numero`: the
// program's "tmp" folder and the output file name of the kind and number.
QString ruta_documento_pdf(const QString& fichero, qint32 numero);

// The print selection's call: writes the ticked documents into ruta_documento_pdf(the format's
// kind, `numero`). False when nothing was written (no format, nothing ticked, a failure: the
// message was shown); callers open, sign or attach the file only after true.
bool documento_pdf(qint32 formato, qint32 numero, const std::vector<DocumentoMarcado>& lista,
                   ResultadoPdfDocumento* resultado = nullptr, Avance* avance = nullptr);

// The text the user reads for an outcome that wrote nothing, or a QR that failed (empty for a
// clean run).
QString texto_resultado_pdf(const ResultadoPdfDocumento& r, qint32 formato);

}  // namespace tarnex::impresion
