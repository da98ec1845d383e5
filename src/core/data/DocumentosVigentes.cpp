/*
 * Passes each question about which documents count, and for how much, to a service slot defined
 * here, so that the areas below documents need not depend on that area. Three of the wrappers give
 * SQL conditions for the caller's query and two give amounts. None tests its slot first, so a call
 * made before start-up has installed the service ends in an error.
 */
#include "core/data/DocumentosVigentes.h"

namespace tarnex {

Servicio<QString(BaseDatos&, const QString&, const QString&, const QString&)> servicio_condicion_vigente(
    "condicion_vigente", "documents");
Servicio<QString(BaseDatos&, const QString&, const QString&, const QString&)> servicio_condicion_vencimiento_vigente(
    "condicion_vencimiento_vigente", "documents");
Servicio<QString(BaseDatos&, const QString&, const QString&, const QString&)> servicio_condicion_movimiento_vigente(
    "condicion_movimiento_vigente", "documents");
Servicio<std::optional<Importe>(qint32, const QString&, const QString&, const QString&, bool)> servicio_importe_vigente(
    "importe_vigente", "documents");
Servicio<std::optional<Importe>(qint32, const QString&, const QString&)> servicio_comision_vigente("comision_vigente",
                                                                                                  "documents");

// Without the documents area's service no figure is read: a reader that went on without it would
// count cancelled and credited invoices as stored, told nothing. The service throws its error
// naming itself.
QString condicion_documento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias, const QString& esquema) {
    // The text opens with " AND" or is empty, so the caller's query must already have a WHERE
    // clause to append it to.
    return servicio_condicion_vigente(bd, tabla, alias, esquema);
}

QString condicion_vencimiento_documento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias,
                                                const QString& esquema) {
    return servicio_condicion_vencimiento_vigente(bd, tabla, alias, esquema);
}

QString condicion_movimiento_documento_vigente(BaseDatos& bd, const QString& tabla, const QString& alias,
                                               const QString& esquema) {
    return servicio_condicion_movimiento_vigente(bd, tabla, alias, esquema);
}

std::optional<Importe> importe_documento_vigente(qint32 numero, const QString& tipo, const QString& fichero,
                                                 const QString& nombre, bool neto) {
    // Zero says the document does not count, an empty optional that no figure could be had:
    // callers must tell them apart.
    return servicio_importe_vigente(numero, tipo, fichero, nombre, neto);
}

std::optional<Importe> comision_documento_vigente(qint32 numero, const QString& tipo, const QString& fichero) {
    // No `neto` to choose here: the commission comes already less its credits'.
    return servicio_comision_vigente(numero, tipo, fichero);
}

}  // namespace tarnex
