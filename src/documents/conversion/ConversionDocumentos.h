#pragma once

// A new document of one kind made from a stored document of another kind (or of the same kind:
// a duplicate; an invoice into its rectifying kind: a rectification). The header is copied by the
// kinds' mapping, the lines by the target's rules, stock and purchase prices move, an invoice or
// note gets its dues (one per instalment of the source's payment method), and the source records
// where it went (`Documento`, and `Facturado` for the invoice and note kinds); a periodic
// template is left as it was, since it issues an invoice every period.
//
// Each call is one transaction: a savepoint of the caller's when one is open (a bulk run), so
// that nothing of a failed conversion stays written. A document of a sealed kind is sealed here;
// its stored version comes when it is next saved in its window.

#include "core/base/Mensajes.h"

#include <QString>
#include <QStringList>

namespace tarnex {

enum class ResultadoConversion {
    Convertido,     // the new document exists
    SinOrigen,      // the source is missing or has no lines: nothing written, nothing shown
    NumeroOcupado,  // the target number is taken: nothing written
    Fallido,        // an error rolled everything back (interactive: after the standard message)
};

struct Conversion {
    ResultadoConversion resultado = ResultadoConversion::SinOrigen;
    qint32 numero = 0;  // the new document's number when converted
    bool ok() const { return resultado == ResultadoConversion::Convertido; }
};

// The document service's conversion engine: the program converts through
// `ServicioDocumentos::convierte`, which holds the checks and the transaction, and calls this.
// Makes the document. `numero_destino` 0 takes the highest number of the target header table
// plus one (1 for an empty table). Kinds are compared exactly; a kind that is not one of the
// fourteen document kinds is an error (5) before anything is read.
//
// Interactive: a taken number shows "Ya existe un <kind in the singular> con ese código."; an
// error rolls back and shows the standard error message; after the commit the question
// "Nuevo Documento" offers to open the new document (`abrir_documento`).
// Not interactive (bulk runs): nothing is shown; a taken number comes back as NumeroOcupado, and
// an error rolls this conversion back and reaches the caller as ErrorTarnex, so that the run's
// own transaction can go back whole.
Conversion convierte_documento(const QString& tipo_origen, qint32 numero_origen,
                               const QString& tipo_destino, qint32 numero_destino,
                               bool interactivo);

// What the interactive conversion shows once it is over: a taken number's message, or the
// question "Nuevo Documento" that offers to open the new document. For callers that convert
// inside a transaction of their own and announce after it landed.
void anuncia_conversion(const Conversion& r, const QString& tipo_destino);
// Whether a conversion from `tipo_origen` into `tipo_destino` invoices its source, which is then
// marked `Facturado`: an invoice, note or rectifying invoice of the source's side (a sales target
// from a purchase document does not).
bool conversion_factura_origen(const QString& tipo_origen, const QString& tipo_destino);
// Whether such a conversion takes its source, an order, pro-forma or budget, for good: into
// another kind of the source's side that is not a template. A source is taken once.
bool conversion_toma_origen(const QString& tipo_origen, const QString& tipo_destino);

// The number of the next line of a document: its stored lines plus one (1 when they cannot be
// counted). Writes nothing.
qint32 siguiente_linea_documento(const QString& tipo, qint32 numero);

// With the answer Yes, opens the window that edits the kind on that number (through
// `abrir_formulario`); any other answer, or a kind without a window of its own (such as
// "Facturas de Venta Periodicas"), does nothing.
void abrir_documento(Respuesta respuesta, const QString& tipo, qint32 numero);

// The kinds a document window offers to convert a kind into, in the list's order; the notes
// only while series-B documents are on.
QStringList destinos_conversion(const QString& tipo_origen, bool modo_b);

// The fourteen document kinds the conversion accepts.
const QStringList& tipos_conversion();

}  // namespace tarnex
