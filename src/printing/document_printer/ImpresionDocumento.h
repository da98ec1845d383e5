#pragma once

// Printing a document with its print format: header band on every page (or the first),
// detail lines with delivery notes, service-report passes, components, subtotals, wrapped
// texts and page breaks, then the footer with totals, taxes, receipts, party data and QR codes.

#include "printing/lienzo/Lienzo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace tarnex::impresion {

enum class EstadoImpresion {
    Impreso,
    SinImpresora,        // no printer installed: the message was shown
    FormatoInexistente,  // no format of that code: no job started
    TipoDesconocido,     // the format's `Fichero` is none of the 22 kinds: no job started
    ImpresoraRechazada,  // the printer did not take the job
    SinTotales,          // a document's totals cannot be computed: no job started
};

struct ResultadoImpresion {
    EstadoImpresion estado = EstadoImpresion::Impreso;
    int paginas = 0;       // pages of the job
    int qr_fallidos = 0;   // QR codes that could not be drawn
    QString mensaje;       // with SinTotales, why; with ImpresoraRechazada, what the queue said
    bool impreso() const { return estado == EstadoImpresion::Impreso; }
};

// Prints the document `numero` with the format `formato` on the page it is handed, as one job
// (ended here). With `prueba` the format prints with sample lines and placeholders. The
// device's page size and orientation are set for this job alone and put back after it.
ResultadoImpresion imprime_documento_formato(Lienzo& lienzo, qint32 formato, qint32 numero,
                                             bool prueba);
// Several documents in one job, each from page 1 with its own subtotal.
ResultadoImpresion imprime_documentos_formato(Lienzo& lienzo, qint32 formato,
                                              const QList<qint32>& numeros, bool prueba);
// The same on the program's current printer (the one the user chose).
ResultadoImpresion imprime_documento_formato(qint32 formato, qint32 numero, bool prueba);

// Runs a print on the program's current printer (the one the user chose); refused while another
// print still holds it.
ResultadoImpresion en_impresora_programa(const std::function<ResultadoImpresion(Lienzo&)>& run);

// The name a print job of a document carries in the queue: "Factura F26 - 1" for an issued sales
// invoice, else the kind's word and the number ("Albaran de Venta 12", "Recibo de Clientes 7").
QString nombre_trabajo_documento(const QString& tipo, const QVariant& numero);
// A kind of table in the singular, as the job names say it ("Recibos de Clientes" gives
// "Recibo de Clientes", "Clientes" "Cliente").
QString singular_tipo(const QString& tipo);

// The caller's one message for an outcome that did not print (nothing for a printed document
// or for a missing printer, whose message the run has shown already).
QString texto_resultado(const ResultadoImpresion& r, qint32 formato);
void avisa_resultado(const ResultadoImpresion& r, qint32 formato);

// The page break of the paper and of the PDF alike, so that both hold the same lines on the same
// pages. After a line whose rows end on row `fila` of the page (rows `tamano` points apart from
// `arriba`, the top of the detail rows) the page is full once that row's foot passes the
// footer's top: `alto` (the page's height in cm) less the footer's height `alto_pie`.
bool pagina_llena(double arriba, int fila, double tamano, double alto, double alto_pie);
// Where the foot of that row lies, cm.
double pie_fila(double arriba, int fila, double tamano);
// The note a full page ends with.
inline const QString TextoContinua = QStringLiteral("Continúa en la siguiente página ....");

// The text of a "Qr" footer item whose own text is empty: the installation setting
// "DireccionQr" (empty: no code is drawn).
QString direccion_qr_por_defecto();

}  // namespace tarnex::impresion
