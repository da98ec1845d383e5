#include "schema/PasoTransportistaTardio.h"

#include "schema/AmpliacionTextos.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

// A header the file does not have yet is skipped; a wider carrier keeps its width.
void amplia_transportista(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Cabecera Facturas de Venta Periodicas", "Cabecera Facturas Rectificativas de Compra",
                          "Cabecera Facturas Rectificativas de Venta", "Cabecera Tickets de Venta"}) {
        const QString tabla = QString::fromUtf8(t);
        if (bd.existe_tabla(tabla))
            amplia_textos(bd, tabla, {{QStringLiteral("Transportista"), 250, false}});
    }
}

}  // namespace

void registra_paso_transportista_tardio() {
    registra_paso({.numero = 95, .nombre = QStringLiteral("comprueba_TransportistaTardio"),
                   .clave = QStringLiteral("TransportistaTardio"), .trabajo = amplia_transportista});
}

}  // namespace tarnex
