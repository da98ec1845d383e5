#pragma once

// Registering a supplier's pending purchase delivery notes as one purchase invoice, without
// widgets: the notes on offer with their totals (computed once per note), the sums of a choice,
// and the write of the invoice (header, one "ALBARAN" reference line per note, the notes' marks,
// one payment per instalment) in one transaction.

#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace tarnex {

// A pending note as the two lists show it: number (seven digits), date, a hidden column, the
// supplier's note number, the total in the note's currency.
using FilaAlbaranCompra = std::array<QString, 5>;

// The supplier's notes with `Facturado` not set, in number order.
std::vector<FilaAlbaranCompra> albaranes_pendientes_proveedor(qint32 proveedor);

// The totals of the notes, each computed once and kept until `olvida`.
class TotalesAlbaranes {
public:
    const TotalesDocumento& de(qint32 albaran);
    void olvida() { cache_.clear(); }

private:
    QHash<qint32, TotalesDocumento> cache_;
};

// Labels 2 to 8 under the selected list ("Suma Neto:" ... "TOTAL:"), index 0 unused; all empty
// for no notes.
std::array<QString, 9> sumas_albaranes(const std::vector<qint32>& albaranes, TotalesAlbaranes& totales);
// "Suma:" of the available list: the sum of its "Importe" texts.
QString suma_disponibles(const std::vector<FilaAlbaranCompra>& filas);

// One instalment as the payments list shows it: number, due date, amount, state, bank, bank
// address, entity, branch, DC, account, IBAN.
using FilaPagoCompra = std::array<QString, 11>;

// The payments of the invoice planned from its payment method, date, supplier and total.
std::vector<FilaPagoCompra> plan_pagos_registro(const QString& forma_pago, const QString& fecha,
                                                const QString& proveedor, const QString& total);

struct RegistroFactura {
    QString serie, contador;  // the invoice number's texts
    QString fecha;            // "dd-mm-yyyy"
    QString proveedor, su_factura, observaciones, forma_pago, transportista;
    bool portes_debidos = true;
    std::vector<QString> albaranes;  // selected notes, "Num." texts in list order
    std::vector<FilaPagoCompra> pagos;
};

struct ResultadoRegistro {
    enum Tipo { Hecho, NumeroExiste, AlbaranFacturado } tipo = Hecho;
    QString mensaje;  // what the user is told for a refusal
    // With NumeroExiste: the document service's refusal, the next free number offered.
    ResultadoDocumento rechazo;
};

// The invoice number (series + counter) as a whole number.
qint32 numero_registro(const RegistroFactura& r);

// One transaction: refuses a taken number or a note invoiced meanwhile (nothing written);
// otherwise the header, the reference lines, the notes' `Facturado` and `Documento`, and the
// payments numbered after the highest stored. An error rolls back and reaches the caller.
ResultadoRegistro registra_albaranes(const RegistroFactura& r);

// Tests: runs inside the transaction after the notes were marked.
void fija_fallo_prueba_registro(std::function<void()> f);

}  // namespace tarnex
