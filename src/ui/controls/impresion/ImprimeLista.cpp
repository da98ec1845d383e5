#include "ui/controls/impresion/ImprimeLista.h"

#include "ui/controls/impresion/modRutinas34.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>

namespace tarnex {

namespace {

int ancho_columna(QAbstractItemView* lista, int c) {
    if (auto* t = qobject_cast<QTreeView*>(lista)) return t->isColumnHidden(c) ? 0 : t->columnWidth(c);
    if (auto* t = qobject_cast<QTableView*>(lista)) return t->isColumnHidden(c) ? 0 : t->columnWidth(c);
    return 100;
}

}  // namespace

void imprime_lista(QAbstractItemView* lista, const QString& titulo, bool solo_seleccion,
                   const QString& subtitulo1, const QString& subtitulo2, const QString& cierre1,
                   const QString& cierre2, bool fin, bool cabecera, bool /*datos_empresa*/) {
    // The grid printer does the paging; the list is copied into a grid of the same shape.
    QTableWidget copia;
    const QAbstractItemModel* m = lista ? lista->model() : nullptr;
    if (m) {
        const int columnas = m->columnCount();
        copia.setColumnCount(columnas);
        for (int c = 0; c < columnas; ++c) {
            auto* h = new QTableWidgetItem(m->headerData(c, Qt::Horizontal).toString());
            h->setData(Qt::TextAlignmentRole, m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole));
            copia.setHorizontalHeaderItem(c, h);
            copia.setColumnWidth(c, ancho_columna(lista, c));
        }
        const QItemSelectionModel* sel = lista->selectionModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (solo_seleccion && (!sel || !sel->isRowSelected(r, QModelIndex()))) continue;
            const int fila = copia.rowCount();
            copia.insertRow(fila);
            for (int c = 0; c < columnas; ++c) {
                const QModelIndex i = m->index(r, c);
                auto* it = new QTableWidgetItem(i.data().toString());
                const QVariant a = i.data(Qt::TextAlignmentRole);
                it->setData(Qt::TextAlignmentRole,
                            a.isValid() ? a : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter)));
                copia.setItem(fila, c, it);
            }
        }
    }
    imprime_rejilla(&copia, titulo, subtitulo1, subtitulo2, cierre1, cierre2, fin, cabecera);
}

}  // namespace tarnex
