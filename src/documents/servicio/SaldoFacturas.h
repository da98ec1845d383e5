#pragma once

// What becomes of an invoice's dues when nothing more is owed of it: credited whole by a
// rectifying invoice (settled against the credit's own dues) or cancelled at its agency (it should
// never have existed: its pending dues go). Money paid stays paid, and is named as owed back; a
// receipt a bank file carried stays as the bank holds it and is named. Through the dues' writer,
// in the caller's transaction (the conversion's, the save's, the delete's or the cancellation's),
// so that what another workstation's bank file took meanwhile is seen.

#include "core/base/ErrorTarnex.h"
#include "core/base/Importe.h"
#include "documents/servicio/RecibosEnBanco.h"
#include "documents/totales/FacturasVigentes.h"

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
    // Of a cancelled sales invoice, its agent's payments: those pending taken away, those paid.
    Importe comision_quitada, comision_pagada;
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
// transaction: nothing once it is cancelled; else what its live credits (those naming it in
// `facOriginal`, not cancelled and, in a company that issues into series, issued: a draft credit
// settles nothing and takes nothing off what is left, until its issue settles it) leave of it by
// the credits' arithmetic of the documents' one routine (FacturasVigentes: a raise adds, a
// substitution states its new amounts, halves of its goods that rounding leaves a cent off credit
// it whole). `con_abono`, a credit of it, is taken among them whatever it is (the one being
// judged); `con_borradores` takes its draft credits too, for what asks whether a credit is being
// made of it at all (a second whole credit, a cancellation).
struct CuentaFactura {
    bool existe = false;
    int anulada = 0;             // the reason it is cancelled for (0: it counts)
    int moneda = 0;              // its currency (1 or 2)
    CifrasVigentes cifras;       // its figures and its live credits'
    std::vector<qint32> abonos;  // its live credits, in their order
    // Its own total, with its sign, and what its credits take off it (a raise's adds: negative),
    // in its currency.
    Importe total() const { return cifras.total_propio(); }
    Importe abonado() const { return cifras.abonado(); }
    // What still counts of it, with its total's sign, at its dues' decimals (0 when cancelled or
    // credited whole).
    Importe queda() const;
    Importe queda_comision() const;
    bool abonada_entera() const { return anulada == 0 && cifras.abonada_entera(); }
    bool excede() const { return anulada == 0 && cifras.excede(); }
};
CuentaFactura cuenta_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                             std::optional<qint32> con_abono = std::nullopt, bool con_borradores = false);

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

// A write by hand of the invoice `numero`'s own dues (a receipt cut, added or deleted), read with
// the file held after it: a cut of them below its total is the settlement of its live credits
// (as much of the dues they give back «Pagado», and a due «Pagado» of the invoice for it beside
// the cut one, recorded as a whole credit's settlement is), and it follows every later write. A
// cut past what those dues still give back (refunded already, or more than they credit) would
// give the same money back twice: refused (CobrosBajoAbonos), as is deleting its last due
// (`tenia_dues`: it had some before the write).
class CobrosBajoAbonos : public Rechazo {
public:
    using Rechazo::Rechazo;
};
void salda_corte_factura(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero, bool tenia_dues);
// While one lives on a thread, its writes of dues are a document's own (its save, its settlement):
// no cut of them is taken for a credit's settlement.
class DuesDelDocumento {
public:
    DuesDelDocumento();
    ~DuesDelDocumento();
    DuesDelDocumento(const DuesDelDocumento&) = delete;
    DuesDelDocumento& operator=(const DuesDelDocumento&) = delete;
    static bool activo();
};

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

// The credits of invoice `numero` whose goods moved, in their order, each with whether it
// substitutes: not cancelled (a draft's goods moved all the same), with `con` among them whatever
// its mark. For the stock writer, which moves what a change of them changes.
std::vector<AbonoDeFactura> correcciones_de_stock(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                                                  std::optional<qint32> con = std::nullopt);

// A TicketBAI cancellation the agency refused: the dues the cancellation took away come back as
// they were (and a credit's settlement of its invoice with them); the number put back. Once the
// agency took it, what was kept of them is forgotten.
int repone_vencimientos_anulados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);
void olvida_vencimientos_anulados(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);

// What the firm is told when it asks to rectify the stored rectifying invoice `numero`: a credit
// is not rectified in turn; a wrong one is cancelled (issued) or corrected or deleted (not yet),
// and an invoice still wrong is rectified from itself, by a rectifying invoice that takes this
// one's credit into account.
QString texto_rectificar_rectificativa(BaseDatos& bd, const ClaseDocumento& rectificativa, qint32 numero);

// What the user is told of a credit's or a cancellation's dues: the receipts the bank will still
// collect and what is owed back. Empty when there is nothing to say.
QString texto_saldo_factura(const SaldoFactura& s);

}  // namespace tarnex
