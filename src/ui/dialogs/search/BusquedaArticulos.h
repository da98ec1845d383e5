#pragma once

// The articles search that line grids open to pick articles, several at once: the search dialog
// by name over "Articulos", ticked rows coming back through the shared list of chosen keys.

#include <QString>
#include <QStringList>

namespace tarnex {

struct ArticulosElegidos {
    bool eleccion = false;   // the user confirmed
    QString resultado1, resultado2;
    QStringList claves;      // the codes ticked or highlighted (empty: none came back)
};

// Shows the dialog modally; `no_compuestos` leaves composite articles out, `solo` names the
// dialog's property that keeps it to one kind ("SoloManodeObra", "SoloMaterial"). The shared list
// of chosen keys is back to one empty entry afterwards.
ArticulosElegidos busca_articulos_varios(bool no_compuestos = false, const QString& solo = {});

}  // namespace tarnex
