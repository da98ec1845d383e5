/*
 * Fills and shows the lists of the analysis tabs: models that hold rows for Qt's tree views, and
 * helpers that size, sort and read those views. Columns are fixed first, which drops the rows, and
 * rows are then appended. The accumulated figures stay numbers and the documents stay variants
 * until a view asks for text, so formatting happens on reading and other code can still take the
 * raw values. Sorting reorders the stored document rows themselves, so a view's row number indexes
 * the model directly.
 */
#include "masters/common/ListasAnalisis.h"

#include "core/text/Formato.h"
#include "core/text/ImporteLetra.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace tarnex {

// Widens columns whose caption does not fit, leaving 24 pixels beyond the text, and does not
// narrow any. A view without a model is left alone.
void ajusta_cabeceras(QTreeView* lista) {
    const QFontMetrics fm(lista->header()->font());
    const QAbstractItemModel* m = lista->model();
    if (!m) return;
    for (int c = 0; c < m->columnCount(); ++c) {
        const int ancho = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
        if (lista->columnWidth(c) < ancho) lista->setColumnWidth(c, ancho);
    }
}

void ajusta_columnas(QTreeView* lista) {
    const QAbstractItemModel* m = lista->model();
    if (!m) return;
    for (int c = 0; c < m->columnCount(); ++c) {
        // Resizing to contents can also shrink a column, so the earlier width is kept as a floor:
        // a column 120 wide whose contents need 80 goes back to 120.
        const int ancho = lista->columnWidth(c);
        lista->resizeColumnToContents(c);
        if (lista->columnWidth(c) < ancho) lista->setColumnWidth(c, ancho);
    }
    ajusta_cabeceras(lista);
}

// --- Figures -------------------------------------------------------------------------------------

void ModeloFiguras::fija_derecha(const QStringList& cabeceras, std::vector<QStringList> filas, int desde) {
    // Columns from `desde` on are set to the right: with four captions and `desde` 1, columns 1, 2
    // and 3. Both alignment settings are in place before the texts go in, so a repaint that
    // follows finds them matching.
    QSet<int> derecha;
    for (int c = desde; c < cabeceras.size(); ++c) derecha << c;
    alinea_derecha(derecha);
    cabeceras_derecha_ = derecha;
    fija(cabeceras, std::move(filas));
}

QStringList ModeloFiguras::cabeceras() const {
    QStringList r;
    for (int c = 0; c < columnCount(); ++c) r << ModeloTextos::headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return r;
}

QVariant ModeloFiguras::headerData(int seccion, Qt::Orientation o, int rol) const {
    // As an item list's caption set to the right: the same flag, the same look.
    if (o == Qt::Horizontal && rol == Qt::TextAlignmentRole)
        return cabeceras_derecha_.contains(seccion) ? QVariant::fromValue(Qt::Alignment(Qt::AlignRight)) : QVariant();
    return ModeloTextos::headerData(seccion, o, rol);
}

// --- Accumulated figures ---------------------------------------------------------------------------

void ModeloAcumulados::fija_columnas(const QStringList& cabeceras, std::vector<FormatoFigura> formatos) {
    // Columns and rows change inside one reset, because the old rows hold as many values as the
    // old columns needed.
    beginResetModel();
    cabeceras_ = cabeceras;
    formatos_ = std::move(formatos);
    // Column 0 is the row's title and has no format, so there is one format fewer than captions.
    // Missing ones become amounts and extra ones are dropped: five captions with two formats end
    // with four, the last two Importe. Without captions the maximum keeps -1 from turning into a
    // huge size.
    formatos_.resize(size_t(std::max<qsizetype>(0, cabeceras_.size() - 1)), FormatoFigura::Importe);
    filas_.clear();
    endResetModel();
}

void ModeloAcumulados::fija_columnas(const QStringList& cabeceras, FormatoFigura formato) {
    fija_columnas(cabeceras, std::vector<FormatoFigura>(size_t(std::max<qsizetype>(0, cabeceras.size() - 1)), formato));
}

void ModeloAcumulados::vacia() {
    if (filas_.empty()) return;
    beginResetModel();
    filas_.clear();
    endResetModel();
}

