#include "reports/comun/ModeloInforme.h"

#include "reports/comun/RejillaInforme.h"

#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QStyle>
#include <algorithm>

namespace tarnex::informes {

ModeloInforme::ModeloInforme(QObject* padre) : QAbstractTableModel(padre) {
    estilos_.push_back(EstiloCelda{});
}

int ModeloInforme::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloInforme::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant ModeloInforme::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return texto(i.row(), i.column());
    case Qt::TextAlignmentRole: return QVariant(int(alineacion_qt(alineacion(i.column()))));
    case Qt::BackgroundRole: {
        const EstiloCelda e = estilo(i.row(), i.column());
        return e.fondo.isValid() ? QVariant(QBrush(e.fondo)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const EstiloCelda e = estilo(i.row(), i.column());
        return e.texto.isValid() ? QVariant(QBrush(e.texto)) : QVariant();
    }
    case Qt::FontRole: {
        const EstiloCelda e = estilo(i.row(), i.column());
        if (!e.negrita && !e.mas_puntos) return {};
        QFont f = fuente_;
        f.setBold(e.negrita);
        if (e.mas_puntos) f.setPointSizeF(f.pointSizeF() + e.mas_puntos);
        return f;
    }
    case Qt::UserRole: return origen(i.row());
    default: return {};
    }
}

QVariant ModeloInforme::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || seccion < 0 || seccion >= columnCount())
        return QAbstractTableModel::headerData(seccion, o, rol);
    const Columna& c = columnas_[static_cast<std::size_t>(seccion)];
    switch (rol) {
    case Qt::DisplayRole: return c.titulo;
    case Qt::TextAlignmentRole: return QVariant(int(Qt::AlignCenter));
    case Qt::DecorationRole:
        if (c.marca == 0) return {};
        return QApplication::style()->standardIcon(c.marca == 1 ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
    default: return {};
    }
}

void ModeloInforme::vacia() {
    beginResetModel();
    columnas_.clear();
    filas_.clear();
    estilos_.resize(1);
    estilos_celda_.clear();
    siguiente_ = 0;
    endResetModel();
}

int ModeloInforme::agrega_columna(const QString& titulo, int alineacion, bool suma) {
    const int c = columnCount();
    beginInsertColumns({}, c, c);
    columnas_.push_back(Columna{titulo, alineacion, suma, 0});
    for (Fila& f : filas_) f.fin.push_back(f.fin.empty() ? 0 : f.fin.back());
    endInsertColumns();
    return c;
}

void ModeloInforme::agrega_columnas(const std::vector<NuevaColumna>& nuevas) {
    if (nuevas.empty()) return;
    const int c = columnCount();
    beginInsertColumns({}, c, c + static_cast<int>(nuevas.size()) - 1);
    for (const NuevaColumna& n : nuevas) {
        columnas_.push_back(Columna{n.titulo, n.alineacion, n.suma, 0});
        for (Fila& f : filas_) f.fin.push_back(f.fin.empty() ? 0 : f.fin.back());
    }
    endInsertColumns();
}

void ModeloInforme::fija_columnas(int n) {
    const int antes = columnCount();
    if (n == antes) return;
    if (n > antes) {
        for (int c = antes; c < n; ++c) agrega_columna(QString(), 1, false);
        return;
    }
    beginRemoveColumns({}, n, antes - 1);
    columnas_.resize(static_cast<std::size_t>(n));
    for (Fila& f : filas_) {
        const quint32 corte = n > 0 ? f.fin[static_cast<std::size_t>(n - 1)] : 0;
        f.datos.truncate(static_cast<qsizetype>(corte));
        f.fin.resize(static_cast<std::size_t>(n));
    }
    endRemoveColumns();
}

QString ModeloInforme::titulo(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[static_cast<std::size_t>(columna)].titulo : QString();
}

