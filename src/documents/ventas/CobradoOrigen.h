#pragma once

// What the documents a new document is made from (delivery notes, orders, purchase notes) were
// already paid, and the dues of the new document with it. Every path that makes an invoice or a
// purchase invoice from them plans here: money paid at the counter or left on account reaches
// the new document as a «Pagado» due, and only the rest is left for the bank to ask for.

#include "core/base/Importe.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarnex {

class BaseDatos;

// What one source was paid: its whole total when it is marked paid, else what was left on
// account; never past its total, nor of the other sign.
Importe cobrado_de_origen(bool pagado, const Importe& entrega, const Importe& total);

// What each of the sources `numeros` of kind `tipo` (the stem of its tables) was paid, as stored,
// read in the caller's transaction: its `Pagado` (where the kind keeps it) and its
// `EntregaCuenta`, against its total by the totals engine; in currency `moneda` (1 or 2, 0 the
// main one), rounded to its decimals. A source that is not stored was paid nothing.
std::vector<Importe> cobrado_de_origenes(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros,
                                         qint16 moneda);
// Their sum.
Importe suma_cobrado(const std::vector<Importe>& v);

// The dues of a document of total `total` whose sources were paid `cobrado`: the payment
// method's instalments over what is left (none once it was paid whole), the last balancing,
// then one «Pagado» due for what was paid, falling due as the last instalment's days say and
// with no bank. Numbered after the highest of `tabla` (empty: left unnumbered). `moneda` as for
// `plan_recibos`.
std::vector<FilaRecibo> plan_con_cobrado(const QString& forma_pago, const QDate& fecha, TerceroRecibos tercero,
                                         qint32 codigo, const Importe& total, const Importe& cobrado,
                                         const QString& tabla, qint16 moneda);

// An amount of currency `de` in currency `a` (1 or 2 as `Moneda` stores them; 0 the main one),
// unrounded.
Importe en_moneda_de(const Importe& v, qint16 de, qint16 a);

}  // namespace tarnex
