/*
 * Builds two steps of the schema chain, 137 and 139, each adding one table to a company that lacks
 * it. The functions only fill in a PasoEsquema; the table work waits in the `trabajo` lambda until
 * the step runs with its ContextoPaso. The two tables belong together, as a row of the second
 * points at rows of the first by their IDs.
 */
#include "schema/PasoRecibosRemesados.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

using namespace esquema;

PasoEsquema paso_recibos_remesados() {
    PasoEsquema p;
    p.numero = 137;
    p.nombre = QStringLiteral("comprueba_RecibosRemesados");
    p.clave = QStringLiteral("RecibosRemesados");
    p.trabajo = [](ContextoPaso& ctx) {
        DefCampo id = largo(QStringLiteral("ID"));
        // The numbering must come from the table itself: a pending mark names the rows of its file
        // as a range of these IDs.
        id.AutoIncremento = true;
        // RRM_REC is not unique, so a receipt that came back and went out again can have a row for
        // each file.
        crea_si_falta(ctx.bd(), tabla(QStringLiteral("Recibos Remesados"),
                                      {id, largo(QStringLiteral("Recibo")), doble(QStringLiteral("Importe")),
                                       texto(QStringLiteral("Formato"), 10), texto(QStringLiteral("Fichero"), 255),
                                       fecha(QStringLiteral("Fecha")), fecha(QStringLiteral("Cargo")),
                                       largo(QStringLiteral("Remesa")), si_no(QStringLiteral("Devuelto"))},
                                      {DefIndice(QStringLiteral("RRM_REC"), {QStringLiteral("Recibo")})}));
    };
    return p;
}

// With `Desde` 40 and `Hasta` 43 a mark covers the rows 41, 42 and 43; equal bounds cover none.
PasoEsquema paso_ficheros_banco_pendientes() {
    PasoEsquema p;
    p.numero = 139;
    p.nombre = QStringLiteral("comprueba_FicherosBancoPendientes");
    p.clave = QStringLiteral("FicherosBancoPendientes");
    p.trabajo = [](ContextoPaso& ctx) {
        DefCampo id = largo(QStringLiteral("ID"));
        id.AutoIncremento = true;
        // The paths whole (a Memo): the mark must find the very file it names. `Desde` and `Hasta`
        // bound the IDs of the receipts' rows in [Recibos Remesados] (Desde < ID <= Hasta).
        crea_si_falta(ctx.bd(), tabla(QStringLiteral("Ficheros Banco Pendientes"),
                                      {id, texto(QStringLiteral("Formato"), 10), memo(QStringLiteral("Fichero")),
                                       memo(QStringLiteral("Temporal")), memo(QStringLiteral("Cerrojo")),
                                       texto(QStringLiteral("Huella"), 64), largo(QStringLiteral("Desde")),
                                       largo(QStringLiteral("Hasta")), fecha(QStringLiteral("Fecha"))},
                                      {DefIndice(QStringLiteral("FBP_ID"), {QStringLiteral("ID")}, true)}));
    };
    return p;
}

}  // namespace tarnex