void ModeloInforme::fija_titulo(int columna, const QString& titulo) {
    if (columna < 0 || columna >= columnCount()) return;
    columnas_[static_cast<std::size_t>(columna)].titulo = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

int ModeloInforme::alineacion(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[static_cast<std::size_t>(columna)].alineacion : 1;
}

bool ModeloInforme::suma(int columna) const {
    return columna >= 0 && columna < columnCount() && columnas_[static_cast<std::size_t>(columna)].suma;
}

int ModeloInforme::marca_orden(int columna) const {
    return columna >= 0 && columna < columnCount() ? columnas_[static_cast<std::size_t>(columna)].marca : 0;
}

void ModeloInforme::fija_marca_orden(int columna, int marca) {
    if (columna < 0 || columna >= columnCount()) return;
    columnas_[static_cast<std::size_t>(columna)].marca = marca;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

void ModeloInforme::vacia_filas() {
    if (filas_.empty()) return;
    beginResetModel();
    filas_.clear();
    filas_.shrink_to_fit();
    estilos_celda_.clear();
    siguiente_ = 0;
    endResetModel();
}

void ModeloInforme::fija_filas(int n) {
    const int antes = rowCount();
    if (n <= 0) return vacia_filas();
    if (n == antes) return;
    if (n < antes) {
        beginRemoveRows({}, n, antes - 1);
        filas_.resize(static_cast<std::size_t>(n));
        endRemoveRows();
        return;
    }
    beginInsertRows({}, antes, n - 1);
    for (int i = antes; i < n; ++i) filas_.push_back(compone({}, 0, siguiente_++));
    endInsertRows();
}

quint16 ModeloInforme::indice_estilo(const EstiloCelda& e) {
    for (std::size_t i = 0; i < estilos_.size(); ++i)
        if (estilos_[i] == e) return static_cast<quint16>(i);
    if (estilos_.size() >= 0xFFFF) return 0;
    estilos_.push_back(e);
    return static_cast<quint16>(estilos_.size() - 1);
}

ModeloInforme::Fila ModeloInforme::compone(const QStringList& textos, quint16 estilo, qint32 origen) const {
    Fila f;
    const int n = columnCount();
    qsizetype largo = 0;
    for (int c = 0; c < n && c < textos.size(); ++c) largo += textos[c].size();
    f.datos.reserve(largo);
    f.fin.reserve(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        if (c < textos.size()) f.datos += textos[c];
        f.fin.push_back(static_cast<quint32>(f.datos.size()));
    }
    f.datos.squeeze();
    f.estilo = estilo;
    f.origen = origen;
    return f;
}

int ModeloInforme::agrega_filas(const std::vector<QStringList>& filas, const std::vector<EstiloCelda>& estilos) {
    const int desde = rowCount();
    if (filas.empty()) return desde;
    std::vector<quint16> indices;
    for (const EstiloCelda& e : estilos) indices.push_back(indice_estilo(e));
    if (indices.empty()) indices.push_back(0);
    beginInsertRows({}, desde, desde + static_cast<int>(filas.size()) - 1);
    // Grown by half at least: rows come a batch at a time, and room made for each batch alone
    // moved every row already held at every batch.
    if (filas_.capacity() < filas_.size() + filas.size())
        filas_.reserve(std::max(filas_.size() + filas.size(), filas_.capacity() + filas_.capacity() / 2));
    for (std::size_t i = 0; i < filas.size(); ++i)
        filas_.push_back(compone(filas[i], indices[i % indices.size()], siguiente_++));
    endInsertRows();
    return desde;
}

int ModeloInforme::agrega_fila(const QStringList& textos, const EstiloCelda& estilo) {
    return agrega_filas({textos}, {estilo});
}

QString ModeloInforme::texto(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return {};
    const Fila& f = filas_[static_cast<std::size_t>(fila)];
    const quint32 desde = columna == 0 ? 0 : f.fin[static_cast<std::size_t>(columna - 1)];
    return f.datos.mid(desde, f.fin[static_cast<std::size_t>(columna)] - desde);
}

void ModeloInforme::fija_texto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return;
    Fila& f = filas_[static_cast<std::size_t>(fila)];
    QStringList t;
    for (int c = 0; c < columnCount(); ++c) t << (c == columna ? texto : this->texto(fila, c));
    f = compone(t, f.estilo, f.origen);
    emit dataChanged(index(fila, columna), index(fila, columna));
}

EstiloCelda ModeloInforme::estilo(int fila, int columna) const {
    if (fila < 0 || fila >= rowCount()) return {};
    const Fila& f = filas_[static_cast<std::size_t>(fila)];
    if (!estilos_celda_.isEmpty()) {
        auto it = estilos_celda_.constFind(clave(f.origen, columna));
        if (it != estilos_celda_.constEnd()) return estilos_[*it];
    }
    return estilos_[f.estilo];
}

void ModeloInforme::fija_estilo_celda(int fila, int columna, const EstiloCelda& estilo) {
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount()) return;
    estilos_celda_.insert(clave(filas_[static_cast<std::size_t>(fila)].origen, columna), indice_estilo(estilo));
    emit dataChanged(index(fila, columna), index(fila, columna));
}

void ModeloInforme::fija_estilo_fila(int fila, const EstiloCelda& estilo) {
    if (fila < 0 || fila >= rowCount()) return;
    filas_[static_cast<std::size_t>(fila)].estilo = indice_estilo(estilo);
    emit dataChanged(index(fila, 0), index(fila, std::max(0, columnCount() - 1)));
}

int ModeloInforme::origen(int fila) const {
    return fila >= 0 && fila < rowCount() ? filas_[static_cast<std::size_t>(fila)].origen : -1;
}

void ModeloInforme::reordena(const std::vector<int>& orden) {
    emit layoutAboutToBeChanged();
    std::vector<Fila> nuevas;
    nuevas.reserve(orden.size());
    for (int i : orden) nuevas.push_back(std::move(filas_[static_cast<std::size_t>(i)]));
    for (std::size_t i = 0; i < nuevas.size(); ++i) filas_[i] = std::move(nuevas[i]);
    emit layoutChanged();
}

void ModeloInforme::fija_fuente(const QFont& f) {
    fuente_ = f;
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)), {Qt::FontRole});
}

}  // namespace tarnex::informes
