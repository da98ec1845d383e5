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
        id.AutoIncremento = true;
        crea_si_falta(ctx.bd(), tabla(QStringLiteral("Recibos Remesados"),
                                      {id, largo(QStringLiteral("Recibo")), doble(QStringLiteral("Importe")),
                                       texto(QStringLiteral("Formato"), 10), texto(QStringLiteral("Fichero"), 255),
                                       fecha(QStringLiteral("Fecha")), fecha(QStringLiteral("Cargo")),
                                       largo(QStringLiteral("Remesa")), si_no(QStringLiteral("Devuelto"))},
                                      {DefIndice(QStringLiteral("RRM_REC"), {QStringLiteral("Recibo")})}));
    };
    return p;
}

}  // namespace tarnex
