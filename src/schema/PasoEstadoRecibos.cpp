#include "schema/PasoEstadoRecibos.h"

#include "core/data/BaseDatos.h"

namespace tarnex {

namespace {

void trabajo_estado_recibos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(QStringLiteral("Datos Empresa")) ||
        bd.definicion_tabla(QStringLiteral("Datos Empresa")).posicion_campo(QStringLiteral("Estado")) < 0)
        return;
    bd.Execute(QStringLiteral("UPDATE [Datos Empresa] SET [Estado] = ? WHERE TRIM(COALESCE([Estado], '')) = ''"),
               {QStringLiteral("Pendiente")});
}

}  // namespace

PasoEsquema paso_estado_recibos() {
    PasoEsquema p;
    p.numero = 132;
    p.nombre = QStringLiteral("estado_inicial_recibos");
    p.clave = QStringLiteral("EstadoInicialRecibos");
    p.trabajo = trabajo_estado_recibos;
    return p;
}

}  // namespace tarnex
