/*
 * Builds steps 142 and 143, which create the two tables that follow pending items from one company
 * to another: the first records what left, item by item, the second what arrived, one row for each
 * carry. Both have a `Cerrojo` field, by which the rows of one run can be matched on the two
 * sides.
 */
#include "schema/PasoTraspasosEmpresaNueva.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

using namespace esquema;

PasoEsquema paso_traspasos_empresa_nueva() {
    PasoEsquema p;
    p.numero = 142;
    p.nombre = QStringLiteral("comprueba_TraspasosEmpresaNueva");
    p.clave = QStringLiteral("TraspasosEmpresaNueva");
    p.trabajo = [](ContextoPaso& ctx) {
        DefCampo id = largo(QStringLiteral("ID"));
        id.AutoIncremento = true;
        // TEN_TAB leads from an item, by its table and its number here, to its row. It is not
        // unique, so it does not stop a second row for the same item.
        crea_si_falta(ctx.bd(), tabla(QStringLiteral("Traspasos Empresa Nueva"),
                                      {id, texto(QStringLiteral("Tabla"), 50), largo(QStringLiteral("Numero")),
                                       largo(QStringLiteral("Nuevo")), texto(QStringLiteral("Empresa"), 255),
                                       texto(QStringLiteral("Nombre"), 255), memo(QStringLiteral("Cerrojo")),
                                       fecha(QStringLiteral("Fecha"))},
                                      {DefIndice(QStringLiteral("TEN_ID"), {QStringLiteral("ID")}, true),
                                       DefIndice(QStringLiteral("TEN_TAB"), {QStringLiteral("Tabla"), QStringLiteral("Numero")})}));
    };
    return p;
}

PasoEsquema paso_traspasos_recibidos() {
    PasoEsquema p;
    p.numero = 143;
    p.nombre = QStringLiteral("comprueba_TraspasosRecibidos");
    p.clave = QStringLiteral("TraspasosRecibidos");
    p.trabajo = [](ContextoPaso& ctx) {
        DefCampo id = largo(QStringLiteral("ID"));
        id.AutoIncremento = true;
        // The only index is the one on ID: this step gives none for a search by `Cerrojo`, which
        // is a Memo.
        crea_si_falta(ctx.bd(), tabla(QStringLiteral("Traspasos Recibidos"),
                                      {id, memo(QStringLiteral("Cerrojo")), texto(QStringLiteral("Origen"), 255),
                                       fecha(QStringLiteral("Fecha"))},
                                      {DefIndice(QStringLiteral("TRR_ID"), {QStringLiteral("ID")}, true)}));
    };
    return p;
}

}  // namespace tarnex
