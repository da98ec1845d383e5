#pragma once

// A flat table model whose cells hash apart.
//
// Qt hashes a model index as row * 16 + column + internal id, so with the id left at 0 every cell of
// a grid wider than 16 columns shares its hash with cells of the rows around it. The persistent
// indexes kept for each cell a screen reader visits then pile into a few hash slots, and closing the
// grid after a walk over thousands of cells took minutes. An id of row * (columns - 16) makes the
// hash row * columns + column: one slot for each cell.
//
// The id follows the column count. When columns come or go without a reset, Qt moves only the
// persistent indexes right of the change; the others are given their new ids here, so that one kept
// from before (the current cell, a selection, a screen reader's cell) still equals its cell's index.

#include <QAbstractTableModel>

namespace tarnex {

class ModeloTabla : public QAbstractTableModel {
public:
    explicit ModeloTabla(QObject* padre = nullptr);

    // The internal id that gives cell (fila, columna) a hash of its own among `columnas` columns.
    static quintptr id_celda(int fila, int columnas) {
        return columnas > 16 ? quintptr(fila) * quintptr(columnas - 16) : 0;
    }

    QModelIndex index(int fila, int columna, const QModelIndex& padre = {}) const override {
        if (fila < 0 || columna < 0) return {};
        const int columnas = columnCount(padre);
        if (columna >= columnas || fila >= rowCount(padre)) return {};
        return createIndex(fila, columna, id_celda(fila, columnas));
    }

private:
    // The persistent indexes given the ids of the present column count.
    void renueva_persistentes();
};

}  // namespace tarnex
