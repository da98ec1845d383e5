/*
 * Serves a database table to a Qt view in pages, so that opening a long list reads its first page
 * and no more. carga and sort go through empieza, which drops the cached pages and reads page 0;
 * cuenta later finds the full length, and fila reads a page when a row on it is first asked for.
 * The page, count and position queries share desde(), and the page and position queries must keep
 * the same order, or fila_de_clave would give the wrong row.
 */
#include "masters/common/ModeloListaMaestro.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"

#include <algorithm>

namespace tarnex {

ModeloListaMaestro::ModeloListaMaestro(const QStringList& cabeceras, QObject* padre)
    : QAbstractTableModel(padre), cabeceras_(cabeceras) {}

// Keeps the address of `bd`, not a copy: the database must outlive its use here.
void ModeloListaMaestro::carga(BaseDatos& bd, OrigenListaMaestro origen) {
    bd_ = &bd;
    origen_ = std::move(origen);
    columna_ = 0;
    // A limited list runs from the last record backwards.
    orden_ = origen_.limite > 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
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
    // Closes the reset when an exception leaves the method too. If the first page cannot be read,
    // the view is left with 0 rows marked as counted, a valid empty list.
    struct Reinicio {
        ModeloListaMaestro* m;
        ~Reinicio() { m->endResetModel(); }
    } reinicio{this};
    std::vector<Fila> primera = lee_pagina(0);
    filas_ = static_cast<int>(primera.size());
    // A short first page is the whole list, and so is a full limited one.
    const bool limitada = origen_.limite > 0;
    // With a limit of 3, and pages at least that long, 2 rows pass the first test and 3 the
    // second, so nothing is left to count. Without a limit a full page proves nothing, and
    // contadas_ stays false until cuenta asks.
    contadas_ = filas_ < (limitada ? std::min(Pagina, origen_.limite) : Pagina) || (limitada && filas_ >= origen_.limite);
    paginas_.insert(0, std::move(primera));
}

// Grows the list from its first page to its full length in one step; the texts of the new rows are
// read later, by fila. With 100 rows in hand and a count of 250, rows 100 to 249 are announced.
// contadas_ turns true only after the query, so a failed one can be repeated.
void ModeloListaMaestro::cuenta() const {
    if (contadas_ || !bd_) return;
    int total = bd_->valor_consulta(QStringLiteral("SELECT count(*) ") + desde()).toInt();
    if (origen_.limite > 0) total = std::min(total, origen_.limite);
    contadas_ = true;
    if (total <= filas_) return;
    auto* yo = const_cast<ModeloListaMaestro*>(this);
    // Qt wants the insertion announced while rowCount still gives the old number, so filas_
    // changes between the two calls.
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

// Ignored for a limited list, whose order decides which records are in it, and for a column with
// no field to sort by.
void ModeloListaMaestro::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || origen_.limite > 0 || (columna > 0 && orden_de(columna).isEmpty())) return;
    columna_ = columna;
    orden_ = orden;
    empieza();
}

