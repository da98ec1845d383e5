#include "schema/PasosPartesTrabajo.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

const QString Partes = QStringLiteral("Partes de Trabajo");

void precio_partes(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(Partes)) return;
    // Stored reports read Null: no price, and the currency the print takes for none.
    agrega_cada_si_falta(bd, Partes,
                         {largo(QStringLiteral("Tipo de Trabajo")), simple(QStringLiteral("Precio")),
                          entero(QStringLiteral("Moneda"))});
}

// The report's number is `Numero Parte`, which the sales documents, the search dialog and the
// report window name; the oldest files called it `Numero`.
void numero_parte(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    if (!bd.existe_tabla(Partes) || tiene_campo(bd, Partes, QStringLiteral("Numero Parte"))) return;
    if (tiene_campo(bd, Partes, QStringLiteral("Numero")))
        bd.renombra_campo(Partes, QStringLiteral("Numero"), QStringLiteral("Numero Parte"));
}

}  // namespace

void registra_pasos_partes_trabajo() {
    registra_paso({.numero = 90, .nombre = QStringLiteral("comprueba_PrecioPartes"),
                   .clave = QStringLiteral("PrecioPartes"), .trabajo = precio_partes});
    registra_paso({.numero = 91, .nombre = QStringLiteral("comprueba_NumeroParte"),
                   .clave = QStringLiteral("NumeroParte"), .trabajo = numero_parte});
}

}  // namespace tarnex
