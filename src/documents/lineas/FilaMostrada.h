#pragma once

#include <QStringList>

namespace tarnex {

// A grid row of a shown document.
struct FilaMostrada {
    QStringList celdas;       // one text a column
    bool negrita = false;     // "Total Partida"
    bool cabecera_albaran = false;
    bool vacia = false;       // a reference to a note that is gone
    QString marca{};          // where the row came from, for the window (`ModeloLineas::marca`)
};

}  // namespace tarnex
