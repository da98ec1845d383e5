#pragma once

// What a list view shows, read through its model as the user reads it: captions, rows of texts,
// and rows selected or made current as a click would.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMap>
#include <QStringList>
#include <QTreeView>
#include <vector>

namespace tarnex::prueba {

inline int filas(const QAbstractItemView* v) { return v->model() ? v->model()->rowCount() : 0; }
inline int columnas(const QAbstractItemView* v) { return v->model() ? v->model()->columnCount() : 0; }

inline QString texto(const QAbstractItemView* v, int fila, int columna) {
    return v->model()->index(fila, columna).data(Qt::DisplayRole).toString();
}

inline QStringList fila(const QAbstractItemView* v, int f) {
    QStringList r;
    for (int c = 0; c < columnas(v); ++c) r << texto(v, f, c);
    return r;
}

inline QStringList cabeceras(const QAbstractItemView* v) {
    QStringList r;
    for (int c = 0; c < columnas(v); ++c) r << v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return r;
}

// The first column's text -> the text of column `c`, row by row.
inline QMap<QString, QString> columna_por_titulo(const QAbstractItemView* v, int c) {
    QMap<QString, QString> r;
    for (int i = 0; i < filas(v); ++i) r[texto(v, i, 0)] = texto(v, i, c);
    return r;
}

// The first row whose column `c` shows `t`, -1 when none does.
inline int fila_con(const QAbstractItemView* v, int c, const QString& t) {
    for (int i = 0; i < filas(v); ++i)
        if (texto(v, i, c) == t) return i;
    return -1;
}

// Exactly the rows `f` selected, as clicks with Ctrl select them.
inline void selecciona(QAbstractItemView* v, const std::vector<int>& f) {
    v->selectionModel()->clearSelection();
    for (int i : f)
        v->selectionModel()->select(v->model()->index(i, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The row `f` current (and selected alone), as a click leaves it.
inline void hace_actual(QAbstractItemView* v, int f) {
    v->selectionModel()->setCurrentIndex(v->model()->index(f, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tarnex::prueba
