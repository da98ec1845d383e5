#pragma once

// Registering a supplier's pending purchase delivery notes as one purchase invoice, without
// widgets: the notes on offer with their totals (computed once per note), the sums of a choice,
// and the write of the invoice (header, one "ALBARAN" reference line per note, the notes' marks,
// one payment per instalment) in one transaction.

#include "documents/servicio/ServicioDocumentos.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/TotalesNombrados.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tarnex {

// A pending note as the two lists show it: number (seven digits), date, a hidden column, the
// supplier's note number, the total in the note's currency.
using FilaAlbaranCompra = std::array<QString, 5>;

// The supplier's notes with `Facturado` not set, in number order.
std::vector<FilaAlbaranCompra> albaranes_pendientes_proveedor(qint32 proveedor);

// The figures of the invoice `d` (a register's header and its reference lines) as it will be
// stored, in the main currency, for the labels under the selected list ("Suma Neto:" ...
// "TOTAL:"): the engine's breakdown of that invoice, which works its taxes out on its notes'
// summed bases (their own totals added up may be a cent away) and carries their expenses and
// carriage as stored. Nothing for an invoice without notes; a note that cannot be totalled
// throws.
std::optional<FigurasLista> sumas_factura(const Documento& d);
// "Suma:" of the available list: the sum of its "Importe" texts.
QString suma_disponibles(const std::vector<FilaAlbaranCompra>& filas);

// The payments of invoice `d` planned from its payment method, date and supplier and its total
// `total` (sumas_factura's), less what was left on account of its notes, which is one payment
// «Pagado»; none without a date or a total, nor without a method when nothing was paid.
std::vector<Vencimiento> plan_pagos_registro(const Documento& d, double total);

// The purchase invoice of a register: a new "Facturas de Compra" of number `numero`, with one
// "ALBARAN" reference line per note in `albaranes`, in their order.
Documento factura_de_albaranes(qint32 numero, const std::vector<qint32>& albaranes);

struct ResultadoRegistro {
    enum Tipo { Hecho, NumeroExiste, AlbaranFacturado } tipo = Hecho;
    QString mensaje;  // what the user is told for a refusal
    // With NumeroExiste: the document service's refusal, the next free number offered.
    ResultadoDocumento rechazo;
};

// One transaction: refuses a taken number or a note invoiced meanwhile (nothing written);
// otherwise the header with the notes' expenses and carriage, the reference lines of `d`, the
// notes' `Facturado` and `Documento`, and the payments planned again as plan_pagos_registro plans
// them from the notes as they stand in the transaction, numbered after the highest stored. An error rolls back and reaches the caller.
ResultadoRegistro registra_albaranes(const Documento& d);

// Tests: runs inside the transaction after the notes were marked.
void fija_fallo_prueba_registro(std::function<void()> f);

}  // namespace tarnex
