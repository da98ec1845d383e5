/*
 * Feeds a table view from a vector of delivery notes that it reads in place and doesn't own. The
 * row count comes from `filas_`, which changes only in `muestra`, so `muestra` has to be called
 * after the notes change for the view to follow. Until then `nota`, which every cell goes through,
 * checks a row against both counts, and a row past either one yields empty data.
 */
#include "documents/ventas/ModeloAlbaranesPendientes.h"

#include "core/base/EstadoPrograma.h"
#include "core/widgets/ColoresFondo.h"
#include "core/widgets/Impresora.h"
#include "documents/ventas/frmGestionAlbaran.h"

#include <QGuiApplication>
#include <QTableView>
#include <algorithm>

namespace tarnex {

namespace {
constexpr int Columnas = 5;
constexpr int ColumnaOculta = 2;
}  // namespace

ModeloAlbaranesPendientes::ModeloAlbaranesPendientes(const std::vector<AlbaranPendiente>* notas, QObject* padre)
    : ModeloTabla(padre), notas_(notas) {}

void ModeloAlbaranesPendientes::muestra() {
    // Kept for `data`, so a change of the window colour reaches the cells at the next `muestra`.
    ventana_ = color_rgb(estado().ColorVentana);
    const int n = static_cast<int>(notas_->size());
    // The rows both lists have are told changed; only the difference is removed or inserted, so
    // that the view keeps its rows from one client to the next.
    const int comunes = std::min(filas_, n);
    if (filas_ > n) {
        // Going from 5 rows to 3 removes rows 3 to 4. Qt needs the count to change between the
        // begin and end calls.
        beginRemoveRows({}, n, filas_ - 1);
        filas_ = n;
        endRemoveRows();
    } else if (n > filas_) {
        beginInsertRows({}, filas_, n - 1);
        filas_ = n;
        endInsertRows();
    }
    // With no common rows the last index would be row -1, so nothing is told.
    if (comunes > 0) emit dataChanged(index(0, 0), index(comunes - 1, Columnas - 1));
}

// The pointer goes straight into the vector: use it at once, since a change to the notes can leave
// it dangling.
const AlbaranPendiente* ModeloAlbaranesPendientes::nota(int fila) const {
    // The notes may have moved on since the last `muestra`: a row beyond them shows nothing.
    if (fila < 0 || fila >= filas_ || fila >= static_cast<int>(notas_->size())) return nullptr;
    return &(*notas_)[static_cast<std::size_t>(fila)];
}

QString ModeloAlbaranesPendientes::numero(int fila) const {
    const AlbaranPendiente* a = nota(fila);
    return a ? a->texto_numero : QString();
}

int ModeloAlbaranesPendientes::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloAlbaranesPendientes::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : Columnas; }

QVariant ModeloAlbaranesPendientes::data(const QModelIndex& i, int rol) const {
    const AlbaranPendiente* a = i.isValid() ? nota(i.row()) : nullptr;
    if (!a || i.column() >= Columnas) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (i.column()) {
        case 0: return a->texto_numero;
        case 1: return a->fecha;
        case 3: return a->obra;
        case 4: return a->importe;
        // The hidden column ends here with an empty text.
        default: return QString();
        }
    case Qt::TextAlignmentRole: return QVariant::fromValue(alineacion_albaran(i.column()) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (i.column() == ColumnaOculta) return {};
        return a->fondo_blanco ? QColor(Qt::white) : ventana_;
    case Qt::ForegroundRole:
        if (i.column() == ColumnaOculta) return {};
        // The text colour is worked out from the same background the row is painted with, so both
        // conditions must stay alike.
        return texto_para(a->fondo_blanco ? QColor(Qt::white) : ventana_,
                          QGuiApplication::palette().color(QPalette::Text));
    default: return {};
    }
}

QVariant ModeloAlbaranesPendientes::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= Columnas) return {};
    return titulo_albaran(seccion);
}

Qt::ItemFlags ModeloAlbaranesPendientes::flags(const QModelIndex& i) const {
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void prepara_lista_albaranes(QTableView* g, ModeloAlbaranesPendientes* modelo) {
    g->setModel(modelo);
    aspecto_lista_albaranes(g);
}

}  // namespace tarnex
