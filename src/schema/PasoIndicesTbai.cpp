#include "schema/PasoIndicesTbai.h"

#include "core/data/BaseDatos.h"
#include "schema/EdicionEsquema.h"

namespace tarnex {

PasoEsquema paso_indices_tbai() {
    PasoEsquema p;
    p.numero = 168;
    p.nombre = QStringLiteral("indices_Tbai");
    p.clave = QStringLiteral("indices_Tbai");
    p.trabajo = [](ContextoPaso& ctx) {
        BaseDatos& bd = ctx.bd();
        const struct {
            const char* tabla;
            const char* nombre;
            QStringList campos;
        } indices[] = {{"ColaTbai", "CTB_EST", {QStringLiteral("Estado"), QStringLiteral("ID")}},
                       {"Historico_tbai", "HTB_DOC", {QStringLiteral("Numero"), QStringLiteral("TipoDocumento")}}};
        for (const auto& i : indices) {
            const QString tabla = QString::fromLatin1(i.tabla), nombre = QString::fromLatin1(i.nombre);
            if (!bd.existe_tabla(tabla) || esquema::tiene_indice(bd, tabla, nombre)) continue;
            // Both columns exist from the queue's own step on.
            if (!esquema::tiene_campo(bd, tabla, i.campos.last())) continue;
            ctx.sentencia([&] { bd.crea_indice(tabla, DefIndice(nombre, i.campos)); });
        }
    };
    return p;
}

}  // namespace tarnex
