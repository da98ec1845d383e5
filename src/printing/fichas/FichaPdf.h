#pragma once

// The checked records of the record-card print selection as one PDF, a card a page, each laid
// out by the same card format and saved in the program folder under a name made from the table
// and the first checked key.

#include <QString>
#include <QStringList>

namespace tarnex {
class Avance;
}

namespace tarnex::impresion {

class PdfDoc;

struct ResultadoFichaPdf {
    QString ruta;                  // the file written; empty when none was
    int paginas = 0;
    bool error_escritura = false;  // the cards were made but the file could not be written
};

// `marcadas`: the keys of the checked rows in list order (party codes as the list shows them,
// "000042"). Nothing is written for a missing format or an empty list. With `avance` (a run on a
// worker) each card moves it, and a stop asked there ends the run before the next card with no
// file written.
ResultadoFichaPdf ficha_pdf(qint32 formato, qint32 clave, const QStringList& marcadas,
                            Avance* avance = nullptr);
// The same for articles, keyed by their reference.
ResultadoFichaPdf ficha_articulo_pdf(qint32 formato, const QString& clave,
                                     const QStringList& marcadas, Avance* avance = nullptr);

// The cards drawn on `doc`, one page per key (a whole number, or a reference with
// `articulos`); the number of pages, 0 for a missing format.
int dibuja_fichas_pdf(PdfDoc& doc, qint32 formato, const QStringList& marcadas, bool articulos);

}  // namespace tarnex::impresion
