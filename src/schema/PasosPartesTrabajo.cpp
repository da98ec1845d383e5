#include "schema/PasosPartesTrabajo.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void precio_partes(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString partes = QStringLiteral("Partes de Trabajo");
    if (!bd.existe_tabla(partes)) return;
    // Stored reports read Null: no price, and the currency the print takes for none.
    agrega_cada_si_falta(bd, partes,
                         {largo(QStringLiteral("Tipo de Trabajo")), simple(QStringLiteral("Precio")),
                          entero(QStringLiteral("Moneda"))});
}

}  // namespace

void registra_pasos_partes_trabajo() {
    PasoEsquema p;
    p.numero = 90;
    p.nombre = QStringLiteral("comprueba_PrecioPartes");
    p.clave = QStringLiteral("PrecioPartes");
    p.politica = PoliticaError::Mensaje;
    p.trabajo = precio_partes;
    registra_paso(std::move(p));
}

}  // namespace tarnex
