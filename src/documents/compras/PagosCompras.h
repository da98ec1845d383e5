#pragma once

// The payments of a purchase document: the plan from its payment method and the supplier's pay
// days and bank, writing the plan when the document is first saved, reading, deleting or keeping
// them when it goes. Purchase invoices and rectifying invoices share [Pagos a Proveedores] and are
// kept apart by its `Rectificativa`; every step here takes the flag of the caller's kind, so one
// kind never reads or touches the other's payments. None opens a transaction of its own.

#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarnex {

class BaseDatos;

// One planned or stored payment as the payments list shows it (number, due date, amount, state,
// bank, bank address, entity, branch, DC, account, IBAN).
using FilaPago = FilaRecibo;

// The plan of a purchase document: one row per instalment of the payment method (at most 12),
// due dates moved to the supplier's pay days, the supplier's bank, the last instalment taking
// what rounding and the percentages leave over. Numbers follow the highest of `tabla_pagos`.
std::vector<FilaPago> plan_pagos_compra(const QString& forma_pago, const QString& fecha,
                                        const QString& proveedor, const QString& total,
                                        const QString& tabla_pagos);

// "Pago su " + "Factura" or "Nota" + " nº " + the supplier's own number.
QString descripcion_pago_compra(const QString& palabra, const QString& su_numero);

// What the payment rows of a document carry besides the plan.
struct DatosPagosCompra {
    qint32 numero = 0;        // the document (`Factura`)
    qint32 proveedor = 0;
    QDate fecha;              // the document date (`Fecha Libramiento`)
    QString descripcion;      // `descripcion_pago_compra`
    qint32 forma_pago = 0;
    bool rectificativa = false;
};

// Writes one row per planned payment into `tabla_pagos`, numbered after the table's highest
// number at the time of writing, `Orden` 1, 2, ..., with the company's payments box and town and
// the main currency.
void escribe_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, const DatosPagosCompra& d,
                          const std::vector<FilaPago>& plan);

// The stored payments of a document, by number.
std::vector<FilaPago> pagos_compra_guardados(BaseDatos& bd, const QString& tabla_pagos,
                                             qint32 numero, bool rectificativa);
// Deletes them, paid ones included.
void borra_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero,
                        bool rectificativa);
// Keeps them without a document (`Factura` 0), so that a later document of that number does not
// inherit them.
void suelta_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero,
                         bool rectificativa);

}  // namespace tarnex