Qt::SortOrder ModeloListaMaestro::orden_siguiente(int columna) const {
    return columna == columna_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// The LEFT JOIN keeps records whose code has no name. The condition stands in parentheses so that
// an OR inside it cannot upset the AND that fila_de_clave adds.
QString ModeloListaMaestro::desde() const {
    // The table is `d`, so that a joined name table cannot make a column ambiguous.
    QString r = QStringLiteral("FROM ") + cita_identificador(origen_.tabla) + QStringLiteral(" AS d");
    const auto& u = origen_.union_nombre;
    if (!u.tabla.isEmpty())
        r += QStringLiteral(" LEFT JOIN %1 AS u ON u.[Codigo] = d.%2")
                 .arg(cita_identificador(u.tabla), cita_identificador(u.campo_unido));
    if (!origen_.condicion.isEmpty()) r += QStringLiteral(" WHERE (") + origen_.condicion + QLatin1Char(')');
    return r;
}

// The key breaks ties, in the same direction as the column. Without it, records with equal names
// could change places between two page queries and show twice or not at all.
QString ModeloListaMaestro::orden_sql() const {
    const QString sentido = orden_ == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString();
    if (columna_ > 0)
        return QStringLiteral(" ORDER BY %1%2, %3%2").arg(orden_de(columna_), sentido, clave_sql());
    return QStringLiteral(" ORDER BY ") + clave_sql() + sentido;
}

QString ModeloListaMaestro::clave_sql() const { return QStringLiteral("d.") + cita_identificador(origen_.campo_clave); }

// Column 1 takes entry 0 of orden_columnas, or the name field when that list is empty. COALESCE
// makes a null field sort as '' and leaves null free to mean "not listed" in fila_de_clave.
QString ModeloListaMaestro::orden_de(int columna) const {
    QString campo = origen_.orden_columnas.value(columna - 1);
    if (origen_.orden_columnas.isEmpty() && columna == 1) campo = origen_.campo_nombre;
    if (campo.isEmpty()) return {};
    return QStringLiteral("COALESCE(d.%1, '') COLLATE NOCASE").arg(cita_identificador(campo));
}

QString ModeloListaMaestro::nombre_sql() const { return QStringLiteral("d.") + cita_identificador(origen_.campo_nombre); }

std::vector<ModeloListaMaestro::Fila> ModeloListaMaestro::lee_pagina(int pagina) const {
    std::vector<Fila> r;
    const int desde_fila = pagina * Pagina;
    // The last page of a limited list is cut: with a limit of 120 and pages of 50, page 2 starts
    // at row 100 and asks for 20.
    const int cuantas = origen_.limite > 0 ? std::min(Pagina, origen_.limite - desde_fila) : Pagina;
    if (cuantas <= 0) return r;
    r.reserve(static_cast<size_t>(cuantas));
    const QString limite = orden_sql() + QStringLiteral(" LIMIT ? OFFSET ?");
    const auto clave = [this](const QVariant& v) {
        return origen_.codigo_numerico ? QVariant(v.toLongLong()) : QVariant(v.toString());
    };
    if (origen_.columnas) {
        // The window makes its columns of the whole row.
        const auto& u = origen_.union_nombre;
        const QString unido = u.tabla.isEmpty() ? QString()
                                                : QStringLiteral(", u.%1 AS %2").arg(cita_identificador(u.campo_nombre),
                                                                                     cita_identificador(u.como));
        auto rs = bd_->OpenRecordset(QStringLiteral("SELECT d.*") + unido + QLatin1Char(' ') + desde() + limite,
                                     TipoRecordset::Dinamico,
                                     {cuantas, desde_fila});
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantMap f;
            for (int i = 0; i < rs->Campos(); ++i) f.insert(rs->Campo(i).Nombre, rs->valor(i));
            r.push_back({clave(f.value(origen_.campo_clave)), origen_.columnas(f)});
        }
        return r;
    }
    bd_->recorre_consulta(
        QStringLiteral("SELECT %1, %2 ").arg(clave_sql(), nombre_sql()) + desde() + limite,
        {cuantas, desde_fila}, [&](std::vector<QVariant>& f) { r.push_back({clave(f[0]), {f[1].toString()}}); });
    return r;
}

// The pointer leads into the cached page, so it must not be kept past a reload. It is null past
// the ends, and also when the page came back shorter than counted.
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

// The row number is the count of records that sort before this one. With names ascending, 3 Ana, 1
// Luis, 2 Luis: code 2 has Ana and the lower-coded Luis before it, so it is row 2. A record beyond
// the rows of a limited list gives -1.
int ModeloListaMaestro::fila_de_clave(const QVariant& codigo) const {
    if (!bd_ || codigo.isNull()) return -1;
    cuenta();
    const QString y = origen_.condicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    // The value the list is sorted by, of that record ('' in code order): none when it is not listed.
    const QString valor = columna_ > 0 ? orden_de(columna_) : QStringLiteral("''");
    const QVariant suyo = bd_->valor_consulta(
        QStringLiteral("SELECT ") + valor + QLatin1Char(' ') + desde() + y + clave_sql() + QStringLiteral(" = ?"),
        {codigo});
    if (suyo.isNull()) return -1;
    const QString antes = orden_ == Qt::DescendingOrder ? QStringLiteral(">") : QStringLiteral("<");
    QString condicion;
    QVariantList p;
    if (columna_ > 0) {
        condicion = QStringLiteral("(%1 %2 ? OR (%1 = ? AND %3 %2 ?))").arg(valor, antes, clave_sql());
        p = {suyo, suyo, codigo};
    } else {
        condicion = clave_sql() + QLatin1Char(' ') + antes + QStringLiteral(" ?");
        p = {codigo};
    }
    const int fila = bd_->valor_consulta(QStringLiteral("SELECT count(*) ") + desde() + y + condicion, p).toInt();
    return fila < filas_ ? fila : -1;
}

QVariant ModeloListaMaestro::clave(int n) const {
    const Fila* f = fila(n);
    return f ? f->clave : QVariant();
}

// Column 0 is the code, so column 1 is entry 0 of the texts. Code 25 at width 5 reads 00025; a
// longer code is not cut.
QString ModeloListaMaestro::texto(int n, int columna) const {
    const Fila* f = fila(n);
    if (!f) return {};
    if (columna == 0)
        return origen_.codigo_numerico
                   ? QString::number(f->clave.toLongLong()).rightJustified(origen_.ancho_codigo, QLatin1Char('0'))
                   : f->clave.toString();
    return f->textos.value(columna - 1);
}

int ModeloListaMaestro::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloListaMaestro::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(cabeceras_.size());
}

QVariant ModeloListaMaestro::data(const QModelIndex& i, int rol) const {
    if (i.isValid() && rol == Qt::TextAlignmentRole && derecha_.contains(i.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole)) return {};
    return texto(i.row(), i.column());
}

QVariant ModeloListaMaestro::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o == Qt::Horizontal && rol == Qt::TextAlignmentRole && derecha_.contains(seccion))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= cabeceras_.size()) return {};
    return cabeceras_.at(seccion);
}

}  // namespace tarnex
