/*
 * Feeds a grid from a row reader in pages of 256 rows, keeping a limited number of them in memory.
 * fija shows the first page, fetchMore lengthens the model a page at a time, and data gets its
 * cell through fila, which reads a dropped page again. Both ways of reading store through guarda,
 * which keeps paginas_ and uso_ holding the same page numbers.
 */
#include "admin/ModeloFilas.h"

#include "core/text/Formato.h"

#include <algorithm>

namespace tarnex {

namespace {
// With 256 rows to a page, at most 64 * 256 = 16384 rows are held at once.
constexpr std::size_t PaginasGuardadas = 64;
}

void ModeloFilas::fija(std::unique_ptr<LectorFilas> lector) {
    // The model is emptied in a reset of its own before anything is read, so that an exception
    // from the first read leaves a consistent empty grid.
    beginResetModel();
    lector_.reset();
    paginas_.clear();
    uso_.clear();
    filas_ = 0;
    fin_ = true;
    endResetModel();
    if (!lector) return;
    std::vector<QVariantList> primera = lector->lee(0, Pagina);
    beginResetModel();
    lector_ = std::move(lector);
    filas_ = static_cast<qint64>(primera.size());
    // A short page marks the end. After 256 rows exactly, the end is not known until fetchMore
    // gets an empty page.
    fin_ = filas_ < Pagina;
    guarda(0, std::move(primera));
    endResetModel();
}

int ModeloFilas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_);
}

int ModeloFilas::columnCount(const QModelIndex& padre) const {
    return padre.isValid() || !lector_ ? 0 : static_cast<int>(lector_->columnas().size());
}

QVariant ModeloFilas::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && lector_ && seccion < lector_->columnas().size())
        return lector_->columnas().at(seccion);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

QString ModeloFilas::texto(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("(Binario)");
    return formatea(v, std::nullopt, 0, false);
}

QVariant ModeloFilas::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::TextAlignmentRole)) return {};
    // A row whose page cannot be read again shows as an empty cell; the row count stays as it is.
    const QVariantList* f = fila(i.row());
    if (!f || i.column() >= f->size()) return {};
    const QVariant& v = f->at(i.column());
    if (rol == Qt::TextAlignmentRole) {
        switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return {};
        }
    }
    return texto(v);
}

bool ModeloFilas::canFetchMore(const QModelIndex& padre) const {
    return !padre.isValid() && lector_ && !fin_;
}

void ModeloFilas::fetchMore(const QModelIndex& padre) {
    if (!canFetchMore(padre)) return;
    std::vector<QVariantList> nuevas;
    try {
        nuevas = lector_->lee(filas_, Pagina);
    } catch (const std::exception&) {
        // The file went away or is locked: the grid keeps what it has.
        fin_ = true;
        return;
    }
    if (nuevas.empty()) {
        fin_ = true;
        return;
    }
    const int n = static_cast<int>(nuevas.size());
    beginInsertRows({}, static_cast<int>(filas_), static_cast<int>(filas_) + n - 1);
    // While fin_ is false each page so far was full, so filas_ is a multiple of Pagina: with 512
    // rows shown, the new ones are page 2.
    guarda(filas_ / Pagina, std::move(nuevas));
    filas_ += n;
    fin_ = n < Pagina;
    endInsertRows();
}

// Row 600 is entry 88 of page 2 (600 - 2 * 256). The pointer leads into the stored page and holds
// only until that page is dropped or replaced, so callers use it at once.
const QVariantList* ModeloFilas::fila(qint64 r) const {
    const qint64 pagina = r / Pagina;
    auto it = paginas_.find(pagina);
    if (it == paginas_.end()) {
        try {
            guarda(pagina, lector_->lee(pagina * Pagina, Pagina));
        } catch (const std::exception&) {
            return nullptr;
        }
        it = paginas_.find(pagina);
    } else {
        uso_.remove(pagina);
        uso_.push_front(pagina);
    }
    const auto& filas = it->second;
    const auto dentro = static_cast<std::size_t>(r - pagina * Pagina);
    return dentro < filas.size() ? &filas[dentro] : nullptr;
}

void ModeloFilas::guarda(qint64 pagina, std::vector<QVariantList> filas) const {
    paginas_[pagina] = std::move(filas);
    uso_.remove(pagina);
    // The new page goes to the front before the trimming, which takes from the back, so it is not
    // the one dropped.
    uso_.push_front(pagina);
    while (uso_.size() > PaginasGuardadas) {
        paginas_.erase(uso_.back());
        uso_.pop_back();
    }
}

}  // namespace tarnex
