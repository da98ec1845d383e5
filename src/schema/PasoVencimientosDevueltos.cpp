#include "schema/PasoVencimientosDevueltos.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"
#include "schema/PasoEsquema.h"

namespace tarnex {

using namespace esquema;

namespace {

void vencimientos_devueltos(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    const QString saldados = QStringLiteral("Vencimientos Saldados");
    // Rows of earlier versions read Null: given back on their state alone, as they were.
    if (bd.existe_tabla(saldados)) {
        agrega_si_falta(bd, saldados, doble(QStringLiteral("Importe")));
        agrega_si_falta(bd, saldados, fecha(QStringLiteral("FechaSaldo")));
    }
    // A supplier's credit note names the invoice it credits, as a client's does.
    const QString compras = QStringLiteral("Cabecera Facturas Rectificativas de Compra");
    if (bd.existe_tabla(compras)) {
        agrega_si_falta(bd, compras, largo(QStringLiteral("facOriginal")));
        // Read through an index, as the sales credits are: what counts of an invoice nets its credits.
        if (!tiene_indice(bd, compras, QStringLiteral("CFRC_ORI")))
            bd.crea_indice(compras, DefIndice(QStringLiteral("CFRC_ORI"), {QStringLiteral("facOriginal")}));
    }
    // One row a due taken away: its table, its document (and whether a rectifying invoice's), its
    // number and the whole row as it was (its columns by name, in JSON).
    crea_si_falta(bd, tabla(QStringLiteral("Vencimientos Anulados"),
                            {texto(QStringLiteral("Tabla"), 40), largo(QStringLiteral("Factura")),
                             si_no(QStringLiteral("Rectificativa")), largo(QStringLiteral("Vencimiento")),
                             memo(QStringLiteral("Fila"))},
                            {DefIndice(QStringLiteral("VAN_FAC"), {QStringLiteral("Tabla"), QStringLiteral("Factura")})}));
}

}  // namespace

void registra_paso_vencimientos_devueltos() {
    registra_paso({.numero = 167, .nombre = QStringLiteral("comprueba_VencimientosDevueltos"),
                   .clave = QStringLiteral("VencimientosDevueltos"), .trabajo = vencimientos_devueltos});
}

}  // namespace tarnex
