#pragma once

// What a document's dues (a sales invoice's or rectifying invoice's receipts, a note's collections,
// a purchase document's payments, the agent's payments of a sales invoice) add up to against its
// total, as they are stored: what none of them covers yet, and how far they go past the total. The
// collection or payment of the pending amount reads it to decide what it takes, and the dues writer
// to refuse a write that takes a document's dues past its total.

#include "core/base/ErrorTarnex.h"
#include "core/base/Importe.h"

#include <QString>
#include <optional>
#include <vector>

namespace tarnex {

class BaseDatos;
struct ClaseDocumento;

struct CobroGuardado {
    qint32 numero = 0;
    Importe importe;  // in the document's sign: a rectifying invoice stores its dues negated
    QString estado;
};

struct CobrosDocumento {
    const ClaseDocumento* clase = nullptr;
    qint32 numero = 0;
    QString tabla;                      // the dues table read (the kind's, or the agents' payments)
    bool negados = false;               // its dues are stored with the sign reversed (a sales rectifying invoice's)
    QString visto;                      // the document as the user sees it (documento_visto)
    bool emitido = false;               // issued: `visto` is its issued series and number, as printed
    Importe total;                      // the document's "Total", in its own currency (an agent's: the commission, when it has one)
    bool comision = false;              // `total` is the invoice's agent commission
    int moneda = 0;                     // that currency's format kind (1 or 2); 0 the main one
    Importe suma;                       // its dues added up, in the total's sign
    std::vector<CobroGuardado> cobros;  // in their order
    int anulada = 0;                    // cancelled for that reason: nothing of it is owed
    bool abonada = false;               // credits of it give some of it back
    Importe cuenta;                     // what still counts of `total`: less its credits, 0 once cancelled
    // What no due covers yet.
    Importe pendiente() const { return cuenta - suma; }
    // How far the dues go past the total, away from zero; 0 when they do not.
    Importe exceso() const;
    // The dues cover less than the total: a new due may take the rest.
    bool falta() const;
};

// The kind whose dues the rows of `tabla` are (the receipts and the supplier payments tables are
// shared with rectifying invoices, told apart by the row's `Rectificativa` mark; the agents'
// payments name a sales invoice); nullptr for a table whose rows name no document with a total
// (the employees' payments name a work report).
const ClaseDocumento* clase_de_cobros(const QString& tabla, bool rectificativa);

// Document `numero` of that kind as stored in `bd` (the open company), with its dues in `tabla`
// (empty: the kind's own dues table); nothing when no such document is stored. A total that cannot
// be computed throws.
std::optional<CobrosDocumento> cobros_documento(BaseDatos& bd, const ClaseDocumento& clase, qint32 numero,
                                                const QString& tabla = {});

// What «Cobrar el Importe Pendiente» (or «Pagar el Importe Pendiente») takes once the dues cover
// the total: the due chosen when it is «Pendiente», else the first «Pendiente» one (taken itself:
// another due for the same money would leave it to go to the bank or be paid twice); 0 when none is.
qint32 cobro_a_cobrar(const CobrosDocumento& c, qint32 elegido);
// Why nothing of a cancelled document is collected (or paid): it is cancelled, and for what.
QString texto_anulado(const CobrosDocumento& c);
// Why there is nothing to collect (or pay): the figures, and that no due is «Pendiente».
QString texto_nada_pendiente(const CobrosDocumento& c);

// The dues are payments (a purchase document's, an agent's), not a client's receipts.
bool son_pagos(const CobrosDocumento& c);

// Its dues, one a line: "- Recibo 3 (25,00): «Pagado»" ("Cobro" for a note's, "Pago" for payments).
QString lista_cobros(const CobrosDocumento& c);
// An amount as the invoice window's receipts show it, in the decimals of its dues in currency
// `moneda` (1 or 2; 0 the main one).
QString texto_cobro(const Importe& importe, int moneda = 0);

// A write of a due refused because the document's dues would go past its total: the text names
// the document, the figures and its dues.
class CobrosSobreTotal : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// Throws CobrosSobreTotal when `despues` (the document's dues once a write is made) goes further
// past the total than `antes` did.
void exige_cobros_en_total(const CobrosDocumento& antes, const CobrosDocumento& despues);

}  // namespace tarnex
