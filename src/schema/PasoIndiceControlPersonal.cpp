#include "schema/PasoIndiceControlPersonal.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

PasoEsquema paso_indice_control_personal() {
    PasoEsquema p;
    p.numero = 127;
    p.nombre = QStringLiteral("indice_ControlPersonal");
    p.clave = QStringLiteral("indice_ControlPersonal");
    p.politica = PoliticaError::Silenciosa;
    p.trabajo = [](ContextoPaso& ctx) {
        BaseDatos& bd = ctx.bd();
        const QString tabla = QStringLiteral("ControlPersonal");
        const QString nombre = QStringLiteral("PersonalID");
        if (bd.existe_tabla(tabla) && !esquema::tiene_indice(bd, tabla, nombre))
            bd.crea_indice(tabla, DefIndice(nombre, {QStringLiteral("Personal"), QStringLiteral("ID")}));
    };
    return p;
}

}  // namespace tarnex
