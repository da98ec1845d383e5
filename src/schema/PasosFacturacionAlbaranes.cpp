/*
 * Makes the pending delivery notes of a client quick to find: it turns a null invoiced flag into
 * 0, then indexes the note headers on client and flag. The step ends early when the table or
 * either column is missing.
 */
#include "schema/PasosFacturacionAlbaranes.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void albaranes_pendientes(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString t = QStringLiteral("Cabecera Albaranes de Venta");
    if (!bd.existe_tabla(t) || !tiene_campo(bd, t, QStringLiteral("Facturado")) ||
        !tiene_campo(bd, t, QStringLiteral("Cliente")))
        return;
    // A note stored without the flag is a note not invoiced.
    bd.Execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Facturado] = 0 WHERE [Facturado] IS NULL"));
    // An index of this name, in whatever letter case, ends the step, because creating it a second
    // time would clash.
    for (const DefIndice& i : bd.definicion_tabla(t).Indices)
        if (i.Nombre.compare(QLatin1String("ALV_CLIFAC"), Qt::CaseInsensitive) == 0) return;
    bd.crea_indice(t, DefIndice(QStringLiteral("ALV_CLIFAC"), {QStringLiteral("Cliente"), QStringLiteral("Facturado")}));
}

}  // namespace

void registra_pasos_facturacion_albaranes() {
    registra_paso({.numero = 98, .nombre = QStringLiteral("comprueba_AlbaranesPendientes"),
                   .clave = QStringLiteral("AlbaranesPendientes"), .trabajo = albaranes_pendientes});
}

}  // namespace tarnex
