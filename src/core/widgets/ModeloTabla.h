#pragma once

// A flat table model whose cells hash apart.
//
// Qt hashes a model index as row * 16 + column + internal id, so with the id left at 0 every cell of
// a grid wider than 16 columns shares its hash with cells of the rows around it. The persistent
// indexes kept for each cell a screen reader visits then pile into a few hash slots, and closing the
// grid after a walk over thousands of cells took minutes. An id of row * (columns - 16) makes the
// hash row * columns + column: one slot for each cell.

#include <QAbstractTableModel>

namespace tarnex {

class ModeloTabla : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The internal id that gives cell (fila, columna) a hash of its own among `columnas` columns.
    static quintptr id_celda(int fila, int columnas) {
        return columnas > 16 ? quintptr(fila) * quintptr(columnas - 16) : 0;
    }

    QModelIndex index(int fila, int columna, const QModelIndex& padre = {}) const override {
        if (!hasIndex(fila, columna, padre)) return {};
        return createIndex(fila, columna, id_celda(fila, columnCount()));
    }
};

}  // namespace tarnex
