/*
 * Reads a table view through its model as a numbered grid whose row 0 is the heading, and hands
 * out texts, fonts, pictures, sizes and span marks. The constructor copies the column data and the
 * row count once; cells then come through celda and bloque_de, which keep one block and call
 * lee_bloque when the wanted row lies outside it. A worker posts each block read to the interface
 * thread and waits, so that thread must be running its event loop or the worker never goes on.
 */
#include "ui/controls/impresion/VistaRejilla.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTableView>
#include <QThread>
#include <algorithm>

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
// Decides between a direct read and a posted one. A blocking queued call from the interface thread
// to itself would deadlock, and with no application object there is nothing to post to.
bool en_interfaz() {
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The horizontal flag gives a base of 0, 3 or 6, and top, centre or bottom adds 0, 1 or 2; centre
// is taken when no vertical flag is set. AlignRight with AlignVCenter gives 6 + 1 = 7.
qint32 codigo_alineacion(const QVariant& v) {
    if (!v.isValid()) return 9;
    const auto a = Qt::Alignment(v.toInt());
    const int vertical = (a & Qt::AlignTop) ? 0 : (a & Qt::AlignBottom) ? 2 : 1;
    if (a & Qt::AlignRight) return 6 + vertical;
    if (a & Qt::AlignHCenter) return 3 + vertical;
    return vertical;
}

QImage imagen_de(const QVariant& v) {
    if (v.typeId() == QMetaType::QImage) return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>().toImage();
    if (v.typeId() == QMetaType::QIcon) {
        const QIcon icono = v.value<QIcon>();
        // An icon has no single image, so the first size it lists is rendered; one that lists none
        // gives a null image.
        const auto tamanos = icono.availableSizes();
        if (!tamanos.isEmpty()) return icono.pixmap(tamanos.first()).toImage();
    }
    return {};
}
}  // namespace

VistaRejilla::VistaRejilla(QTableView* grid, bool solo_textos) : grid_(grid), solo_textos_(solo_textos) {
    if (!grid_) return;
    const QModelIndex i = grid_->currentIndex();
    fila_ = i.isValid() ? i.row() + 1 : 0;
    col_ = i.isValid() ? std::max(i.column(), 0) : 0;
    filas_ = filas(grid_);
    fuente_ = grid_->font();
    // A header that has not been laid out yet can report height 0; its size hint is used then.
    const int h = grid_->horizontalHeader()->height();
    alto_cabecera_ = (h > 0 ? h : grid_->horizontalHeader()->sizeHint().height()) * TwipsPorPixel;
    const QFont fuente_cabecera = grid_->horizontalHeader()->font();
    for (int c = 0; c < columnas(grid_); ++c) {
        Columna col;
        col.ancho = grid_->isColumnHidden(c) ? 0 : grid_->columnWidth(c) * TwipsPorPixel;
        // One alignment serves the whole column: the first data row's, or the heading's when that
        // row gives none or the grid is empty.
        QVariant a = filas_ > 0 ? dato(grid_, 1, c, Qt::TextAlignmentRole) : QVariant();
        if (!a.isValid()) a = dato(grid_, 0, c, Qt::TextAlignmentRole);
        col.alineacion = codigo_alineacion(a);
        col.titulo = dato(grid_, 0, c, Qt::DisplayRole).toString();
        const QVariant f = dato(grid_, 0, c, Qt::FontRole);
        col.fuente_titulo = f.isValid() ? f.value<QFont>() : fuente_cabecera;
        columnas_.push_back(col);
    }
    combina_col_.assign(columnas_.size(), 0);
    // Aims at about 8192 cells a block within 16 to 1024 rows: 10 columns give 819 rows, 600
    // columns would give 13 and are raised to 16. The inner max avoids a division by zero when
    // there are no columns.
    filas_bloque_ = std::clamp<qint32>(8192 / std::max<qint32>(Cols(), 1), 16, 1024);
}

void VistaRejilla::lee_bloque(Bloque& b, qint32 primera) const {
    const auto lee = [&] {
        const qint32 n = std::min(filas_bloque_, filas_ - primera);
        const int cols = Cols();
        b.primera = primera;
        b.filas = n;
        // Everything is sized and reset before the model is read, so a row the model no longer has
        // keeps empty texts and height 0.
        b.celdas.assign(static_cast<std::size_t>(n) * cols, {});
        b.combina.assign(static_cast<std::size_t>(n), 0);
        b.altos.assign(static_cast<std::size_t>(n), 0);
        b.combina_col.assign(static_cast<std::size_t>(cols), 0);
        const QAbstractItemModel* m = grid_->model();
        // The view may have lost rows since it was read (it never should while a run holds its
        // window); a missing row reads empty.
        const qint32 hay = m ? m->rowCount() : 0;
        const QFont normal = grid_->font();
        for (qint32 r = 0; r < n; ++r) {
            const qint32 fila = primera + r;
            if (fila >= hay) break;
            if (!solo_textos_) b.altos[r] = grid_->rowHeight(fila) * TwipsPorPixel;
            for (int c = 0; c < cols; ++c) {
                Celda& celda = b.celdas[static_cast<std::size_t>(r) * cols + c];
                const QModelIndex i = m->index(fila, c);
                celda.texto = i.data(Qt::DisplayRole).toString();
                if (solo_textos_) continue;
                const QVariant f = i.data(Qt::FontRole);
                celda.fuente = f.isValid() ? f.value<QFont>() : normal;
                celda.imagen = imagen_de(i.data(Qt::DecorationRole));
                if (grid_->columnSpan(fila, c) > 1) b.combina[r] = 1;
                if (grid_->rowSpan(fila, c) > 1) b.combina_col[c] = 1;
            }
        }
    };
    // The lambda refers to b and primera by reference; they stay valid because the blocking call
    // returns only after it has run.
    if (en_interfaz())
        lee();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), lee, Qt::BlockingQueuedConnection);
    // Marks are joined only when this block continues the rows already seen, so visto_hasta_ means
    // that every row before it has been counted. A block read out of order leaves both members
    // untouched.
    if (primera == visto_hasta_) {
        for (std::size_t c = 0; c < combina_col_.size(); ++c) combina_col_[c] |= b.combina_col[c];
        visto_hasta_ = primera + b.filas;
    }
}

