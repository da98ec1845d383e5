/*
 * Builds field and table definitions in memory and applies them to an open database. The "si
 * falta" helpers look at what the table already has, so running them again adds nothing. Placing
 * or redefining a field edits a copy of the table's definition and hands it whole to
 * reconstruye_tabla. Nothing here opens a transaction or catches an error, so both are left to the
 * caller.
 */
#include "schema/EdicionEsquema.h"

#include "core/data/FilasPreparadas.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

namespace tarnex::esquema {

DefCampo texto(const QString& nombre, int tamano) {
    return DefCampo(nombre, TipoCampo::Texto, tamano, QString(""));
}
DefCampo memo(const QString& nombre) { return DefCampo(nombre, TipoCampo::Memo, 0, QString("")); }
DefCampo si_no(const QString& nombre) { return DefCampo(nombre, TipoCampo::SiNo, 0, false); }
DefCampo byte_(const QString& nombre) { return DefCampo(nombre, TipoCampo::Byte, 0, 0); }
DefCampo entero(const QString& nombre, int predeterminado) {
    return DefCampo(nombre, TipoCampo::Entero, 0, predeterminado);
}
DefCampo largo(const QString& nombre) { return DefCampo(nombre, TipoCampo::Largo, 0, 0); }
// Unlike largo, sets no default, since the number comes from the auto-increment.
DefCampo contador(const QString& nombre) {
    DefCampo c(nombre, TipoCampo::Largo);
    c.AutoIncremento = true;
    return c;
}
DefCampo simple(const QString& nombre) { return DefCampo(nombre, TipoCampo::Simple, 0, 0); }
DefCampo doble(const QString& nombre) { return DefCampo(nombre, TipoCampo::Doble, 0, 0); }
DefCampo moneda(const QString& nombre) { return DefCampo(nombre, TipoCampo::Moneda, 0, 0); }
// The one plain field builder without a default: a zero here would be a real date, not an absent
// one.
DefCampo fecha(const QString& nombre) { return DefCampo(nombre, TipoCampo::FechaHora); }

DefTabla tabla(const QString& nombre, std::vector<DefCampo> campos,
               std::vector<DefIndice> indices) {
    DefTabla t;
    t.Nombre = nombre;
    t.Campos = std::move(campos);
    t.Indices = std::move(indices);
    return t;
}

bool tiene_campo(BaseDatos& bd, const QString& tabla, const QString& campo) {
    if (bd.existe_tabla(tabla)) return tabla_tiene_campo(bd, tabla, campo);
    // Reached only when no table has this name; definicion_tabla then raises the error, so a
    // missing table is not mistaken for a missing field.
    return bd.definicion_tabla(tabla).posicion_campo(campo) >= 0;  // 3265
}

bool tiene_indice(BaseDatos& bd, const QString& tabla, const QString& indice) {
    return bd.definicion_tabla(tabla).posicion_indice(indice) >= 0;
}

bool agrega_si_falta(BaseDatos& bd, const QString& tabla, const DefCampo& campo,
                     const QVariant& valor_filas) {
    // Only the name is compared: a field already there keeps its type, size and values, and
    // valor_filas goes unused.
    if (tiene_campo(bd, tabla, campo.Nombre)) return false;
    bd.agrega_campo(tabla, campo, valor_filas);
    return true;
}

// Fills every gap, wherever it falls: with X, Y, Z asked for and Y present, X and Z are added. The
// definition is read once beforehand, so the names in campos must differ from one another.
void agrega_cada_si_falta(BaseDatos& bd, const QString& tabla,
                          const std::vector<DefCampo>& campos) {
    const DefTabla t = bd.definicion_tabla(tabla);
    std::vector<DefCampo> faltan;
    for (const DefCampo& c : campos)
        if (t.posicion_campo(c.Nombre) < 0) faltan.push_back(c);
    agrega_campos(bd, tabla, faltan);
}

// Stops at the first field already present and leaves the rest out: with X, Y, Z asked for and Y
// present, only X is added and the result is 1. If X is present, nothing is added and the result
// is 0.
std::size_t agrega_grupo(BaseDatos& bd, const QString& tabla,
                         const std::vector<DefCampo>& campos) {
    const DefTabla t = bd.definicion_tabla(tabla);
    std::vector<DefCampo> faltan;
    for (const DefCampo& c : campos) {
        if (t.posicion_campo(c.Nombre) >= 0) break;
        faltan.push_back(c);
    }
    agrega_campos(bd, tabla, faltan);
    return faltan.size();
}

void agrega_campos(BaseDatos& bd, const QString& tabla, const std::vector<DefCampo>& campos) {
    // The data layer empties the fields added one after another in one pass over the rows.
    for (const DefCampo& c : campos) bd.agrega_campo(tabla, c);
}

// A field that already exists is an error here, not a quiet skip, so callers that may run twice
// must check first.
void agrega_en_posicion(BaseDatos& bd, const QString& tabla, const DefCampo& campo,
                        int posicion) {
    DefTabla n = bd.definicion_tabla(tabla);
    if (n.posicion_campo(campo.Nombre) >= 0)
        throw ErrorTarnex(errores::YaExiste,
                          QStringLiteral("El campo '%1' ya existe en la tabla '%2'")
                              .arg(campo.Nombre, n.Nombre));
    // Out-of-range positions go to the nearest end: in a table of 5 fields, 9 becomes 5 (last) and
    // -1 becomes 0 (first).
    const int p = std::clamp(posicion, 0, static_cast<int>(n.Campos.size()));
    n.Campos.insert(n.Campos.begin() + p, campo);
    bd.reconstruye_tabla(n.Nombre, n);
}

void redefine_campo(BaseDatos& bd, const QString& tabla, const QString& campo,
                    const DefCampo& nuevo, int posicion) {
    DefTabla n = bd.definicion_tabla(tabla);
    const int p = n.posicion_campo(campo);
    if (p < 0)
        throw ErrorTarnex(errores::ElementoNoEncontrado,
                          QStringLiteral("No se encuentra '%1' en esta colección").arg(campo));
    // Copied before the erase destroys the element, and in the table's own spelling, which may
    // differ in case from campo.
    const QString viejo = n.Campos[static_cast<std::size_t>(p)].Nombre;
    n.Campos.erase(n.Campos.begin() + p);
    // The position counts the fields left after the removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D.
    const int destino = std::clamp(posicion, 0, static_cast<int>(n.Campos.size()));
    n.Campos.insert(n.Campos.begin() + destino, nuevo);
    // Indexes refer to fields by name, so a renamed field must be renamed in them too, or they
    // would point at one no longer in the definition.
    for (DefIndice& i : n.Indices)
        for (QString& f : i.Campos)
            if (f.compare(viejo, Qt::CaseInsensitive) == 0) f = nuevo.Nombre;
    bd.reconstruye_tabla(n.Nombre, n, {{nuevo.Nombre, viejo}});
}

bool crea_si_falta(BaseDatos& bd, const DefTabla& tabla) {
    // An existing table is left as it is, even when its fields differ from the definition given.
    if (bd.existe_tabla(tabla.Nombre)) return false;
    bd.crea_tabla(tabla);
    return true;
}

void deja_pasar_eventos() {
    // Clicks and keys stay queued, so the user cannot start another action in the middle of the
    // running one; without an application object there is nothing to process.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tarnex::esquema
