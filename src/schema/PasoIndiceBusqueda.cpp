#include "schema/PasoIndiceBusqueda.h"

#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"

namespace tarnex {

namespace {

void trabajo_indice_busqueda(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const QString& tabla : tablas_indice_busqueda()) {
        if (!bd.existe_tabla(tabla) || !columnas_indice_busqueda(bd, tabla).isEmpty()) continue;
        // Short texts only: notes (Memo) are long and seldom searched, and would make the index
        // several times the table.
        QStringList columnas;
        for (const DefCampo& c : bd.definicion_tabla(tabla).Campos)
            if (c.Tipo == TipoCampo::Texto) columnas << c.Nombre;
        ctx.sentencia([&] { crea_indice_busqueda(bd, tabla, columnas); });
    }
}

}  // namespace

QStringList tablas_indice_busqueda() {
    return {QStringLiteral("Articulos"), QStringLiteral("Clientes"), QStringLiteral("Proveedores")};
}

PasoEsquema paso_indice_busqueda() {
    PasoEsquema p;
    p.numero = 131;
    p.nombre = QStringLiteral("indice_busqueda");
    p.clave = QStringLiteral("indice_busqueda");
    // Without the index a search still finds the same rows, by reading the table.
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_indice_busqueda;
    return p;
}

}  // namespace tarnex
