#include "masters/common/ModeloListaMaestro.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"

namespace tarnex {

ModeloListaMaestro::ModeloListaMaestro(const QStringList& cabeceras, QObject* padre)
    : QAbstractTableModel(padre), cabeceras_(cabeceras) {}

void ModeloListaMaestro::carga(BaseDatos& bd, OrigenListaMaestro origen) {
    bd_ = &bd;
    origen_ = std::move(origen);
    columna_ = 0;
    orden_ = Qt::AscendingOrder;
    empieza();
}

void ModeloListaMaestro::recarga() {
    if (bd_) empieza();
}

void ModeloListaMaestro::empieza() {
    beginResetModel();
    paginas_.clear();
    filas_ = 0;
    contadas_ = true;
    struct Reinicio {
        ModeloListaMaestro* m;
        ~Reinicio() { m->endResetModel(); }
    } reinicio{this};
    std::vector<Fila> primera = lee_pagina(0);
    filas_ = static_cast<int>(primera.size());
    // A short first page is the whole list.
    contadas_ = filas_ < Pagina;
    paginas_.insert(0, std::move(primera));
}

void ModeloListaMaestro::cuenta() const {
    if (contadas_ || !bd_) return;
    const int total = bd_->valor_consulta(QStringLiteral("SELECT count(*) ") + desde()).toInt();
    contadas_ = true;
    if (total <= filas_) return;
    auto* yo = const_cast<ModeloListaMaestro*>(this);
    yo->beginInsertRows({}, filas_, total - 1);
    filas_ = total;
    yo->endInsertRows();
}

bool ModeloListaMaestro::canFetchMore(const QModelIndex& padre) const { return !padre.isValid() && !contadas_; }

void ModeloListaMaestro::fetchMore(const QModelIndex& padre) {
    if (padre.isValid()) return;
    try {
        cuenta();
    } catch (...) {
        // The list stays at the rows it has; the next scroll tries again.
    }
}

void ModeloListaMaestro::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna > 1) return;
    columna_ = columna;
    orden_ = orden;
    empieza();
}

Qt::SortOrder ModeloListaMaestro::orden_siguiente(int columna) const {
    return columna == columna_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

QString ModeloListaMaestro::desde() const {
    QString r = QStringLiteral("FROM ") + cita_identificador(origen_.tabla);
    if (!origen_.condicion.isEmpty()) r += QStringLiteral(" WHERE (") + origen_.condicion + QLatin1Char(')');
    return r;
}

QString ModeloListaMaestro::orden_sql() const {
    const QString sentido = orden_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
    if (columna_ == 1)
        return QStringLiteral(" ORDER BY COALESCE(%1, '') COLLATE NOCASE%2, [Codigo]%2")
            .arg(cita_identificador(origen_.campo_nombre), sentido);
    return QStringLiteral(" ORDER BY [Codigo]") + sentido;
}

std::vector<ModeloListaMaestro::Fila> ModeloListaMaestro::lee_pagina(int pagina) const {
    std::vector<Fila> r;
    r.reserve(Pagina);
    bd_->recorre_consulta(QStringLiteral("SELECT [Codigo], %1 ").arg(cita_identificador(origen_.campo_nombre)) + desde() +
                              orden_sql() + QStringLiteral(" LIMIT ? OFFSET ?"),
                          {Pagina, pagina * Pagina},
                          [&](std::vector<QVariant>& f) { r.push_back({f[0].toLongLong(), f[1].toString()}); });
    return r;
}

const ModeloListaMaestro::Fila* ModeloListaMaestro::fila(int n) const {
    if (!bd_ || n < 0 || n >= filas_) return nullptr;
    const int pagina = n / Pagina;
    auto it = paginas_.find(pagina);
    if (it == paginas_.end()) {
        try {
            it = paginas_.insert(pagina, lee_pagina(pagina));
        } catch (...) {
            // A page that cannot be read shows empty rows; the next look tries again.
            return nullptr;
        }
    }
    const size_t i = static_cast<size_t>(n % Pagina);
    return i < it->size() ? &(*it)[i] : nullptr;
}

int ModeloListaMaestro::fila_de(qint64 codigo) const {
    if (!bd_) return -1;
    cuenta();
    const QString y = origen_.condicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    const QVariant nombre = bd_->valor_consulta(
        QStringLiteral("SELECT COALESCE(%1, '') ").arg(cita_identificador(origen_.campo_nombre)) + desde() + y +
            QStringLiteral("[Codigo] = ?"),
        {codigo});
    if (nombre.isNull()) return -1;
    const bool desc = orden_ == Qt::DescendingOrder;
    const QString antes = desc ? QStringLiteral(">") : QStringLiteral("<");
    QString condicion;
    QVariantList p;
    if (columna_ == 1) {
        const QString n = QStringLiteral("COALESCE(%1, '') COLLATE NOCASE").arg(cita_identificador(origen_.campo_nombre));
        condicion = QStringLiteral("(%1 %2 ? OR (%1 = ? AND [Codigo] %2 ?))").arg(n, antes);
        p = {nombre, nombre, codigo};
    } else {
        condicion = QStringLiteral("[Codigo] %1 ?").arg(antes);
        p = {codigo};
    }
    return bd_->valor_consulta(QStringLiteral("SELECT count(*) ") + desde() + y + condicion, p).toInt();
}

qint64 ModeloListaMaestro::codigo(int n) const {
    const Fila* f = fila(n);
    return f ? f->codigo : 0;
}

QString ModeloListaMaestro::texto(int n, int columna) const {
    const Fila* f = fila(n);
    if (!f) return {};
    if (columna == 0) return QString::number(f->codigo).rightJustified(origen_.ancho_codigo, QLatin1Char('0'));
    return f->nombre;
}

int ModeloListaMaestro::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloListaMaestro::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(cabeceras_.size());
}

QVariant ModeloListaMaestro::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole)) return {};
    return texto(i.row(), i.column());
}

QVariant ModeloListaMaestro::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= cabeceras_.size()) return {};
    return cabeceras_.at(seccion);
}

}  // namespace tarnex
