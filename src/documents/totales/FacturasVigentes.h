#pragma once

// Which documents count, and for how much: the one answer every reader of invoices' amounts takes
// (books, registers, listings, calculated fields, balances, commissions, statistics, e-invoices,
// form 347, the accounting link and the bank files). A document counts while it is not cancelled
// (`Anulada`: it should never have existed, and its agency was told so) and, in a company that
// issues into series (one of its sales invoices or rectifying invoices holds an issued series),
// once it is issued: a draft is no invoice yet. A rectifying invoice counts while the invoice it
// credits counts (a credit of what never existed credits nothing).
// An invoice counts for its own breakdown less what the rectifying invoices that count against it
// give back, in its own currency and in euros. A rectifying invoice is stored with the amounts it
// rectifies: on its own it counts with the sign reversed.
//
// Readers that list documents each on its own row (the VAT book, form 347, the accounting link)
// take the condition and each document's own figures with its sign, a substitution as what it
// changes (sustituida_por); readers of what is still sold or owed of an invoice (balances, pending
// lists, commissions, Facturae) take its net figures.
// The SQL texts bind nothing and name only the schema's tables, and every look-up goes through the
// primary index of a header or the rectifying invoices' index of the invoice they credit.

#include "core/base/Importe.h"
#include "documents/totales/CalculoTotales.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace tarnex {

class AmbitoEmpresa;
class BaseDatos;
struct ClaseDocumento;

// A header row of `tabla` (a document kind's header: "Cabecera Facturas de Venta") that counts, as
// a condition to join a WHERE with: " AND ..." (empty when every row of that table counts).
// `alias` is the row's alias in the query ("C"), empty for the bare table; `esquema` the schema of
// another company's attached file ("emp1."), empty for the file itself.
QString condicion_vigente(BaseDatos& bd, const QString& tabla, const QString& alias = {}, const QString& esquema = {});
// The same for a table of a company scope (another company's file attached, or the open one).
QString condicion_vigente(const AmbitoEmpresa& ambito, const QString& tabla, const QString& alias);
// The same for the row of a dues table (`tabla_vencimientos`: "Recibos de Clientes", "Pagos a
// Proveedores"...) whose document must count: a due of a cancelled invoice, or of a credit that
// no longer counts, is no due. A due that names no document counts.
QString condicion_vencimiento_vigente(BaseDatos& bd, const QString& tabla_vencimientos, const QString& alias = {},
                                      const QString& esquema = {});

// Of the conditions above, only that a row of `tabla` is issued where it must be: in a company that
// issues into series, a document not yet issued (a draft) counts nowhere; empty when every stored
// row counts so (a kind not issued, a company that never issued). For the writers of a credit's
// settlement, which judge a cancelled mark and the credited invoice themselves.
QString condicion_emitida(BaseDatos& bd, const QString& tabla, const QString& alias = {}, const QString& esquema = {});

// The same for what a document moved beside its amounts (its goods in or out, the order it served):
// a cancelled document gave them back, while a draft's goods left all the same. For the readers
// of quantities moved: stock, lots, what an order was served or received.
QString condicion_movimiento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias = {},
                                     const QString& esquema = {});

// The schema a company scope's tables are written with ("emp1."), empty for the open company.
QString esquema_ambito(const AmbitoEmpresa& ambito);

// Of the dues `numeros` of `tabla_vencimientos`, those still owed of a document that does not count:
// what a bank file leaves out and names (a due a bank holds already included).
std::set<qint32> vencimientos_no_vigentes(BaseDatos& bd, const QString& tabla_vencimientos,
                                          const std::vector<qint32>& numeros);

// Whether the stored document `numero` of `clase` counts (false when it is not stored).
bool documento_vigente(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero);

// The kind of rectifying invoice that credits `factura`'s invoices, or nullptr.
const ClaseDocumento* clase_rectificativa_de(const ClaseDocumento& factura);
// The kind of invoice that `rectificativa` credits, or nullptr.
const ClaseDocumento* clase_abonada_de(const ClaseDocumento& rectificativa);

// The rectifying invoices that count against the invoice `numero` of `factura`, in their order
// (by date, then number). In a listing's run (MemoriaCalculos) every invoice's are read together
// by one statement.
std::vector<qint32> abonos_vigentes(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                                    const QString& esquema = {});

// A rectifying invoice and how it corrects its invoice: by differences (a credit gives back its
// own amounts; a raise, stored with them negative, adds them), or by substitution, stating the
// invoice's new amounts (the invoice's own less its own, as its record declares them) in place of
// what the corrections before it left.
struct AbonoDeFactura {
    qint32 numero = 0;
    bool sustitucion = false;
};
// The same as abonos_vigentes, with how each corrects.
std::vector<AbonoDeFactura> correcciones_vigentes(BaseDatos& bd, const ClaseDocumento& factura, qint32 numero,
                                                  const QString& esquema = {});

// The credits' arithmetic, the one every writer and reader of what an invoice comes to takes: a
// figure of the invoice (`propio`, with its sign) as its corrections leave it, each given in the
// invoice's currency in their order.
struct CorreccionImporte {
    Importe importe;  // the correction's own figure, as stored (a credit's positive)
    bool sustitucion = false;
};
Importe importe_corregido(const Importe& propio, const std::vector<CorreccionImporte>& correcciones);

