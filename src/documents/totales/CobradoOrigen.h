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
// main one), at the decimals a document's total and dues have in it (`formato_vencimiento`: a
// peseta total with cents keeps them). A source that is not stored was paid nothing.
std::vector<Importe> cobrado_de_origenes(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros,
                                         qint16 moneda);
// The same, each source with what it still owes (its total less what it was paid, converted on
// its own): a source paid whole owes nothing. One paid nothing is not totalled (`con_cobro` false,
// what it owes not read).
struct CobroOrigen {
    Importe cobrado, debe;
    bool con_cobro = false;
};
std::vector<CobroOrigen> cobros_de_origenes(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros,
                                            qint16 moneda);
// What a document made wholly of the sources `numeros` (every line theirs, its charges theirs)
// was paid of its own `total`, in its currency `moneda`: all of it but what the sources still
// owe. The document's total is worked out again from theirs (the rates' bases added up, taxed
// once, converted when the currencies differ) and may be a cent away from the sum of their
// totals: sources paid whole leave it paid whole, and one paid in part leaves owed exactly what
// it still owes. Nothing when none of them was paid anything; what they were paid when one of
// them was paid nothing; never past `total`, nor of the other sign.
Importe cobrado_de_documento(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros, qint16 moneda,
                             const Importe& total);
// Their sum.
Importe suma_cobrado(const std::vector<Importe>& v);

}  // namespace tarnex
