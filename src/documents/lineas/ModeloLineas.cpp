#include "documents/lineas/ModeloLineas.h"

#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <cstring>

namespace tarnex {

namespace {
const QString vacio;
}

bool fila_sin_datos(const QStringList& celdas) {
    const auto escrito = [&](int c) { return !celdas.value(c).trimmed().isEmpty(); };
    const auto cifra = [&](int c) { return escrito(c) && a_doble(celdas.value(c)) != 0; };
    return !escrito(col::Articulo) && !escrito(col::Descripcion) && !cifra(col::Cantidad) && !cifra(col::Precio);
}

ModeloLineas::ModeloLineas(QObject* padre)
    : QAbstractTableModel(padre),
      celdas_(static_cast<std::size_t>(2 * col::Total)),
      alineaciones_(static_cast<std::size_t>(col::Total), Qt::AlignLeft | Qt::AlignVCenter) {}

void ModeloLineas::fija_columnas(int n) {
    n = std::max(n, 1);
    if (n == columnas_) return;
    beginResetModel();
    columnas_ = n;
    celdas_.assign(static_cast<std::size_t>(filas_ * n), Celda{});
    alineaciones_.assign(static_cast<std::size_t>(n), Qt::AlignLeft | Qt::AlignVCenter);
    editables_.clear();
    endResetModel();
}

void ModeloLineas::redimensiona(int n) {
    filas_ = n;
    if (marcas_.size() > static_cast<std::size_t>(n)) marcas_.resize(static_cast<std::size_t>(n));
    celdas_.resize(static_cast<std::size_t>(n * columnas_));
}

void ModeloLineas::fija_filas(int n) {
    n = std::max(n, 2);
    const int antes = filas();
    if (n == antes) return;
    if (!repintado_) {
        redimensiona(n);
        estructura_pendiente_ = true;
        return;
    }
    if (n > antes) {
        beginInsertRows({}, antes - 1, n - 2);
        redimensiona(n);
        endInsertRows();
    } else {
        beginRemoveRows({}, n - 1, antes - 2);
        redimensiona(n);
        endRemoveRows();
    }
}

const QString& ModeloLineas::texto(int fila, int columna) const {
    if (!dentro(fila, columna)) return vacio;
    return celda(fila, columna).contenido.texto;
}

void ModeloLineas::fija_texto(int fila, int columna, const QString& t) {
    if (!dentro(fila, columna)) return;
    Contenido& actual = celda(fila, columna).contenido;
    if (actual.texto == t) return;
    actual.texto = t;
    actual.numero_leido = false;
    actual.escrito = false;
    cambiado(fila, columna);
}

double ModeloLineas::numero(int fila, int columna) const {
    if (!dentro(fila, columna)) return 0;
    const Contenido& c = celda(fila, columna).contenido;
    if (!c.numero_leido) {
        c.numero = a_doble(c.texto);
        c.numero_leido = true;
    }
    return c.numero;
}

void ModeloLineas::fija_numero(int fila, int columna, double valor, int tipo) {
    if (!dentro(fila, columna)) return;
    Contenido& c = celda(fila, columna).contenido;
    const int decimales = decimales_formato(tipo);
    // Compared bit for bit: 0 and -0, or two NaNs, are told apart as their texts would be.
    if (c.escrito && std::memcmp(&c.valor, &valor, sizeof valor) == 0 && c.tipo == tipo &&
        c.decimales == decimales)
        return;
    fija_texto(fila, columna, formatea(valor, tipo));
    c.escrito = true;
    c.valor = valor;
    c.tipo = tipo;
    c.decimales = decimales;
}

QStringList ModeloLineas::fila(int f) const {
    QStringList r;
    r.reserve(columnas_);
    for (int c = 0; c < columnas_; ++c) r << texto(f, c);
    return r;
}

void ModeloLineas::fija_fila(int f, const QStringList& textos) {
    for (int c = 0; c < columnas_; ++c) fija_texto(f, c, c < textos.size() ? textos.at(c) : QString());
}

void ModeloLineas::vacia_fila(int f) {
    for (int c = 0; c < columnas_; ++c) fija_texto(f, c, QString());
}

void ModeloLineas::vacia() {
    const bool estaba = repintado_;
    fija_repintado(false);
    redimensiona(2);
    for (int c = 0; c < columnas_; ++c) celda(1, c) = Celda{};
    marcas_.clear();
    estructura_pendiente_ = true;
    fija_repintado(estaba);
}

QString ModeloLineas::marca(int f) const {
    return f >= 0 && static_cast<std::size_t>(f) < marcas_.size() ? marcas_[static_cast<std::size_t>(f)] : QString();
}

void ModeloLineas::fija_marca(int f, const QString& m) {
    if (f < 0 || f >= filas_) return;
    if (marcas_.size() <= static_cast<std::size_t>(f)) {
        if (m.isEmpty()) return;
        marcas_.resize(static_cast<std::size_t>(f) + 1);
    }
    marcas_[static_cast<std::size_t>(f)] = m;
}

QColor ModeloLineas::color(int f, int c) const {
    if (!dentro(f, c)) return {};
    return celda(f, c).color;
}

void ModeloLineas::fija_color(int f, int c, const QColor& color) {
    if (!dentro(f, c)) return;
    QColor& actual = celda(f, c).color;
    if (actual == color) return;
    actual = color;
    cambiado(f, c);
}

void ModeloLineas::fija_color_fila(int f, const QColor& color) {
    for (int c = 0; c < columnas_; ++c) fija_color(f, c, color);
}

bool ModeloLineas::negrita(int f, int c) const {
    if (!dentro(f, c)) return false;
    return celda(f, c).negrita;
}

void ModeloLineas::fija_negrita(int f, int c, bool si) {
    if (!dentro(f, c)) return;
    bool& actual = celda(f, c).negrita;
    if (actual == si) return;
    actual = si;
    cambiado(f, c);
}

bool ModeloLineas::subrayado(int f, int c) const {
    if (!dentro(f, c)) return false;
    return celda(f, c).subrayado;
}

void ModeloLineas::fija_subrayado(int f, int c, bool si) {
    if (!dentro(f, c)) return;
    bool& actual = celda(f, c).subrayado;
    if (actual == si) return;
    actual = si;
    cambiado(f, c);
}

void ModeloLineas::agrega_fila() {
    fija_filas(filas() + 1);
}

void ModeloLineas::quita_ultima_fila() {
    if (filas() > 2) fija_filas(filas() - 1);
}

void ModeloLineas::inserta_fila(int f) {
    if (f < 1) f = 1;
    if (f > filas()) f = filas();
    const bool estaba = repintado_;
    fija_repintado(false);
    redimensiona(filas_ + 1);
    estructura_pendiente_ = true;
    for (int r = filas() - 1; r > f; --r)
        for (int c = 0; c < columnas_; ++c) celda(r, c).contenido = std::move(celda(r - 1, c).contenido);
    for (int c = 0; c < columnas_; ++c) celda(f, c).contenido = Contenido{};
    if (marcas_.size() > static_cast<std::size_t>(f)) {
        marcas_.insert(marcas_.begin() + f, QString());
        if (marcas_.size() > static_cast<std::size_t>(filas_)) marcas_.resize(static_cast<std::size_t>(filas_));
    }
    fija_repintado(estaba);
}

void ModeloLineas::elimina_fila(int f) {
    if (f < 1 || f >= filas()) return;
    const bool estaba = repintado_;
    fija_repintado(false);
    if (static_cast<std::size_t>(f) < marcas_.size()) {
        if (filas() == 2) marcas_[static_cast<std::size_t>(f)].clear();
        else marcas_.erase(marcas_.begin() + f);
    }
    if (filas() == 2) {
        for (int c = 0; c < columnas_; ++c) celda(1, c).contenido = Contenido{};
        pendiente_ = true;
    } else {
        for (int r = f; r < filas() - 1; ++r)
            for (int c = 0; c < columnas_; ++c) celda(r, c).contenido = std::move(celda(r + 1, c).contenido);
        redimensiona(filas_ - 1);
        estructura_pendiente_ = true;
    }
    fija_repintado(estaba);
}

void ModeloLineas::fija_repintado(bool si) {
    if (si == repintado_) return;
    repintado_ = si;
    if (!si) return;
    if (estructura_pendiente_) {
        // Rows came or went while the view was not told: it reads everything again.
        beginResetModel();
        endResetModel();
    } else if (pendiente_) {
        emit dataChanged(index(0, 0), index(std::max(0, filas() - 2), columnas_ - 1));
        emit headerDataChanged(Qt::Horizontal, 0, columnas_ - 1);
    }
    estructura_pendiente_ = pendiente_ = false;
}

void ModeloLineas::fija_alineacion(int columna, Qt::Alignment a) {
    if (columna < 0 || columna >= columnas_) return;
    alineaciones_[static_cast<std::size_t>(columna)] = a;
}

void ModeloLineas::cambiado(int f, int c) {
    if (!repintado_) {
        pendiente_ = true;
        return;
    }
    if (f == 0) {
        emit headerDataChanged(Qt::Horizontal, c, c);
        return;
    }
    const QModelIndex i = index(f - 1, c);
    emit dataChanged(i, i);
}

int ModeloLineas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : filas() - 1;
}

