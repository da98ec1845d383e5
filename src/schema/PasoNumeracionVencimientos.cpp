#include "schema/PasoNumeracionVencimientos.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionVencimientos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

using namespace esquema;

PasoEsquema paso_numeracion_vencimientos() {
    PasoEsquema p;
    p.numero = 141;
    p.nombre = QStringLiteral("comprueba_NumeracionVencimientos");
    p.clave = QStringLiteral("NumeracionVencimientos");
    p.trabajo = [](ContextoPaso& ctx) {
        BaseDatos& bd = ctx.bd();
        const QString contadores = QStringLiteral("Numeracion Vencimientos");
        if (!crea_si_falta(bd, tabla(contadores, {texto(QStringLiteral("Tabla"), 64), largo(QStringLiteral("Ultimo"))},
                                     {DefIndice(QStringLiteral("NVE_TAB"), {QStringLiteral("Tabla")}, true)})))
            return;
        for (const char* t : {"Recibos de Clientes", "Cobros de Notas de Venta", "Pagos a Proveedores",
                              "Pagos de Notas de Compra", "Pagos a Representantes", "Pagos a Empleados"}) {
            const QString nombre = QString::fromUtf8(t);
            if (!bd.existe_tabla(nombre)) continue;
            // Each table counts from the highest number it stores.
            reinicia_numeros_vencimiento(bd, nombre, 0);
        }
    };
    return p;
}

}  // namespace tarnex
