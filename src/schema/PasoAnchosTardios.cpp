#include "schema/PasoAnchosTardios.h"

#include "schema/AmpliacionTextos.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

// A table the file does not have yet is skipped; a wider field keeps its width.
void amplia(BaseDatos& bd, const char* tabla, const char* campo, int ancho) {
    const QString t = QString::fromUtf8(tabla);
    if (bd.existe_tabla(t)) amplia_textos(bd, t, {{QString::fromUtf8(campo), ancho, false}});
}

void anchos_tardios(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const char* t : {"Cabecera Facturas de Venta Periodicas", "Cabecera Facturas Rectificativas de Compra",
                          "Cabecera Facturas Rectificativas de Venta", "Cabecera Tickets de Venta"})
        amplia(bd, t, "Transportista", 250);
    amplia(bd, "Pagos a Proveedores", "Descripcion", 100);
}

}  // namespace

void registra_paso_anchos_tardios() {
    registra_paso({.numero = 95, .nombre = QStringLiteral("comprueba_AnchosTardios"),
                   .clave = QStringLiteral("AnchosTardios"), .trabajo = anchos_tardios});
}

}  // namespace tarnex