int ModeloLineas::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : columnas_;
}

QVariant ModeloLineas::data(const QModelIndex& i, int rol) const {
    if (!i.isValid()) return {};
    const int f = i.row() + 1, c = i.column();
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texto(f, c);
    case Qt::BackgroundRole: {
        const QColor k = color(f, c);
        return k.isValid() ? QVariant(QBrush(k)) : QVariant();
    }
    case Qt::FontRole:
        if (negrita(f, c) || subrayado(f, c)) {
            QFont fuente;
            fuente.setBold(negrita(f, c));
            fuente.setUnderline(subrayado(f, c));
            return fuente;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alineaciones_[static_cast<std::size_t>(c)]);
    default:
        return {};
    }
}

QVariant ModeloLineas::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o == Qt::Vertical) return rol == Qt::DisplayRole ? QVariant(seccion + 1) : QVariant();
    if (rol == Qt::DisplayRole) return titulo(seccion);
    if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

Qt::ItemFlags ModeloLineas::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    const auto c = static_cast<std::size_t>(i.column());
    const bool editable = c < editables_.size() && editables_[c];
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

void ModeloLineas::fija_editable(int columna, bool si) {
    if (columna < 0 || columna >= columnas_) return;
    if (editables_.size() < static_cast<std::size_t>(columnas_)) editables_.resize(static_cast<std::size_t>(columnas_));
    editables_[static_cast<std::size_t>(columna)] = si;
}

bool ModeloLineas::setData(const QModelIndex& i, const QVariant& valor, int rol) {
    if (!i.isValid() || rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    const int f = i.row() + 1, c = i.column();
    fija_texto(f, c, valor.toString());
    emit editada(f, c);
    return true;
}

}  // namespace tarnex
