#include "ui/controls/impresion/VistaRejilla.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTableWidget>

namespace tarnex {

VistaRejilla::VistaRejilla(QTableWidget* grid) : grid_(grid) {
    if (grid_) {
        fila_ = grid_->currentRow() >= 0 ? grid_->currentRow() + 1 : 0;
        col_ = std::max(grid_->currentColumn(), 0);
    }
}

qint32 VistaRejilla::Rows() const {
    return grid_ ? grid_->rowCount() + 1 : 0;
}

qint32 VistaRejilla::Cols() const {
    return grid_ ? grid_->columnCount() : 0;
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
    const QTableWidgetItem* item = grid_->rowCount() > 0 ? grid_->item(0, col) : nullptr;
    if (!item) item = grid_->horizontalHeaderItem(col);
    if (!item) return 9;
    const QVariant v = item->data(Qt::TextAlignmentRole);
    if (!v.isValid()) return 9;
    const auto a = Qt::Alignment(v.toInt());
    const int vertical = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
    if (a & Qt::AlignRight) return 6 + vertical;
    if (a & Qt::AlignHCenter) return 3 + vertical;
    return vertical;
}

bool VistaRejilla::MergeRow(qint32 row) const {
    if (row == 0) return false;
    for (int c = 0; c < grid_->columnCount(); ++c)
        if (grid_->columnSpan(row - 1, c) > 1) return true;
    return false;
}

bool VistaRejilla::MergeCol(qint32 col) const {
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (grid_->rowSpan(r, col) > 1) return true;
    return false;
}

QString VistaRejilla::TextMatrix(qint32 row, qint32 col) const {
    const QTableWidgetItem* item =
        row == 0 ? grid_->horizontalHeaderItem(col) : grid_->item(row - 1, col);
    if (item) return item->text();
    if (row == 0) return grid_->model()->headerData(col, Qt::Horizontal).toString();
    return {};
}

QFont VistaRejilla::CellFont(qint32 row, qint32 col) const {
    const QTableWidgetItem* item =
        row == 0 ? grid_->horizontalHeaderItem(col) : grid_->item(row - 1, col);
    if (item && item->data(Qt::FontRole).isValid()) return item->font();
    return row == 0 ? grid_->horizontalHeader()->font() : grid_->font();
}

QImage VistaRejilla::CellPicture(qint32 row, qint32 col) const {
    if (row == 0) return {};
    const QTableWidgetItem* item = grid_->item(row - 1, col);
    if (!item) return {};
    const QVariant v = item->data(Qt::DecorationRole);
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
    if (fila_ >= 1 && fila_ - 1 < grid_->rowCount() && col_ >= 0 && col_ < grid_->columnCount())
        grid_->setCurrentCell(fila_ - 1, col_);
}

}  // namespace tarnex
