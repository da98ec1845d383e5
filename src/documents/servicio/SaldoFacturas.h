#pragma once

// What becomes of an invoice's dues when nothing more is owed of it: credited whole by a
// rectifying invoice (settled against the credit's own dues) or cancelled at its agency (it should
// never have existed: its pending dues go). Money paid stays paid, and is named as owed back; a
// receipt a bank file carried stays as the bank holds it and is named. Through the dues' writer,
// in the caller's transaction (the conversion's, the save's, the delete's or the cancellation's),
// so that what another workstation's bank file took meanwhile is seen.

#include "core/base/Importe.h"
#include "documents/servicio/RecibosEnBanco.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;
struct ClaseDocumento;

struct SaldoFactura {
    // The invoice's pending receipts a bank file carried: the bank collects them all the same.
    std::vector<ReciboEnBanco> en_banco;
    // What was paid of the invoice: owed back to the client (or by the supplier).
    Importe pagado;
    // Pending dues settled (a credit) or taken away (a cancellation).
    Importe saldado;
    int formato = 0;  // the display format of the invoice's currency
    bool compra = false;
};

// What the settlement of the rectifying invoice `abono` (of `rectificativa`'s dues table) changed,
// as it was: the invoice's dues pending again, its own dues as they were made (a split part back
// in the due it was taken from). For a credit deleted or cancelled, or saved again before it is
// settled again.
void deshace_saldo_abono(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono);

// The stored rectifying invoice `abono` (typed by hand) as it now stands: the invoice it credits
// whole settled as the conversion settles it, unless it settled something already. Nothing when
// it credits no invoice whole.
std::optional<SaldoFactura> salda_rectificativa(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono);

// The issued invoice `numero` cancelled: its pending dues not in a bank file go (nothing was owed
// of it); paid ones stay, owed back; a rectifying invoice's settlement is given back first.
SaldoFactura anula_vencimientos_factura(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);

// What still counts of a stored invoice of either side (not a credit), read in the caller's
// transaction: nothing once it is cancelled; else its total less what its live credits (those
// naming it in `facOriginal`, not cancelled) give back, in its own currency and in euros at the
// cent. The writers' own reading, until the documents' one routine of what counts takes it.
struct CuentaFactura {
    bool existe = false;
    int anulada = 0;          // the reason it is cancelled for (0: it counts)
    int moneda = 0;           // its currency (1 or 2)
    Importe total;            // its total in its currency, with its sign
    Importe abonado;          // what its live credits give back, in its currency, away from zero
    Importe total_euros;      // both in euros at the cent, away from zero (only when a credit is in
                              // the other currency)
    Importe abonado_euros;
    Importe comision;         // its agent's commission, and what its credits take back of it
    Importe comision_abonada;
    std::vector<qint32> abonos;  // its live credits, in number order
    // What still counts of it, with its total's sign (0 when cancelled or credited whole).
    Importe queda() const;
    Importe queda_comision() const;
    bool otra_moneda = false;    // a credit of it is in the other currency: judged in euros
    bool abonada_entera() const {
        return otra_moneda ? !total_euros.es_cero() && abonado_euros == total_euros
                           : !total.es_cero() && abonado == total.abs();
    }
    bool excede() const { return otra_moneda ? abonado_euros > total_euros : abonado > total.abs(); }
};
CuentaFactura cuenta_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero);

// Why the stored credit `abono` (of `rectificativa`) cannot stand, read with the file held after
// it was written: the invoice it names is cancelled (nothing of it is left to credit), or its
// credits together would give back more than its total (a second whole credit). Empty when it
// may; `pie` ends the refusal with what was not done.
QString motivo_abono_no_admitido(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono, const QString& pie);

// The invoice `numero` of `factura` as its credits now leave it: every settlement its credits
// made is given back (a due changed since stays the user's), then, when its live credits together
// give back its whole total, its dues are settled against theirs: the invoice's dues not yet paid, and not in a bank file,
// «Pagado», and as much of the credits' own dues with them; each change recorded in
// [Vencimientos Saldados].
// Gives what was settled when it was.
std::optional<SaldoFactura> reajusta_saldo_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero);

// The pending dues of the stored credit `abono` brought to its total once it was written again
// with another one (its last pending dues take the difference): a credit edited to a part gives
// back that part.
void ajusta_vencimientos_abono(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono);

// What every credit of the invoice `numero` settled, given back (before a credit of it is written
// again or goes).
void deshace_saldos_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero);

// The invoice kind a rectifying kind credits, and the invoice a stored credit names (its
// `facOriginal`, when that invoice is stored).
const ClaseDocumento* clase_abonada(const ClaseDocumento& rectificativa);
std::optional<qint32> factura_de_abono(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 abono);

// A TicketBAI cancellation the agency refused: the dues the cancellation took away come back as
// they were (and a credit's settlement of its invoice with them); the number put back. Once the
// agency took it, what was kept of them is forgotten.
int repone_vencimientos_anulados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
void olvida_vencimientos_anulados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);

// What the user is told of a credit's or a cancellation's dues: the receipts the bank will still
// collect and what is owed back. Empty when there is nothing to say.
QString texto_saldo_factura(const SaldoFactura& s);

}  // namespace tarnex
