/*
 * Holds the list of tables and the matching column definitions for Spanish bank accounts as plain
 * values, built anew at each call without touching a database.
 */
#include "schema/CuentasBancarias.h"

#include "schema/EdicionEsquema.h"

namespace tarnex {

using namespace esquema;

QStringList tablas_con_cuenta_bancaria() {
    return {QStringLiteral("Clientes"),
            QStringLiteral("Proveedores"),
            QStringLiteral("Representantes"),
            QStringLiteral("Empleados"),
            QStringLiteral("Recibos de Clientes"),
            QStringLiteral("Cobros de Notas de Venta"),
            QStringLiteral("Pagos a Empleados"),
            QStringLiteral("Pagos a Proveedores"),
            QStringLiteral("Pagos a Representantes"),
            QStringLiteral("Pagos de Notas de Compra")};
}

std::vector<DefCampo> campos_cuenta_bancaria() {
    // The widths 4 + 4 + 2 + 10 make the 20 digits of a Spanish account; as text, leading zeros
    // survive.
    return {texto(QStringLiteral("Entidad"), 4), texto(QStringLiteral("Sucursal"), 4),
            texto(QStringLiteral("DC"), 2), texto(QStringLiteral("Cuenta"), 10)};
}

}  // namespace tarnex
