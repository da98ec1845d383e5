#pragma once

// The dues of a document made from others that were already paid part of it (CobradoOrigen.h):
// one plan for every path that makes an invoice or a purchase invoice from notes or orders.

#include "core/base/Importe.h"
#include "documents/totales/CobradoOrigen.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarnex {

// The dues of a document of total `total` whose sources were paid `cobrado`: the payment
// method's instalments over what is left (none once it was paid whole), the last balancing,
// then one «Pagado» due for what was paid, falling due as the last instalment's days say and
// with no bank. Numbered after the highest of `tabla` (empty: left unnumbered). `moneda` as for
// `plan_recibos`.
std::vector<FilaRecibo> plan_con_cobrado(const QString& forma_pago, const QDate& fecha, TerceroRecibos tercero,
                                         qint32 codigo, const Importe& total, const Importe& cobrado,
                                         const QString& tabla, qint16 moneda);

// What a document was paid on account as it was typed (`entrega`, its header's «Entrega a
// Cuenta»), rounded to its currency `moneda` (0 the main one), never past its total nor of the
// other sign: the «Pagado» due its plan ends with, on every path that plans it, the window's
// preview included.
Importe entrega_a_cuenta(double entrega, const Importe& total, qint16 moneda);

}  // namespace tarnex
