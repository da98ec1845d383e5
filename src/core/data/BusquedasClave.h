#pragma once

// Keyed lookups and field updates on the company database: each call opens the table, looks the
// key up on its first index and closes it again, so every window sees the current data.

#include <QString>
#include <QVariant>


namespace tarnex {

// What the lookups and the code checks show for a code that is not in its table.
inline QString marca_no_existe() {
    return QStringLiteral(" ¡¡ NO EXISTE !! ");
}

// True when the key is in the table (first index, "=", or ">=" with `mayor_igual`). A failure
// shows the standard error message and gives false.
bool existe_registro(const QString& tabla, const QVariant& clave, bool mayor_igual = false);
// The same in the users database (`FicheroUsuarios`).
bool existe_en_usuarios(const QString& tabla, const QVariant& clave);
// The first field of the first record whose second-index key is at or after `clave`, as plain
// text; empty when there is none (or on a failure, after the standard error message).
QString valor_siguiente(const QString& tabla, const QString& clave);
// The display text of a field of the record with that key: the value, "key - value" with
// `con_codigo`; for a missing key "key - " + marker, the key, the marker or nothing, after the two
// flags. Never shows anything: a failure gives the empty text.
QString descripcion_codigo(const QString& tabla, const QVariant& clave, const QString& campo,
                           bool con_codigo = false, bool marca_inexistente = false);
// An article's own code for a code that is either an article code or a supplier's reference
// ("ART_ZRPRO"); any other text comes back unchanged.
QString referencia_articulo(const QString& codigo);
// Sets one field of the record with that key (nothing when the key is missing). With `todos`,
// every record whose first field equals the key. A failure shows the standard error message and
// changes nothing.
void actualiza_campo(const QString& tabla, const QVariant& clave, const QString& campo,
                     const QVariant& valor, bool todos = false);
// The display text of a field of the table's first record (preceded by " - " with `prefijo`).
QString texto_registro(const QString& tabla, const QString& campo, bool prefijo = false);

}  // namespace tarnex
