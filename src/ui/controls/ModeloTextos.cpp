/*
 * Serves rows of texts to Qt views, with sorting by column and an optional tick box in the first
 * column. The texts and the box states sit in two parallel vectors, so an insertion, removal or
 * sort must change both alike. A box state is 0 for unticked, 1 for ticked and 2 for a row without
 * a box. The chosen sort column is remembered, so edits can put the rows back in order. The free
 * functions at the end connect a view's clicks to sorting and ticking.
 */
#include "ui/controls/ModeloTextos.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <utility>

namespace tarnex {

// Replaces the whole content inside a model reset, so views drop their indexes to the old rows.
// Rows appear as given, with no tick and no sort column, until sort is called; the right-aligned
// columns are kept.
void ModeloTextos::fija(const QStringList& cabeceras, std::vector<QStringList> filas) {
    beginResetModel();
    cabeceras_ = cabeceras;
    filas_ = std::move(filas);
    marcas_.assign(filas_.size(), 0);
    columna_ = -1;
    orden_ = Qt::AscendingOrder;
    endResetModel();
}

void ModeloTextos::alinea_derecha(const QSet<int>& columnas) {
    derecha_ = columnas;
    // An empty model has no valid index to announce, so the signal is sent only when there are
    // rows.
    if (!filas_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ModeloTextos::ordena_columna(int columna) {
    // A first click on a column sorts ascending, a second descending, a third ascending again;
    // moving to another column starts at ascending.
    sort(columna, columna == columna_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ModeloTextos::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna >= columnCount()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    columna_ = columna;
    orden_ = orden;
    // Positions are sorted rather than rows, so the same permutation can then move texts, box
    // states and persistent indexes. For rows C, A, B ascending, nuevo_orden is {1, 2, 0} (old row
    // at each new place) and destino is {2, 0, 1} (new place of each old row).
    std::vector<int> nuevo_orden(filas_.size());
    for (size_t i = 0; i < nuevo_orden.size(); ++i) nuevo_orden[i] = int(i);
    // Rows that compare alike keep their order, as an item list keeps them.
    std::stable_sort(nuevo_orden.begin(), nuevo_orden.end(), [&](int a, int b) {
        // Cells compare as text, so "10" comes before "9". A row too short for the column compares
        // as an empty text.
        const int c = filas_[size_t(a)].value(columna).compare(filas_[size_t(b)].value(columna), mayusculas_);
        // Descending swaps the test instead of reversing the result, so equal rows keep their
        // order both ways.
        return orden == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<QStringList> ordenadas;
    ordenadas.reserve(filas_.size());
    std::vector<char> marcas(filas_.size());
    std::vector<int> destino(filas_.size());
    for (size_t i = 0; i < nuevo_orden.size(); ++i) {
        ordenadas.push_back(std::move(filas_[size_t(nuevo_orden[i])]));
        marcas[i] = marcas_[size_t(nuevo_orden[i])];
        destino[size_t(nuevo_orden[i])] = int(i);
    }
    filas_ = std::move(ordenadas);
    marcas_ = std::move(marcas);
    // The marked row stays the row the user marked.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    // Built from old positions, so it needs destino; a view's selection and current row follow
    // their records through these indexes.
    for (const QModelIndex& i : antes) despues << index(destino[size_t(i.row())], i.column());
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeloTextos::reordena() {
    // Does nothing while no column has been sorted, which leaves the rows in insertion order.
    if (columna_ >= 0) sort(columna_, orden_);
}

// The row may move from the end to its sorted place, so its position after the call is not
// necessarily the last.
void ModeloTextos::anade(const QStringList& fila, bool marcada) {
    anade(std::vector<QStringList>{fila}, {marcada});
    reordena();
}

// Appends without sorting, so a batch costs one insertion; a caller that wants the order kept
// calls reordena afterwards. When `marcas` is shorter than `filas`, the remaining rows start
// unticked.
void ModeloTextos::anade(std::vector<QStringList> filas, const std::vector<bool>& marcas) {
    if (filas.empty()) return;
    const int n = rowCount();
    beginInsertRows({}, n, n + int(filas.size()) - 1);
    for (size_t i = 0; i < filas.size(); ++i) {
        filas_.push_back(std::move(filas[i]));
        marcas_.push_back(i < marcas.size() && marcas[i] ? 1 : 0);
    }
    endInsertRows();
}

bool ModeloTextos::marcada(int fila) const {
    return fila >= 0 && fila < rowCount() && marcas_[size_t(fila)] == 1;
}

void ModeloTextos::quita_casilla(int fila) {
    if (fila < 0 || fila >= rowCount()) return;
    // State 2 also makes marca and setData refuse the row from then on.
    marcas_[size_t(fila)] = 2;
    emit dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

bool ModeloTextos::con_casilla(int fila) const {
    return casillas_ && fila >= 0 && fila < rowCount() && marcas_[size_t(fila)] != 2;
}

void ModeloTextos::marca(int fila, bool si) {
    // Ignores rows without a box, so state 2 is not overwritten by a tick.
    if (!con_casilla(fila)) return;
    marcas_[size_t(fila)] = si ? 1 : 0;
    emit dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

void ModeloTextos::pon_texto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return;
    // The reference is valid only up to the sort below, which rebuilds the vector. Short rows are
    // first padded with empty texts up to the column.
    QStringList& f = filas_[size_t(fila)];
    while (f.size() <= columna) f << QString();
    f[columna] = texto;
    emit dataChanged(index(fila, columna), index(fila, columna));
    // Only a change in the sorted column can alter the order; the row may then no longer be at
    // `fila`.
    if (columna == columna_) reordena();
}

void ModeloTextos::quita(int fila) {
    if (fila < 0 || fila >= rowCount()) return;
    beginRemoveRows({}, fila, fila);
    filas_.erase(filas_.begin() + fila);
    marcas_.erase(marcas_.begin() + fila);
    endRemoveRows();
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
    // An invalid QVariant here makes the view draw no box at all, unlike Unchecked, which draws an
    // empty one.
    if (rol == Qt::CheckStateRole)
        return i.column() == 0 && con_casilla(i.row()) ? QVariant(marcada(i.row()) ? Qt::Checked : Qt::Unchecked)
                                                      : QVariant();
    if (rol == Qt::ToolTipRole && ayuda_.contains(i.column())) return texto(i.row(), i.column());
    if (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole) return {};
    return texto(i.row(), i.column());
}

bool ModeloTextos::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    if (rol != Qt::CheckStateRole || !i.isValid() || i.column() != 0 || !con_casilla(i.row())) return false;
    // Any value other than Checked, a partial check included, unticks the row.
    marca(i.row(), valor.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ModeloTextos::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && i.column() == 0 && con_casilla(i.row())) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloTextos::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o == Qt::Horizontal && rol == Qt::TextAlignmentRole && derecha_.contains(seccion))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (o != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    return cabeceras_.value(seccion);
}

void muestra_marca(QTreeView* vista, const ModeloTextos& modelo) {
    for (int c = 0; c < modelo.columnCount(); ++c)
        if (const int m = modelo.marca_orden(c)) {
            vista->header()->setSortIndicatorShown(true);
            vista->header()->setSortIndicator(c, m == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    vista->header()->setSortIndicatorShown(false);
}

namespace {

// The rows' boxes taken by a click anywhere on their row: the box alone is a small target, and a
// click on the name only selected the row, which the window then read as not ticked.
class DelegadoCasillas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool editorEvent(QEvent* e, QAbstractItemModel* modelo, const QStyleOptionViewItem& o, const QModelIndex& i) override {
        // The click may land on any column, but the box belongs to the first one of the same row.
        const QModelIndex casilla = i.siblingAtColumn(0);
        if (modelo && casilla.isValid() && (casilla.flags() & Qt::ItemIsUserCheckable)) {
            if (e->type() == QEvent::MouseButtonDblClick) {
                // The double click's second release is the same choice, not another.
                doble_ = true;
                return true;
            }
            if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                // A double click arrives as release, double click, release: the first release
                // toggles, and this one only clears the flag.
                if (std::exchange(doble_, false)) return true;
                const bool marcada = casilla.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                modelo->setData(casilla, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                // Returning here keeps the base delegate from toggling the box a second time when
                // the click lands on it.
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(e, modelo, o, i);
    }

private:
    // True from a double click until the release that ends it.
    bool doble_ = false;
};

}  // namespace

// The view does not take ownership of a delegate set on it, so the view is made its parent to have
// it deleted along with it.
void marca_al_pulsar(QAbstractItemView* vista) { vista->setItemDelegate(new DelegadoCasillas(vista)); }

void ordena_al_pulsar(QTreeView* vista, ModeloTextos* modelo) {
    // With the model as context, the connection ends when the model is destroyed. The arrow is set
    // after sorting because it is read back from the model.
    QObject::connect(vista->header(), &QHeaderView::sectionClicked, modelo, [vista, modelo](int columna) {
        modelo->ordena_columna(columna);
        muestra_marca(vista, *modelo);
    });
}

}  // namespace tarnex
