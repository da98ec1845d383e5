#pragma once

// What a record list shows, read through its model, and a click on a row as the mouse gives it.

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QStringList>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace tarnex::pruebas {

// The texts of a row, column by column.
inline QStringList fila_de(const QAbstractItemView* vista, int fila) {
    QStringList r;
    const QAbstractItemModel* m = vista->model();
    for (int c = 0; c < m->columnCount(); ++c) r << m->index(fila, c).data().toString();
    return r;
}

// The texts of a column, row by row.
inline QStringList columna_de(const QAbstractItemView* vista, int columna) {
    QStringList r;
    const QAbstractItemModel* m = vista->model();
    for (int f = 0; f < m->rowCount(); ++f) r << m->index(f, columna).data().toString();
    return r;
}

inline QString cabecera_de(const QAbstractItemView* vista, int columna) {
    return vista->model()->headerData(columna, Qt::Horizontal).toString();
}

// The row of the current index, -1 when none is.
inline int fila_actual(const QAbstractItemView* vista) {
    return vista->currentIndex().isValid() ? vista->currentIndex().row() : -1;
}

// A mouse click on the first cell of a row; the list must be on screen.
inline void pulsa_fila(QAbstractItemView* vista, int fila) {
    const QModelIndex i = vista->model()->index(fila, 0);
    vista->scrollTo(i);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(i).center());
    QApplication::processEvents();
}

// A mouse click on a column heading.
inline void pulsa_cabecera(QTreeView* vista, int columna) {
    QHeaderView* h = vista->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2));
    QApplication::processEvents();
}

// A list whose second row, when a print reads it, does what the user does meanwhile (once): the
// print is then drawing, its job open on the printer.
class ListaConInterrupcion : public QStandardItemModel {
public:
    mutable std::function<void()> al_leer;
    QVariant data(const QModelIndex& i, int rol) const override {
        if (rol == Qt::DisplayRole && i.row() == 1 && al_leer) {
            const auto accion = std::move(al_leer);
            al_leer = {};
            accion();
        }
        return QStandardItemModel::data(i, rol);
    }
};

}  // namespace tarnex::pruebas
