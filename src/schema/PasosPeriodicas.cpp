#include "schema/PasosPeriodicas.h"

#include "schema/AmpliacionTextos.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

const QString LineasPeriodicas = QStringLiteral("Lineas Facturas de Venta Periodicas");

void descripcion_periodicas(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    // The templates come with an earlier step; a file without them has nothing to widen.
    if (!bd.existe_tabla(LineasPeriodicas)) return;
    amplia_textos(bd, LineasPeriodicas, {{QStringLiteral("Descripcion"), 250, false}});
}

}  // namespace

void registra_pasos_periodicas() {
    registra_paso({.numero = 100, .nombre = QStringLiteral("comprueba_DescripcionPeriodicas"),
                   .clave = QStringLiteral("DescripcionPeriodicas"), .trabajo = descripcion_periodicas});
}

}  // namespace tarnex