// Blocks start at multiples of filas_bloque_: with 819 rows a block, data row 1000 loads from 1000
// - 181 = 819. The reference is to the shared bloque_, whose contents are replaced when another
// block is loaded.
const VistaRejilla::Bloque& VistaRejilla::bloque_de(qint32 fila_datos) const {
    if (bloque_.primera < 0 || fila_datos < bloque_.primera || fila_datos >= bloque_.primera + bloque_.filas)
        lee_bloque(bloque_, fila_datos - fila_datos % filas_bloque_);
    return bloque_;
}

const VistaRejilla::Celda& VistaRejilla::celda(qint32 row, qint32 col) const {
    const Bloque& b = bloque_de(row - 1);
    return b.celdas[static_cast<std::size_t>(row - 1 - b.primera) * Cols() + col];
}

double VistaRejilla::ColWidth(qint32 col) const {
    // On the interface the view itself, as it is now; a worker has the widths it was made with.
    if (en_interfaz() && grid_) return grid_->isColumnHidden(col) ? 0 : grid_->columnWidth(col) * TwipsPorPixel;
    return columnas_.at(static_cast<std::size_t>(col)).ancho;
}

double VistaRejilla::RowHeight(qint32 row) const {
    if (row == 0) return alto_cabecera_;
    const Bloque& b = bloque_de(row - 1);
    return b.altos[static_cast<std::size_t>(row - 1 - b.primera)];
}

qint32 VistaRejilla::ColAlignment(qint32 col) const {
    return columnas_.at(static_cast<std::size_t>(col)).alineacion;
}

bool VistaRejilla::MergeRow(qint32 row) const {
    if (row <= 0 || row > filas_) return false;
    const Bloque& b = bloque_de(row - 1);
    return b.combina[static_cast<std::size_t>(row - 1 - b.primera)] != 0;
}

bool VistaRejilla::MergeCol(qint32 col) const {
    if (col < 0 || col >= Cols()) return false;
    if (visto_hasta_ < filas_) {
        if (en_interfaz()) {
            for (int r = 0; r < filas_; ++r)
                if (grid_->rowSpan(r, col) > 1) return true;
            return false;
        }
        // Off the interface, one walk over the blocks gives every column's mark.
        Bloque b;
        // The local block leaves bloque_ as it was; lee_bloque joins the marks and moves
        // visto_hasta_ to the end, so later calls skip this walk.
        for (qint32 p = visto_hasta_; p < filas_; p += filas_bloque_) lee_bloque(b, p);
    }
    return combina_col_[static_cast<std::size_t>(col)] != 0;
}

QString VistaRejilla::TextMatrix(qint32 row, qint32 col) const {
    if (col < 0 || col >= Cols()) return {};
    if (row == 0) return columnas_[static_cast<std::size_t>(col)].titulo;
    if (row < 0 || row > filas_) return {};
    return celda(row, col).texto;
}

QFont VistaRejilla::CellFont(qint32 row, qint32 col) const {
    if (col < 0 || col >= Cols()) return fuente_;
    if (row == 0) return columnas_[static_cast<std::size_t>(col)].fuente_titulo;
    if (row < 0 || row > filas_) return fuente_;
    return celda(row, col).fuente;
}

QImage VistaRejilla::CellPicture(qint32 row, qint32 col) const {
    if (row <= 0 || row > filas_ || col < 0 || col >= Cols()) return {};
    return celda(row, col).imagen;
}

// Row 0, or a cell outside the model as it is now, leaves the widget's current cell alone; grid
// row 3 selects model row 2.
void VistaRejilla::sincroniza() {
    const auto fija = [this] {
        if (fila_ >= 1 && fila_ - 1 < filas(grid_) && col_ >= 0 && col_ < columnas(grid_))
            grid_->setCurrentIndex(grid_->model()->index(fila_ - 1, col_));
    };
    if (en_interfaz())
        fija();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fija, Qt::BlockingQueuedConnection);
}

}  // namespace tarnex