// A rectifying invoice that counts against an invoice, with its breakdown in its own currency.
struct AbonoVigente {
    qint32 numero = 0;
    bool sustitucion = false;
    TotalesDocumento totales;
};

// What a document counts for.
struct CifrasVigentes {
    bool cuenta = false;
    // -1 for a rectifying invoice, which counts against what it rectifies.
    int signo = 1;
    // Its own breakdown as the totals engine gives it, in its own currency (MonedaDocumento).
    TotalesDocumento propio;
    // The rectifying invoices that count against it (an invoice's only), in their order.
    std::vector<AbonoVigente> abonos;
    // A credit is in the other currency: whether it is credited whole is judged in euros.
    bool otra_moneda = false;
    // How far its credits may leave its total from nothing and still credit it whole: what
    // rounding leaves when they give back exactly its lines (two halves of its goods), in its own
    // currency, or in euros when a credit is in the other one; nothing otherwise.
    Importe holgura;

    // A figure of the breakdown (`campo` of a breakdown) as the document counts it: with its sign,
    // as its credits leave it (importe_corregido), in its own currency (`euros` false) or in euros
    // by the breakdown's one conversion. Zero when it does not count.
    Importe cifra(const std::function<Importe(const TotalesDocumento&)>& campo, bool euros = false) const;
    // The same figure of the document alone, with its sign (nothing taken off for credits).
    Importe cifra_propia(const std::function<Importe(const TotalesDocumento&)>& campo, bool euros = false) const;
    // The total as the paper shows it, net of the credits.
    Importe total(bool euros = false) const;
    Importe total_propio(bool euros = false) const;
    // What its credits take off its total (a raise's adds: negative), in its currency or in euros.
    Importe abonado(bool euros = false) const { return total_propio(euros) - total(euros); }
    // What the correction `abono` takes off its total (a raise's adds: negative), in its currency:
    // a credit's own total by differences, what a substitution changes of what came before it.
    Importe efecto(qint32 abono) const;
    // The same of any figure: `figura` gives each document's from its own breakdown, in one
    // currency for all of them (a named total in the main currency, a figure of the breakdown in
    // euros). Nothing when `abono` is none of its corrections.
    Importe efecto(qint32 abono, const std::function<Importe(const TotalesDocumento&)>& figura) const;
    // Its commission, net of the credits' commission.
    Importe comision(bool euros = false) const;
    // Credited whole: credits count against it and nothing is left of its total (within the
    // rounding of its goods given back in parts).
    bool abonada_entera() const;
    // Its credits give back more than it comes to (past that rounding).
    bool excede() const;
    // Nothing is sold or owed of it: cancelled, or credited whole.
    bool sin_importe() const { return !cuenta || abonada_entera(); }
};

// The figures of the stored document `numero` of `clase` in the open company, or of a company
// scope. A document that is not stored does not count; one whose totals cannot be computed
// throws ErrorTarnex as the engine does.
CifrasVigentes cifras_vigentes(const ClaseDocumento& clase, qint32 numero);
CifrasVigentes cifras_vigentes(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero);
// The figures of the stored invoice `numero` (counting when `cuenta`) against the corrections
// given, in that order: a writer's own choice of which credits stand.
CifrasVigentes cifras_con_abonos(const AmbitoEmpresa& ambito, const ClaseDocumento& factura, qint32 numero, bool cuenta,
                                 const std::vector<AbonoDeFactura>& abonos);

// The invoice that the stored rectifying invoice `numero` of `rectificativa` corrects by
// substitution, with its corrections, while both count. A book that lists each document on its own
// row (the VAT book, form 347, the book of issued invoices) states such a correction as what it
// changes of what stood before it (CifrasVigentes::efecto), so that an invoice and its corrections
// add up there to what it comes to after the last of them, however many replaced it; a correction
// by differences states its own figures, which are what it changes. Nothing for one by
// differences, or one that does not count.
std::optional<CifrasVigentes> sustituida_por(const AmbitoEmpresa& ambito, const ClaseDocumento& rectificativa,
                                             qint32 numero);

// One named total of the stored document ("Total", "Base Imponible"...) in the main currency, as
// importe_documento gives it, as the document counts: 0 when it does not count; with `neto`, an
// invoice's less the same total of each rectifying invoice that counts against it (a rectifying
// invoice keeps its own figure). Nothing when the main currency is neither 1 nor 2.
std::optional<Importe> importe_vigente(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero,
                                       const QString& nombre, bool neto);
// The agent commission of the document in the main currency as it counts, net of its credits'.
std::optional<Importe> comision_vigente(const AmbitoEmpresa& ambito, const ClaseDocumento& clase, qint32 numero);

// The figures' services of the areas below documents (core/data/DocumentosVigentes), installed
// by the documents area's registration.
void instala_servicios_vigentes();

// The Spanish refusal of a file or paper made of a document that does not count ("La factura 7 está
// anulada: ..."), or empty when it counts. `que` names what was asked ("la factura electrónica").
QString motivo_no_vigente(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero, const QString& que);

}  // namespace tarnex
