#include "ui/controls/impresion/VistaRejilla.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTableView>

namespace tarnex {

namespace {
QVariant dato(const QTableView* g, qint32 row, qint32 col, int rol) {
    const QAbstractItemModel* m = g->model();
    if (!m) return {};
    return row == 0 ? m->headerData(col, Qt::Horizontal, rol) : m->index(row - 1, col).data(rol);
}
int filas(const QTableView* g) {
    return g && g->model() ? g->model()->rowCount() : 0;
}
int columnas(const QTableView* g) {
    return g && g->model() ? g->model()->columnCount() : 0;
}
}  // namespace

VistaRejilla::VistaRejilla(QTableView* grid) : grid_(grid) {
    if (grid_) {
        const QModelIndex i = grid_->currentIndex();
        fila_ = i.isValid() ? i.row() + 1 : 0;
        col_ = i.isValid() ? std::max(i.column(), 0) : 0;
    }
}

qint32 VistaRejilla::Rows() const {
    return grid_ ? filas(grid_) + 1 : 0;
}

qint32 VistaRejilla::Cols() const {
    return columnas(grid_);
}

double VistaRejilla::ColWidth(qint32 col) const {
    if (grid_->isColumnHidden(col)) return 0;
    return grid_->columnWidth(col) * TwipsPorPixel;
}

double VistaRejilla::RowHeight(qint32 row) const {
    if (row == 0) {
        const int h = grid_->horizontalHeader()->height();
        return (h > 0 ? h : grid_->horizontalHeader()->sizeHint().height()) * TwipsPorPixel;
    }
    return grid_->rowHeight(row - 1) * TwipsPorPixel;
}

qint32 VistaRejilla::ColAlignment(qint32 col) const {
    QVariant v = filas(grid_) > 0 ? dato(grid_, 1, col, Qt::TextAlignmentRole) : QVariant();
    if (!v.isValid()) v = dato(grid_, 0, col, Qt::TextAlignmentRole);
    if (!v.isValid()) return 9;
    const auto a = Qt::Alignment(v.toInt());
    const int vertical = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
    if (a & Qt::AlignRight) return 6 + vertical;
    if (a & Qt::AlignHCenter) return 3 + vertical;
    return vertical;
}

bool VistaRejilla::MergeRow(qint32 row) const {
    if (row == 0) return false;
    for (int c = 0; c < columnas(grid_); ++c)
        if (grid_->columnSpan(row - 1, c) > 1) return true;
    return false;
}

bool VistaRejilla::MergeCol(qint32 col) const {
    for (int r = 0; r < filas(grid_); ++r)
        if (grid_->rowSpan(r, col) > 1) return true;
    return false;
}

QString VistaRejilla::TextMatrix(qint32 row, qint32 col) const {
    return dato(grid_, row, col, Qt::DisplayRole).toString();
}

QFont VistaRejilla::CellFont(qint32 row, qint32 col) const {
    const QVariant v = dato(grid_, row, col, Qt::FontRole);
    if (v.isValid()) return v.value<QFont>();
    return row == 0 ? grid_->horizontalHeader()->font() : grid_->font();
}

QImage VistaRejilla::CellPicture(qint32 row, qint32 col) const {
    if (row == 0) return {};
    const QVariant v = dato(grid_, row, col, Qt::DecorationRole);
    if (v.canConvert<QImage>() && v.typeId() == QMetaType::QImage) return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>().toImage();
    if (v.typeId() == QMetaType::QIcon) {
        const QIcon icono = v.value<QIcon>();
        const auto tamanos = icono.availableSizes();
        if (!tamanos.isEmpty()) return icono.pixmap(tamanos.first()).toImage();
    }
    return {};
}

QFont VistaRejilla::Font() const {
    return grid_->font();
}

void VistaRejilla::sincroniza() {
    if (fila_ >= 1 && fila_ - 1 < filas(grid_) && col_ >= 0 && col_ < columnas(grid_))
        grid_->setCurrentIndex(grid_->model()->index(fila_ - 1, col_));
}

}  // namespace tarnex
