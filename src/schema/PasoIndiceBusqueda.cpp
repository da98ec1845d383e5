#include "schema/PasoIndiceBusqueda.h"

#include "core/data/BaseDatos.h"
#include "core/data/IndiceBusqueda.h"

namespace tarnex {

namespace {

void trabajo_indice_busqueda(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const QString& tabla : tablas_indice_busqueda()) {
        if (!bd.existe_tabla(tabla) || !columnas_indice_busqueda(bd, tabla).isEmpty()) continue;
        // Short texts first; the notes join them in "indice_notas".
        QStringList columnas;
        for (const DefCampo& c : bd.definicion_tabla(tabla).Campos)
            if (c.Tipo == TipoCampo::Texto) columnas << c.Nombre;
        ctx.sentencia([&] { crea_indice_busqueda(bd, tabla, columnas); });
    }
}

// The notes (Memo) join the short texts in the table's one index, so that a search in them reads
// only the rows that can hold the text as well. One index rather than a second one of their own:
// the file grows the same (a trigram a row holds in a short text and in its notes is stored once),
// and every path that keeps the index (triggers, changes of a table's fields, repair, template)
// goes on keeping one. The price: a change of a short text indexes that row's notes again.
void trabajo_indice_notas(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const QString& tabla : tablas_indice_busqueda()) {
        if (!bd.existe_tabla(tabla)) continue;
        QStringList columnas = columnas_indice_busqueda(bd, tabla);
        const bool sin_indice = columnas.isEmpty();
        bool falta = false;
        for (const DefCampo& c : bd.definicion_tabla(tabla).Campos) {
            const bool buscable = c.Tipo == TipoCampo::Memo || (sin_indice && c.Tipo == TipoCampo::Texto);
            if (buscable && !columnas.contains(c.Nombre)) {
                columnas << c.Nombre;
                falta = true;
            }
        }
        if (falta) ctx.sentencia([&] { crea_indice_busqueda(bd, tabla, columnas); });
    }
}

// Beside each index of a single text field, the same field followed by the table's key: a
// search that starts with a text takes the rows of that start in key order from the index alone,
// without reading a row of the table for each match.
void trabajo_orden_busqueda(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const QString& tabla : tablas_indice_busqueda()) {
        if (!bd.existe_tabla(tabla)) continue;
        const DefTabla def = bd.definicion_tabla(tabla);
        const DefIndice* primario = def.primer_indice();
        if (!primario || !primario->Primario || primario->Campos.size() != 1) continue;
        const QString clave = primario->Campos.front();
        for (const DefIndice& i : def.Indices) {
            if (i.Primario || i.Campos.size() != 1 ||
                i.Campos.front().compare(clave, Qt::CaseInsensitive) == 0)
                continue;
            const DefCampo* campo = def.campo(i.Campos.front());
            const QString nombre = indice_orden_busqueda(i.Nombre);
            if (!campo || campo->Tipo != TipoCampo::Texto || def.indice(nombre)) continue;
            ctx.sentencia([&] { bd.crea_indice(def.Nombre, DefIndice(nombre, {campo->Nombre, clave})); });
        }
    }
}

// Beside each index of a text field and the key, its start index: a search for a start of
// that length reads its first page in key order without sorting every match.
void trabajo_indices_inicio(ContextoPaso& ctx) {
    BaseDatos& bd = ctx.bd();
    for (const QString& tabla : tablas_indice_busqueda()) {
        if (!bd.existe_tabla(tabla)) continue;
        const DefTabla def = bd.definicion_tabla(tabla);
        for (const DefIndice& i : def.Indices)
            if (const QString sql = sql_indice_inicio(def, i); !sql.isEmpty())
                ctx.sentencia([&] { bd.Execute(sql); });
    }
}

}  // namespace

PasoEsquema paso_indices_inicio() {
    PasoEsquema p;
    p.numero = 140;
    p.nombre = QStringLiteral("indices_inicio");
    p.clave = QStringLiteral("indices_inicio");
    // Without them a search finds the same rows, sorting them.
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_indices_inicio;
    return p;
}

QString indice_orden_busqueda(const QString& indice) { return indice + QStringLiteral("_CLAVE"); }

PasoEsquema paso_orden_busqueda() {
    PasoEsquema p;
    p.numero = 134;
    p.nombre = QStringLiteral("orden_busqueda");
    p.clave = QStringLiteral("orden_busqueda");
    // Without these indexes a search finds the same rows, by reading them from the table.
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_orden_busqueda;
    return p;
}

QStringList tablas_indice_busqueda() {
    return {QStringLiteral("Articulos"), QStringLiteral("Clientes"), QStringLiteral("Proveedores")};
}

PasoEsquema paso_indice_notas() {
    PasoEsquema p;
    p.numero = 135;
    p.nombre = QStringLiteral("indice_notas");
    p.clave = QStringLiteral("indice_notas");
    // Without the notes in the index a search in them reads the table, and finds the same rows.
    p.politica = PoliticaError::Continuar;
    p.trabajo = trabajo_indice_notas;
    return p;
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
