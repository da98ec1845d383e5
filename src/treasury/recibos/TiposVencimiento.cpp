/*
 * Describes the kinds of due, so that one window can serve them all without branching on the table
 * at each step. tipo_vencimiento matches the table name and starts from one of two builders,
 * clientes for money coming in and pagos for money going out, then adjusts what is particular to
 * the kind. The result is a plain value that the caller keeps.
 */
#include "treasury/recibos/TiposVencimiento.h"

namespace tarnex {

namespace {

// Common part of the two customer tables. Both show the payment method; only receipts ask for the
// negotiation row. campo_pagado stays empty here, and the caller sets it when the table keeps that
// date.
TipoVencimiento clientes(const QString& tabla, const QString& nombre, const QString& clave,
                         const QString& documento, bool negociacion) {
    TipoVencimiento t;
    t.tabla = tabla;
    t.nombre = nombre;
    t.clave_nominal = clave;
    t.tabla_tercero = QStringLiteral("Clientes");
    t.campo_tercero = QStringLiteral("Cliente");
    t.nombre_tercero = QStringLiteral("Razon Social");
    t.campo_origen = QStringLiteral("Factura");
    t.documento_origen = documento;
    t.ventana_origen = QStringLiteral("frmFacVentas");
    t.etiqueta_origen = QStringLiteral("Factura:");
    t.ayuda_buscar = QStringLiteral("Busca un cliente");
    t.contexto_ayuda = 6002;
    t.negociacion = negociacion;
    t.forma_pago = true;
    return t;
}

// Common part of the four payment tables. negociacion and forma_pago keep their false defaults, so
// those two rows are hidden and the negotiation columns are never written for a payment.
TipoVencimiento pagos(const QString& tabla, const QString& terceros, const QString& tercero,
                      const QString& nombre_tercero, const QString& documento,
                      const QString& ventana, const QString& ayuda, int contexto) {
    TipoVencimiento t;
    t.tabla = tabla;
    t.nombre = QStringLiteral("pago ");
    t.clave_nominal = QStringLiteral("Numero Pago");
    t.tabla_tercero = terceros;
    t.campo_tercero = tercero;
    t.nombre_tercero = nombre_tercero;
    t.campo_origen = QStringLiteral("Factura");
    t.documento_origen = documento;
    t.ventana_origen = ventana;
    t.etiqueta_origen = QStringLiteral("Factura:");
    t.ayuda_buscar = ayuda;
    t.contexto_ayuda = contexto;
    return t;
}

}  // namespace

// The match is exact, case included, so a name that differs in one letter gives no kind. A new
// kind needs its branch here before the window can load its table.
std::optional<TipoVencimiento> tipo_vencimiento(const QString& tabla) {
    const QString rs = QStringLiteral("Razon Social");
    const QString nom = QStringLiteral("Nombre");
    if (tabla == QLatin1String("Recibos de Clientes")) {
        TipoVencimiento t = clientes(tabla, QStringLiteral("recibo "), QStringLiteral("Numero Recibo"),
                                     QStringLiteral("Facturas de Venta"), true);
        // An empty campo_pagado means that no paid date is read or written, so it is filled only
        // for the tables that keep one: customer receipts here and supplier payments below.
        t.campo_pagado = QStringLiteral("Fecha Cobro");
        return t;
    }
    if (tabla == QLatin1String("Cobros de Notas de Venta"))
        return clientes(tabla, QStringLiteral("cobro "), QStringLiteral("Numero Cobro"),
                        QStringLiteral("Notas de Venta"), false);
    if (tabla == QLatin1String("Pagos a Proveedores")) {
        TipoVencimiento t = pagos(tabla, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), rs,
                                  QStringLiteral("Facturas de Compra"), QStringLiteral("frmFacCompras"),
                                  QStringLiteral("Busca un proveedor"), 6005);
        t.campo_pagado = QStringLiteral("Fecha Pago");
        return t;
    }
    if (tabla == QLatin1String("Pagos de Notas de Compra"))
        return pagos(tabla, QStringLiteral("Proveedores"), QStringLiteral("Proveedor"), rs,
                     QStringLiteral("Notas de Compra"), QStringLiteral("frmFacCompras"),
                     QStringLiteral("Busca un proveedor"), 6005);
    if (tabla == QLatin1String("Pagos a Representantes"))
        return pagos(tabla, QStringLiteral("Representantes"), QStringLiteral("Representante"), nom,
                     QStringLiteral("Facturas de Venta"), QStringLiteral("frmFacVentas"),
                     QStringLiteral("Busca un representante"), 6006);
    if (tabla == QLatin1String("Pagos a Empleados")) {
        TipoVencimiento t = pagos(tabla, QStringLiteral("Empleados"), QStringLiteral("Empleado"), nom,
                                  QString(), QStringLiteral("frmPartesTrabajo"),
                                  QStringLiteral("Busca un empleado"), 6007);
        // Employees are paid from work reports, so the source column and its caption replace the
        // invoice ones that pagos has set.
        t.campo_origen = QStringLiteral("Parte Trabajo");
        t.etiqueta_origen = QStringLiteral("P.Trabajo:");
        return t;
    }
    return std::nullopt;
}

// The order matters: the window selects index 0, "Pagado", when it clears its boxes.
QStringList estados_vencimiento() {
    return {QStringLiteral("Pagado"), QStringLiteral("Pendiente"), QStringLiteral("Remesa")};
}

}  // namespace tarnex
