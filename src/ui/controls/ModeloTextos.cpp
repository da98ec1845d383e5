#include "ui/controls/ModeloTextos.h"

#include <algorithm>

namespace tarnex {

void ModeloTextos::fija(const QStringList& cabeceras, std::vector<QStringList> filas) {
    beginResetModel();
    cabeceras_ = cabeceras;
    filas_ = std::move(filas);
    columna_ = -1;
    orden_ = Qt::AscendingOrder;
    endResetModel();
}

void ModeloTextos::alinea_derecha(const QSet<int>& columnas) {
    derecha_ = columnas;
    if (!filas_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ModeloTextos::ordena_columna(int columna) {
    sort(columna, columna == columna_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ModeloTextos::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna >= columnCount()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    columna_ = columna;
    orden_ = orden;
    // Rows that compare alike keep their order, as an item list keeps them.
    std::stable_sort(filas_.begin(), filas_.end(), [&](const QStringList& a, const QStringList& b) {
        return orden == Qt::AscendingOrder ? a.value(columna) < b.value(columna) : b.value(columna) < a.value(columna);
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString ModeloTextos::texto(int fila, int columna) const {
    return fila >= 0 && fila < rowCount() ? filas_[size_t(fila)].value(columna) : QString();
}

int ModeloTextos::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloTextos::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(cabeceras_.size()); }

QVariant ModeloTextos::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    if (rol == Qt::TextAlignmentRole && derecha_.contains(i.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (rol == Qt::ToolTipRole && ayuda_.contains(i.column())) return texto(i.row(), i.column());
    if (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole) return {};
    return texto(i.row(), i.column());
}

QVariant ModeloTextos::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    return cabeceras_.value(seccion);
}

}  // namespace tarnex
