/*
 * Holds rows of text with an optional colour for a table view, and gives lists their common look.
 * The model announces each row added or removed around the change itself, so an attached view
 * follows without being refilled. Lists come in two forms, a view over this model or a table
 * widget filled cell by cell; both take column widths in twips, turn them into pixels and finish
 * with the same styling step.
 */
#include "documents/compras/ListasCompras.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "documents/lineas/RejillaLineas.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace tarnex {

ModeloLista::ModeloLista(std::initializer_list<ColumnaLista> columnas, QObject* padre)
    : ModeloTabla(padre), columnas_(columnas) {}

// An empty list must return early: its last row would be -1, which is no valid range to announce.
void ModeloLista::vacia() {
    // Rows removed, not a reset: the view keeps its widths and its hidden column.
    if (filas_.empty()) return;
    beginRemoveRows({}, 0, rowCount() - 1);
    filas_.clear();
    endRemoveRows();
}

// The new row's index is the count before the insertion, and it has to be announced before the row
// is stored.
void ModeloLista::anade(Fila fila) {
    const int n = rowCount();
    beginInsertRows({}, n, n);
    filas_.push_back(std::move(fila));
    endInsertRows();
}

// Takes the row out and hands it to the caller. An index out of range changes nothing and gives an
// empty row.
ModeloLista::Fila ModeloLista::toma(int fila) {
    if (fila < 0 || fila >= rowCount()) return {};
    beginRemoveRows({}, fila, fila);
    Fila r = std::move(filas_[size_t(fila)]);
    filas_.erase(filas_.begin() + fila);
    endRemoveRows();
    return r;
}

// A row may hold fewer texts than there are columns; the missing ones read as empty.
QString ModeloLista::texto(int fila, int columna) const {
    return fila >= 0 && fila < rowCount() ? filas_[size_t(fila)].textos.value(columna) : QString();
}

int ModeloLista::twips(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[size_t(columna)].twips : 0;
}

// A valid parent gives 0 because the table is flat: no row has children.
int ModeloLista::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloLista::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(columnas_.size()); }

QVariant ModeloLista::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return texto(i.row(), i.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columnas_[size_t(i.column())].alineacion | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor& c = filas_[size_t(i.row())].color;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    // The text colour is chosen against the row's own background so that it stays readable; a row
    // without a colour leaves both to the view.
    case Qt::ForegroundRole: {
        const QColor& c = filas_[size_t(i.row())].color;
        return c.isValid() ? QVariant(texto_para(c, QGuiApplication::palette().color(QPalette::Text))) : QVariant();
    }
    default: return {};
    }
}

QVariant ModeloLista::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= columnCount()) return {};
    return QString::fromUtf8(columnas_[size_t(seccion)].titulo);
}

Qt::ItemFlags ModeloLista::flags(const QModelIndex& i) const {
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

namespace {

// What both kinds of note list share: a hidden column, whole rows picked one at a time, nothing
// edited in place, the blue heading.
void aspecto_lista(QTableView* g, int oculta) {
    // A negative index hides no column.
    if (oculta >= 0) g->setColumnHidden(oculta, true);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #0000FF; color: white; }"));
}

}  // namespace

void configura_lista(QTableView* g, ModeloLista* modelo, int oculta) {
    // The model goes in first, since the view has no columns to size or hide until then.
    g->setModel(modelo);
    for (int c = 0; c < modelo->columnCount(); ++c) g->setColumnWidth(c, RejillaLineas::a_pixeles(modelo->twips(c)));
    aspecto_lista(g, oculta);
}

// The column count comes first, as headers can only be placed in columns that exist. The table
// then owns the header items.
void configura_lista(QTableWidget* g, std::initializer_list<ColumnaLista> columnas, int oculta) {
    g->setColumnCount(static_cast<int>(columnas.size()));
    int c = 0;
    for (const ColumnaLista& x : columnas) {
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(x.titulo)));
        g->setColumnWidth(c, RejillaLineas::a_pixeles(x.twips));
        ++c;
    }
    aspecto_lista(g, oculta);
}

void celda_lista(QTableWidget* g, int fila, int columna, const QString& texto, Qt::Alignment alineacion,
                 const QColor& color) {
    auto* it = new QTableWidgetItem(texto);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setTextAlignment(alineacion | Qt::AlignVCenter);
    // The table takes ownership and drops the cell's former item. The row must already exist:
    // setting an item adds none.
    g->setItem(fila, columna, it);
    pon_fondo(it, color);
}

void colorea_datos(QWidget* w) {
    // A colour of 0 stands for none chosen, and the widget keeps its own background.
    if (estado().ColorDatos == 0) return;
    pon_fondo(w, QPalette::Base, color_rgb(estado().ColorDatos));
}

}  // namespace tarnex