void ModeloAcumulados::anade(const QString& titulo, std::vector<double> valores, bool media) {
    // Each row gets exactly one value per format, padded with zeros or cut, which is what lets
    // valor() index by column without checking the row's own length.
    valores.resize(formatos_.size(), 0.0);
    const int n = rowCount();
    beginInsertRows({}, n, n);
    filas_.push_back({titulo, std::move(valores), media});
    endInsertRows();
}

void ModeloAcumulados::anade(std::vector<CifrasMes> filas) {
    // The last row given to beginInsertRows is inclusive, so an empty batch would announce a range
    // that ends before it starts.
    if (filas.empty()) return;
    const int n = rowCount();
    beginInsertRows({}, n, n + int(filas.size()) - 1);
    for (CifrasMes& f : filas) {
        f.valores.resize(formatos_.size(), 0.0);
        filas_.push_back(std::move(f));
    }
    endInsertRows();
}

QString ModeloAcumulados::titulo(int fila) const {
    return fila >= 0 && fila < rowCount() ? filas_[size_t(fila)].titulo : QString();
}

// Numbers start at column 1, stored at position 0. The title column and anything out of range give
// 0.
double ModeloAcumulados::valor(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 1 || columna >= columnCount()) return 0;
    return filas_[size_t(fila)].valores[size_t(columna - 1)];
}

QString ModeloAcumulados::texto(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    if (columna == 0) return filas_[size_t(fila)].titulo;
    return texto_cifra(formatos_[size_t(columna - 1)], valor(fila, columna), filas_[size_t(fila)].media);
}

int ModeloAcumulados::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloAcumulados::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(cabeceras_.size());
}

QVariant ModeloAcumulados::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return texto(i.row(), i.column());
    case Qt::TextAlignmentRole:
        return i.column() > 0 ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The unformatted number, for readers that need to compute with it; the title column has none.
    case Qt::UserRole: return i.column() > 0 ? QVariant(valor(i.row(), i.column())) : QVariant();
    default: return {};
    }
}

QVariant ModeloAcumulados::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || seccion < 0 || seccion >= columnCount()) return {};
    if (rol == Qt::DisplayRole) return cabeceras_.at(seccion);
    if (rol == Qt::TextAlignmentRole && seccion > 0 && cabeceras_derecha_)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight));
    return {};
}

// --- Documents -----------------------------------------------------------------------------------

void ModeloDocumentos::fija_columnas(std::vector<ColumnaDocumentos> columnas) {
    beginResetModel();
    columnas_ = std::move(columnas);
    filas_.clear();
    // The sort mark pointed at a column of the old layout; with -1 the first click on any new
    // column sorts ascending.
    columna_ = -1;
    orden_ = Qt::AscendingOrder;
    endResetModel();
}

void ModeloDocumentos::vacia() {
    if (filas_.empty()) return;
    beginResetModel();
    filas_.clear();
    endResetModel();
}

void ModeloDocumentos::anade(FilaDocumentos fila) {
    const int n = rowCount();
    beginInsertRows({}, n, n);
    filas_.push_back(std::move(fila));
    endInsertRows();
}

void ModeloDocumentos::anade_ninguno() { anade({{QStringLiteral("[Ninguno]")}, {}}); }

// The placeholder is known by its shape, a single value with that text. A row out of range counts
// as one too, so the -1 of fila_actual() can be passed straight in.
bool ModeloDocumentos::es_ninguno(int fila) const {
    if (fila < 0 || fila >= rowCount()) return true;
    const FilaDocumentos& f = filas_[size_t(fila)];
    return f.valores.size() == 1 && f.valores.first().toString() == QLatin1String("[Ninguno]");
}

QVariant ModeloDocumentos::valor(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount()) return {};
    // A row may hold fewer values than there are columns, as the placeholder does; the missing
    // ones come back as null variants and show blank.
    return filas_[size_t(fila)].valores.value(columna);
}

QString ModeloDocumentos::texto(int fila, int columna) const {
    const QVariant v = valor(fila, columna);
    if (v.isNull() || columna < 0 || columna >= columnCount()) return {};
    switch (columnas_[size_t(columna)].formato) {
    case FormatoColumna::Texto: return v.toString();
    case FormatoColumna::Valor: return formatea(v);
    case FormatoColumna::Importe: return texto_importe_monedas(v);
    case FormatoColumna::Cantidad: return formatea(v, formato::Cantidades);
    }
    return {};
}

