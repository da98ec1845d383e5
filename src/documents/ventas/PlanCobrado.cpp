/*
 * Builds the receipts of a document that is already partly collected: the payment form's plan
 * spreads what is left, and the collected amount follows as one last row marked as paid.
 */
#include "documents/ventas/PlanCobrado.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/RepartoVencimientos.h"

namespace tarnex {

std::vector<FilaRecibo> plan_con_cobrado(const QString& forma_pago, const QDate& fecha, TerceroRecibos tercero,
                                         qint32 codigo, const Importe& total, const Importe& cobrado,
                                         const QString& tabla, qint16 moneda) {
    // At the decimals of the document's total and dues in its currency: a peseta total's cents
    // stay paid.
    const Importe pagado = cobrado.redondeado(decimales_formato(formato_vencimiento(moneda_o_principal(moneda))));
    const Importe resto = total - pagado;
    // Paid whole: no instalment of 0,00 beside the paid due.
    std::vector<FilaRecibo> filas;
    // With 100 in total and 40 collected, the plan covers 60. With nothing collected it runs even
    // for a zero total.
    if (!resto.es_cero() || pagado.es_cero())
        filas = plan_recibos(forma_pago, formatea(fecha), tercero, QString::number(codigo), resto, tabla, moneda);
    if (pagado.es_cero()) return filas;
    FilaRecibo f;
    // The paid row follows the last planned number, 13 after 12; without planned rows the table
    // gives the next one.
    if (!tabla.isEmpty()) f.numero = filas.empty() ? siguiente_numero_recibo(tabla) : filas.back().numero + 1;
    int dias = 0;
    const qint32 fp = a_largo(forma_pago);
    const int pagos = a_entero(descripcion_codigo(QStringLiteral("Formas de Pago"), fp, QStringLiteral("Numero Pagos")));
    // Dated at the last instalment: 3 payments read "Dias Pago 3". A count outside 1 to 12 adds no
    // days.
    if (pagos > 0 && pagos <= 12)
        dias = a_entero(descripcion_codigo(QStringLiteral("Formas de Pago"), fp, QStringLiteral("Dias Pago %1").arg(pagos)));
    if (fecha.isValid()) f.fecha = fecha.addDays(dias);
    f.importe = pagado;
    f.estado = QStringLiteral("Pagado");
    filas.push_back(std::move(f));
    return filas;
}

Importe entrega_a_cuenta(double entrega, const Importe& total, qint16 moneda) {
    if (entrega == 0) return {};
    return cobrado_de_origen(false, a_importe(entrega, decimales_formato(moneda_o_principal(moneda))), total);
}

}  // namespace tarnex
