#pragma once

// The payments of a purchase document: the plan from its payment method and the supplier's pay
// days and bank, writing the plan when the document is first saved, reading, deleting or keeping
// them when it goes. Purchase invoices and rectifying invoices share [Pagos a Proveedores] and are
// kept apart by its `Rectificativa`; every step here takes the flag of the caller's kind, so one
// kind never reads or touches the other's payments. None opens a transaction of its own.

#include "documents/modelo/Documento.h"
#include "documents/ventas/FacturasVentas.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tarnex {

class BaseDatos;

// A payment as the payments lists show it, its amount rounded to the decimals of the formatter's
// kind `moneda` (shown with `textos_recibo` and that kind); and a row back as the payment.
using FilaPago = FilaRecibo;
FilaPago fila_pago(const Vencimiento& v, int moneda);
Vencimiento pago_de_fila(const FilaPago& f);
std::vector<FilaPago> filas_pagos(const std::vector<Vencimiento>& pagos, int moneda);

// The plan of a purchase document: one instalment per instalment of the payment method (at most
// 12), due dates moved to the supplier's pay days, the supplier's bank, the last instalment taking
// what rounding and the percentages leave over. Numbers follow the highest of `tabla_pagos`.
// `total` is the document's total as it is shown, split in the document's currency `moneda` (0 the
// main one).
// What was paid on account as the document was typed (`entrega`, its «Entrega a Cuenta») comes
// off as one payment «Pagado» after the instalments, which share only the rest.
std::vector<Vencimiento> plan_pagos_compra(qint32 forma_pago, const QDate& fecha, qint32 proveedor,
                                           const Importe& total, const QString& tabla_pagos, qint16 moneda = 0,
                                           double entrega = 0);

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
    qint16 moneda = 0;        // the document's currency (`Moneda`: 1 or 2), in which the plan is; 0 the main one
};

// Writes one row per planned payment into `tabla_pagos`, numbered after the table's highest
// number at the time of writing, `Orden` 1, 2, ..., with the company's payments box and town and
// the document's currency.
void escribe_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, const DatosPagosCompra& d,
                          const std::vector<Vencimiento>& plan);

// The stored payments of a document, by number.
std::vector<Vencimiento> pagos_compra_guardados(BaseDatos& bd, const QString& tabla_pagos,
                                                qint32 numero, bool rectificativa);
// Told after a new document was stored: when no payment came of it (no payment method, or one
// without instalments), why, and where to make one. Nothing when it has payments, or when they
// cannot be read (the document is stored; its payments are looked at in their own window).
void avisa_compra_sin_pagos(BaseDatos& bd, const QString& tabla_pagos, const Documento& d, bool rectificativa,
                            const QString& titulo);
// Deletes them, paid ones included.
void borra_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero,
                        bool rectificativa);
// Keeps them without a document (`Factura` 0), so that a later document of that number does not
// inherit them.
void suelta_pagos_compra(BaseDatos& bd, const QString& tabla_pagos, qint32 numero,
                         bool rectificativa);

}  // namespace tarnex
