#pragma once

// Saved listings: the choices of a general listing in a small INI file ("Fichero", "Campos",
// "Seleccion", "Opciones"), written afresh at each save and read back into a plain listing of the
// same table.

#include "reports/listados/DefinicionListado.h"

#include <QString>

namespace tarnex::listados {

// Writes the file anew (nothing of an earlier file of that name is kept). Throws ErrorTarnex when
// it cannot be written; the earlier file is then left as it was.
void guarda_fichero_listado(const QString& ruta, const DefinicionListado& d);

// The table and kind a file names. A file that cannot be read gives empty texts.
struct TablasFichero {
    QString Tabla;
    QString tabla2;
};
TablasFichero lee_tablas_fichero(const QString& ruta);

// Whether the listing window lists that table (and kind): only the tables its openers pass, a
// kind only with its own header table.
bool tabla_listable(const QString& tabla, const QString& tabla2);
// Treasury tables, whose listings ask for the level-1 option password.
bool es_tabla_tesoreria(const QString& tabla);

// Applies the marked fields, rows, first order and options of the file to a listing already set up
// for its table. Values that the lists no longer hold are passed over.
void carga_fichero_listado(const QString& ruta, DefinicionListado& d);

// The name proposed for a save: "Listado de " + the display name + ".ini".
QString nombre_fichero_propuesto(const DefinicionListado& d);

}  // namespace tarnex::listados
