#pragma once

// Which of a client's delivery notes a stored, not yet issued sales invoice stands for: the notes
// on offer, the notes the invoice holds as reference lines ("ALBARA" + seven digits), and the
// rewrite of those lines with the marks of the notes and the invoice's pending receipts.

#include "documents/ventas/ActualizacionRecibos.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace tarnex {

// One delivery note as the two lists show it.
struct FilaAlbaran {
    QString numero;   // seven digits, zero-padded
    QString fecha;    // "dd-mm-yyyy"
    QString obra;
    QString importe;  // the note's total in its own currency's format
};

// The client's notes not invoiced yet, in number order.
std::vector<FilaAlbaran> albaranes_disponibles(qint32 cliente);
// The notes the invoice holds, in the order of its lines; a note that no longer exists shows
// " ¡¡ NO EXISTE !! " for its date and work.
std::vector<FilaAlbaran> albaranes_seleccionados(qint32 factura);

// "En Facturas de Venta nº " + the invoice number in seven digits.
QString documento_de_factura(qint32 factura);
// "ALBARA" + the note number in seven digits.
QString articulo_de_albaran(qint32 albaran);

enum class EstadoFacturaAlbaranes { Abierta, NoGuardada, Emitida };
EstadoFacturaAlbaranes estado_factura_albaranes(qint32 factura);
// What the user is told for the two refusals.
QString texto_factura_no_guardada();
QString texto_documento_emitido();

// The right that the window needs.
inline QString derecho_gestion_albaranes() { return QStringLiteral("C73"); }

// The accept refused in the program's own words (a note that another workstation invoiced since
// the lists were read): nothing was written.
class AlbaranesRechazados : public std::runtime_error {
public:
    explicit AlbaranesRechazados(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

// In one transaction: releases the notes of `disponibles` whose `Documento` still names this
// invoice; marks the notes of `seleccionados` as invoiced by it; deletes the invoice's reference
// lines, renumbers the others 1..n in `Linea` order and appends one reference line per selected
// note; then spreads the change of total over the pending receipts. Sealed rows whose seal held
// are resealed. Refuses (ErrorTarnex) an invoice that is not stored or is issued, and
// (AlbaranesRechazados) a selected note that another document holds now. Gives what
// became of the receipts; shows nothing.
ResultadoRecibos acepta_albaranes(qint32 factura, const std::vector<qint32>& disponibles,
                                  const std::vector<qint32>& seleccionados);

}  // namespace tarnex
