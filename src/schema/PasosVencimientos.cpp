/*
 * Widens the tables of dues and payments to one common set of columns, through a single step of
 * the upgrade chain. The column list is built anew for each table, because the employee payments
 * hang from a work report where the others hang from an invoice; the bank account columns come
 * from a shared definition.
 */
#include "schema/PasosVencimientos.h"

#include "core/data/BaseDatos.h"
#include "schema/CuentasBancarias.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void campos_vencimientos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
                          "Pagos de Notas de Compra", "Pagos a Representantes", "Pagos a Empleados"}) {
        // This local hides the `tabla` helper that other step files build definitions with, so
        // that helper cannot be called by its bare name inside the loop.
        const QString tabla = QString::fromUtf8(t);
        if (!bd.existe_tabla(tabla)) continue;
        // Decides the name of the owning key below: "Pagos a Empleados" gets [Parte Trabajo], the
        // other five get [Factura].
        const bool empleados = tabla == QLatin1String("Pagos a Empleados");
        std::vector<DefCampo> c = {largo(empleados ? QStringLiteral("Parte Trabajo")
                                                   : QStringLiteral("Factura")),
                                   entero(QStringLiteral("Orden")),
                                   largo(QStringLiteral("Obra")),
                                   largo(QStringLiteral("Caja")),
                                   largo(QStringLiteral("Forma de Pago")),
                                   fecha(QStringLiteral("Fecha Libramiento")),
                                   texto(QStringLiteral("Lugar Libramiento"), 40),
                                   texto(QStringLiteral("Descripcion"), 40),
                                   texto(QStringLiteral("Clausulas"), 40),
                                   texto(QStringLiteral("Banco"), 40),
                                   texto(QStringLiteral("Domicilio Banco"), 40),
                                   largo(QStringLiteral("Codigo Postal Banco")),
                                   texto(QStringLiteral("Poblacion Banco"), 40),
                                   texto(QStringLiteral("Provincia Banco"), 25),
                                   texto(QStringLiteral("Pais Banco"), 25),
                                   texto(QStringLiteral("IBAN"), 4),
                                   memo(QStringLiteral("Observaciones")),
                                   si_no(QStringLiteral("contabilidado"))};
        for (const DefCampo& f : campos_cuenta_bancaria()) c.push_back(f);
        // The lambda takes `tabla` and `c` by reference, and both end with this turn of the loop:
        // it has to run before the turn is over and must not be stored for later.
        ctx.sentencia([&] { agrega_cada_si_falta(bd, tabla, c); });
    }
}

}  // namespace

void registra_pasos_vencimientos() {
    registra_paso({.numero = 103, .nombre = QStringLiteral("comprueba_CamposVencimientos"),
                   .clave = QStringLiteral("CamposVencimientos"), .trabajo = campos_vencimientos});
}

}  // namespace tarnex
