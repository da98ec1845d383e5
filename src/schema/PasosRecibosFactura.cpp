/*
 * Gives the client receipts their invoice number and order columns and makes sure an index leads
 * with the invoice, so the receipts of one invoice can be found without reading the whole table.
 */
#include "schema/PasosRecibosFactura.h"

#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void recibos_factura(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString recibos = QStringLiteral("Recibos de Clientes");
    if (!bd.existe_tabla(recibos)) return;
    agrega_cada_si_falta(bd, recibos, {largo(QStringLiteral("Factura")), entero(QStringLiteral("Orden"))});
    // Any index whose first field is Factura will do, whatever its name; one with Factura in
    // second place does not count.
    for (const DefIndice& i : bd.definicion_tabla(recibos).Indices)
        if (i.Campos.value(0).compare(QLatin1String("Factura"), Qt::CaseInsensitive) == 0) return;
    bd.crea_indice(recibos, DefIndice(QStringLiteral("REC_FAC"), {QStringLiteral("Factura")}));
}

}  // namespace

void registra_pasos_recibos_factura() {
    registra_paso({.numero = 65, .nombre = QStringLiteral("comprueba_RecibosFactura"),
                   .clave = QStringLiteral("RecibosFactura"), .trabajo = recibos_factura});
}

}  // namespace tarnex
