/*
 * Adds a reference field of 25 characters to the headers of supplier orders and of purchase
 * delivery notes, as step 94 of the chain, driven by one list of table and field pairs.
 */
#include "schema/PasoReferenciasCompra.h"

#include "schema/EdicionEsquema.h"

#include <utility>

namespace tarnex {

using namespace esquema;

namespace {

void trabajo(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const auto& [tabla, campo] : {std::pair{"Cabecera Pedidos a Proveedores", "Su Pedido"},
                                       std::pair{"Cabecera Albaranes de Compra", "Su Albaran"}}) {
        const QString t = QString::fromUtf8(tabla);
        // A missing table is passed over, so that the other one still gets its field.
        if (bd.existe_tabla(t)) agrega_si_falta(bd, t, texto(QString::fromUtf8(campo), 25));
    }
}

}  // namespace

PasoEsquema paso_referencias_compra() {
    PasoEsquema p;
    p.numero = 94;
    p.nombre = QStringLiteral("referencias_compra");
    p.clave = QStringLiteral("referencias_compra");
    p.politica = PoliticaError::Mensaje;
    p.trabajo = trabajo;
    return p;
}

}  // namespace tarnex
