#pragma once

// Saved searches: one small INI file per search in "HISTORIAL" of the program folder, named by
// the entity word and the name the user gave ("ClientesBusqueda_01.ini"). The files are UTF-8
// and keep every text whole (any character, any length, line breaks); files written in
// Windows-1252 by earlier versions still read.

#include "ui/dialogs/search/ConsultaBusqueda.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tarnex::busqueda {

// What a saved search keeps of the dialog: the table, the items selected in the fields list,
// the mode with its fields, bounds, option and text, and the composite-articles box.
struct BusquedaGuardada {
    QString Tabla;
    QStringList campos;
    Modo modo = Modo::Busqueda;
    std::optional<Modo> modo_leido;  // after reading: the last mode marked "SI", if any
    QString campo_seleccion, desde, hasta;
    QString campo_busqueda, opcion_busqueda, texto_busqueda;
    bool solo_compuestos = false;
};

// The saved searches of an entity: the names, in the order the folder gives them.
QStringList lista_historial(const QString& entidad);
// "Busqueda_01" for an empty list, "Busqueda_12" when eleven are listed.
QString nombre_propuesto(int listadas);
// Whether a name can be a saved search's: not empty and without a folder in it ("/", "\" or
// "..") so that the file stays in "HISTORIAL".
bool nombre_valido(const QString& nombre);
// Writes the file anew (creating "HISTORIAL" when missing). Throws ErrorTarnex when it cannot be
// written; a name that is not valid is refused with 3044.
void guarda_historial(const QString& entidad, const QString& nombre, const BusquedaGuardada& b);
// Reads a saved search. `items` are the items of the dialog's fields list: each is selected when
// the file says "SI" for it. A missing file reads as empty values.
BusquedaGuardada lee_historial(const QString& entidad, const QString& nombre,
                               const QStringList& items);

}  // namespace tarnex::busqueda
