#pragma once

// What every document save needs of the issued-invoice records: the issued series and number of a
// sales invoice, the stored versions of a document and the row seal of sales invoices, delivery
// notes and client receipts. The fiscal area adds its windows on top.

#include "core/data/SelloFila.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace tarnex {

class BaseDatos;

// The header of that number is stored and has an issued series.
bool TieneSerieEmitida(qint32 numero, const QString& tipo);

// The series that [SeriesFacturacion] keeps for rectifying sales invoices (`Rectificativas`);
// empty when the company has none.
QString SerieRectificativas(BaseDatos& bd);

// Gives a document that is not issued yet its issued series (the one given, else the kind's
// default: for a rectifying invoice the series of its own when the company keeps one, otherwise
// the default series of [SeriesFacturacion]) and the next issued number of that series, and marks it
// issued, in one write transaction. False when it was issued already, is not stored, or on a
// failure (nothing written then, after the standard error message), or when its date comes
// before that of the last document issued in the series (nothing written, after a message that
// names the date to reach; with `rechazo_fecha` that text is handed back instead of shown), or
// when it has no line (told the same way).
bool AsignarNumeroEmitido(qint32 numero, const QString& tipo, const QString& serie = {},
                          QString* rechazo_fecha = nullptr);

// The number series `serie` proposes for a document of company `bd` dated `fecha`: the one after
// every number of the series that the file issued, and every number of that year that its issuer
// took in any of its files or that an agency holds (the folder's ledger of what left, by issuer,
// series and year: no other company file is opened). Every issue takes its number here. 0 when the
// series has no number left (within what the header's number and the agencies' series-and-number
// hold), or gives none while the AEAT is still to say what it holds of a file from elsewhere, with
// why in `rechazo`.
qint64 SiguienteNumeroSerie(BaseDatos& bd, const QString& serie, const QDate& fecha, QString* rechazo = nullptr);
// The largest number series `serie` can hold.
qint64 UltimoNumeroSerie(const QString& serie);

// Issuing is refused for a document dated before the last one issued in its series; the text
// names the date it must reach.
QString texto_fecha_anterior_serie(const QDate& fecha, const QString& serie, const QDate& ultima);
// Issuing is refused for a document with no line ("Factura de Venta" names the kind).
QString texto_sin_lineas(const QString& singular);
// The question asked before issuing one document dated after today.
QString texto_fecha_posterior_hoy(const QDate& fecha);

// "SerieE - NumeroE" of the header; empty when not issued or not found (with `respaldo`, the
// number itself then).
QString NumeroFacturaEmitida(qint32 numero, const QString& tipo, bool respaldo = false);

// Stores a version of a stored document (header, total and lines) with the action ("Creada",
// "Modificacion", "Eliminada"), in the caller's transaction; nothing for a missing document.
// Errors reach the caller, whose transaction then rolls back.
void GuardarHistoricoDocumento(qint32 numero, const QString& tipo, const QString& accion);

// The seal of a sales invoice, sales delivery note ("Albaranes de Venta") or client receipt
// ("Recibos de Clientes"): with `escribir` every row of the document gets its seal (in the
// caller's transaction) and the result is "Emitida"; otherwise the stored seals are checked:
// "Emitida" when all hold, "Modificada" at the first that does not, "NO Controlado" at the first
// empty one; lines without their header are "Modificada", nothing stored "". Any other kind
// gives "".
QString SelloHashDocumento(const QString& tipo, qint32 numero, bool escribir);
// The same on the company file `bd` (a copy's source or destination).
QString SelloHashDocumento(BaseDatos& bd, const QString& tipo, qint32 numero, bool escribir);

// A program write to the rows of a sealed document (issued number, TicketBAI columns, conversion
// and invoicing marks, receipt states), in the caller's transaction: `escritura` runs between a
// check of the document's seal and its resealing, which happens only when that check held, so a
// change made outside the program stays visible. A client receipt that the write creates is
// sealed too. Gives the check made before the write ("" for a kind without seals). Errors reach
// the caller, whose transaction then rolls back.
QString EscrituraSellada(const QString& tipo, qint32 numero, const std::function<void()>& escritura);

// EscrituraSellada for a write that changes the header row alone (an invoicing mark): the lines,
// read once for the check, keep their seals and are not read again.
QString EscrituraSelladaCabecera(const QString& tipo, qint32 numero, const std::function<void()>& escritura);

// EscrituraSellada for the rows of a dues table picked by `condicion` (SQL over its columns, with
// `valores` bound), as a whole invoice's receipts: those of client receipts whose seal held before
// the write are sealed again. Other dues tables are only written.
void EscrituraSelladaRecibos(const QString& tabla, const QString& condicion, const QVariantList& valores,
                             const std::function<void()>& escritura);

// Seals a client receipt just stored by the program (invoices, conversions, bulk runs), in the
// caller's transaction; nothing for another dues table.
void SellaReciboNuevo(const QString& tabla, qint32 numero);

// EscrituraSellada for many documents of one kind whose write changes the header row alone (export
// marks): `escritura` gets each number, in the order given, all in one transaction; the rows are
// read a block of documents at a time, and the lines, read once for the check, keep their seals.
void EscriturasSelladasCabecera(const QString& tipo, const std::vector<qint32>& numeros,
                                const std::function<void(qint32)>& escritura);

// The kinds whose headers draw issued numbers on the series of `SeriesFacturacion`.
QStringList tipos_numeracion_emitida();

}  // namespace tarnex
