#pragma once

// The width a search list's column must have at least: its caption with the sort mark it may
// carry, as the list measures it.

#include "ui/dialogs/search/ModeloRegistros.h"

#include <QFontMetrics>

namespace tarnex::prueba {

inline int ancho_titulo_busqueda(const QFontMetrics& medida, const busqueda::ModeloRegistros& m, int columna) {
    return busqueda::ancho_twips(
        medida,
        m.headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString().remove(QStringLiteral(" ▲")) +
            QStringLiteral(" ▲"));
}

}  // namespace tarnex::prueba
