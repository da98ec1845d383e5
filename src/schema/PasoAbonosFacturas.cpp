#include "schema/PasoAbonosFacturas.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void abonos_facturas(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The supplier's credit notes get theirs with the column that names the invoice (the next step).
    const QString tabla = QStringLiteral("Cabecera Facturas Rectificativas de Venta"), indice = QStringLiteral("CFRV_ORI");
    if (!bd.existe_tabla(tabla) || bd.definicion_tabla(tabla).posicion_campo(QStringLiteral("facOriginal")) < 0) return;
    if (!tiene_indice(bd, tabla, indice)) bd.crea_indice(tabla, DefIndice(indice, {QStringLiteral("facOriginal")}));
}

}  // namespace

void registra_paso_abonos_facturas() {
    registra_paso({.numero = 166, .nombre = QStringLiteral("comprueba_AbonosFacturas"),
                   .clave = QStringLiteral("AbonosFacturas"), .trabajo = abonos_facturas});
}

}  // namespace tarnex
