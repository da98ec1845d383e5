#include "schema/PasoEntregaPedido.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void entrega_pedido(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Cabecera Albaranes de Venta", "Cabecera Facturas de Venta", "Cabecera Notas de Venta",
                          "Cabecera Facturas ProForma", "Cabecera Albaranes de Compra", "Cabecera Facturas de Compra",
                          "Cabecera Notas de Compra"}) {
        const QString tabla = QString::fromUtf8(t);
        if (bd.existe_tabla(tabla)) agrega_cada_si_falta(bd, tabla, {doble(QStringLiteral("Entrega Pedido"))});
    }
}

}  // namespace

void registra_paso_entrega_pedido() {
    registra_paso({.numero = 157, .nombre = QStringLiteral("comprueba_EntregaPedido"),
                   .clave = QStringLiteral("EntregaPedido"), .trabajo = entrega_pedido});
}

}  // namespace tarnex
