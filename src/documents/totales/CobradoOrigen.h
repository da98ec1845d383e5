#pragma once

// What the documents a new document is made from (delivery notes, orders, purchase notes) were
// already paid. Every path that makes an invoice or a purchase invoice from them takes it from
// here and plans its dues with it (plan_con_cobrado): money paid at the counter or left on
// account reaches the new document as a «Pagado» due, and only the rest is left for the bank.

#include "core/base/Importe.h"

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

}  // namespace tarnex
