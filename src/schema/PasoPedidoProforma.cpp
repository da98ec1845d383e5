#include "schema/PasoPedidoProforma.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void pedido_proforma(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString tabla = QStringLiteral("Cabecera Facturas ProForma");
    if (bd.existe_tabla(tabla)) agrega_cada_si_falta(bd, tabla, {largo(QStringLiteral("Pedido Servido"))});
}

}  // namespace

void registra_paso_pedido_proforma() {
    registra_paso({.numero = 145, .nombre = QStringLiteral("comprueba_PedidoProforma"),
                   .clave = QStringLiteral("PedidoProforma"), .trabajo = pedido_proforma});
}

}  // namespace tarnex