// A second click on the column already sorted ascending turns it descending; any other case starts
// ascending.
void ModeloDocumentos::ordena_columna(int columna) {
    sort(columna, columna == columna_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ModeloDocumentos::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna >= columnCount()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    columna_ = columna;
    orden_ = orden;
    // By what the column shows, as the old item lists sorted.
    std::vector<QString> textos(filas_.size());
    // Texts are built once per row, before the rows are moved, instead of at each comparison.
    // Since text is compared, "12" comes before "9".
    for (size_t i = 0; i < filas_.size(); ++i) textos[i] = texto(int(i), columna);
    std::vector<int> nuevo(filas_.size());
    for (size_t i = 0; i < nuevo.size(); ++i) nuevo[i] = int(i);
    // Rows with equal text keep their current order in both directions, so sorting by one column
    // and then another leaves the first as the order within ties.
    std::stable_sort(nuevo.begin(), nuevo.end(), [&](int a, int b) {
        const int c = textos[size_t(a)].compare(textos[size_t(b)]);
        return orden == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<FilaDocumentos> ordenadas;
    ordenadas.reserve(filas_.size());
    std::vector<int> destino(filas_.size());
    for (size_t i = 0; i < nuevo.size(); ++i) {
        ordenadas.push_back(std::move(filas_[size_t(nuevo[i])]));
        // `nuevo` maps new position to old row and `destino` the reverse. Rows B, C, A sorted
        // ascending give nuevo 2, 0, 1 and destino 1, 2, 0, so an index on B moves from row 0 to
        // row 1.
        destino[size_t(nuevo[i])] = int(i);
    }
    filas_ = std::move(ordenadas);
    // The selection and the current row follow their documents.
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList despues;
    for (const QModelIndex& i : antes) despues << index(destino[size_t(i.row())], i.column());
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ModeloDocumentos::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloDocumentos::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(columnas_.size());
}

QVariant ModeloDocumentos::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    if (rol == Qt::TextAlignmentRole)
        return columnas_[size_t(i.column())].derecha ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole) return {};
    return texto(i.row(), i.column());
}

QVariant ModeloDocumentos::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || seccion < 0 || seccion >= columnCount()) return {};
    if (rol == Qt::DisplayRole) return columnas_[size_t(seccion)].cabecera;
    if (rol == Qt::TextAlignmentRole && columnas_[size_t(seccion)].derecha && cabeceras_derecha_)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight));
    return {};
}

void ordena_al_pulsar(QTreeView* vista, ModeloDocumentos* modelo) {
    vista->header()->setSectionsClickable(true);
    // The model sorts first, so the mark read afterwards already tells the new direction. The
    // model is the connection's context, which ends the connection when it is destroyed.
    QObject::connect(vista->header(), &QHeaderView::sectionClicked, modelo, [vista, modelo](int columna) {
        modelo->ordena_columna(columna);
        vista->header()->setSortIndicatorShown(true);
        vista->header()->setSortIndicator(columna, modelo->marca_orden(columna) == 2 ? Qt::DescendingOrder
                                                                                    : Qt::AscendingOrder);
    });
    // New columns come without a mark.
    QObject::connect(modelo, &QAbstractItemModel::modelReset, vista,
                     [vista] { vista->header()->setSortIndicatorShown(false); });
}

std::vector<int> filas_seleccionadas(const QTreeView* vista) {
    std::vector<int> r;
    if (!vista->selectionModel()) return r;
    // The selection model lists rows in no promised order, so they are sorted to match the screen
    // from top to bottom. Only rows selected across all their columns count.
    for (const QModelIndex& i : vista->selectionModel()->selectedRows()) r.push_back(i.row());
    std::sort(r.begin(), r.end());
    return r;
}

int fila_actual(const QTreeView* vista) {
    const QModelIndex i = vista->currentIndex();
    return i.isValid() ? i.row() : -1;
}

}  // namespace tarnex
