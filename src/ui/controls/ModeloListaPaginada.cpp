/*
 * Feeds a view with database records a page at a time, so that a long list opens after reading its
 * first page. carga, recarga and sort lead to empieza, which drops the pages kept and reads page
 * 0; the total is counted later, when the view asks for more rows or a record is looked up. Cell
 * text comes through fila, which reads missing pages on demand and keeps a limited number of them.
 * Pages, counts and the lookup of a record's position build their SQL from the same helpers,
 * because they must agree on condition and order.
 */
#include "ui/controls/ModeloListaPaginada.h"

#include "core/data/BaseDatos.h"
#include "core/data/FilaConsulta.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"

#include <algorithm>
#include <cstdlib>

namespace tarnex {

ModeloListaPaginada::ModeloListaPaginada(const QStringList& cabeceras, QObject* padre)
    : ModeloTabla(padre), cabeceras_(cabeceras) {}

void ModeloListaPaginada::carga(BaseDatos& bd, OrigenListaPaginada origen) {
    // Only the address is kept, so the database must live as long as this model goes on reading
    // from it.
    bd_ = &bd;
    origen_ = std::move(origen);
    columna_ = 0;
    // A limited list runs from the last record backwards.
    orden_ = origen_.limite > 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
    empieza();
}

void ModeloListaPaginada::recarga() {
    if (bd_) empieza();
}

void ModeloListaPaginada::empieza() {
    beginResetModel();
    paginas_.clear();
    filas_ = 0;
    // No rows and counted is the state left behind if reading the first page throws: an empty list
    // that asks for nothing more.
    contadas_ = true;
    // Ends the reset on the way out, by exception too; otherwise the views would wait for an end
    // that never comes. Being declared before the page is read, it runs after the page is stored.
    struct Reinicio {
        ModeloListaPaginada* m;
        ~Reinicio() { m->endResetModel(); }
    } reinicio{this};
    std::vector<Fila> primera = lee_pagina(0);
    filas_ = static_cast<int>(primera.size());
    // A short first page is the whole list, and so is a full limited one.
    const bool limitada = origen_.limite > 0;
    // If a page were 100 rows, reading 60 would settle the total, while reading 100 would leave it
    // open. With a limit of 40, reading 40 settles it as well.
    contadas_ = filas_ < (limitada ? std::min(Pagina, origen_.limite) : Pagina) || (limitada && filas_ >= origen_.limite);
    paginas_.insert(0, std::move(primera));
}

void ModeloListaPaginada::cuenta() const {
    if (contadas_ || !bd_) return;
    // The joins are left out because a left join drops no record. This relies on each joined table
    // having at most one row per code.
    int total = bd_->valor_consulta(QStringLiteral("SELECT count(*) ") + desde(false)).toInt();
    if (origen_.limite > 0) total = std::min(total, origen_.limite);
    // Set after the query, so a failed count is tried again, and before the rows are announced, so
    // a view that asks during the insertion is told there is nothing more to fetch.
    contadas_ = true;
    // If records have gone since the first page was read, the row count is left as it is.
    if (total <= filas_) return;
    // The lookup of a record is const but may have to announce rows, and the insertion calls are
    // not const.
    auto* yo = const_cast<ModeloListaPaginada*>(this);
    // The last row is inclusive: growing from 100 to 250 announces 100 to 249. Only the count
    // grows here; the pages are read when their rows are looked at.
    yo->beginInsertRows({}, filas_, total - 1);
    filas_ = total;
    yo->endInsertRows();
}

bool ModeloListaPaginada::canFetchMore(const QModelIndex& padre) const { return !padre.isValid() && !contadas_; }

void ModeloListaPaginada::fetchMore(const QModelIndex& padre) {
    if (padre.isValid()) return;
    // The view calls this from inside Qt, which does not support exceptions passing through its
    // code.
    try {
        cuenta();
    } catch (...) {
        // The list stays at the rows it has; the next scroll tries again.
    }
}

void ModeloListaPaginada::sort(int columna, Qt::SortOrder orden) {
    // A limited list keeps its order, since another order would bring other records within the
    // limit. Column 0 sorts by the key and needs no sort field; any other column without one is
    // ignored.
    if (columna < 0 || origen_.limite > 0 || (columna > 0 && orden_de(columna).isEmpty())) return;
    columna_ = columna;
    orden_ = orden;
    empieza();
}

Qt::SortOrder ModeloListaPaginada::orden_siguiente(int columna) const {
    return columna == columna_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

// The place in this list gives each join its alias. desde and unidos both number from it, so they
// name the same table by the same alias.
std::vector<OrigenListaPaginada::Union> ModeloListaPaginada::uniones() const {
    std::vector<OrigenListaPaginada::Union> r;
    if (!origen_.union_nombre.tabla.isEmpty()) r.push_back(origen_.union_nombre);
    for (const auto& u : origen_.otras_uniones)
        if (!u.tabla.isEmpty()) r.push_back(u);
    return r;
}

// The joined tables are u, u1, u2... in the order given.
static QString alias_union(size_t n) {
    return n == 0 ? QStringLiteral("u") : QStringLiteral("u") + QString::number(n);
}

QString ModeloListaPaginada::desde(bool con_uniones) const {
    // The table is `d`, so that a joined name table cannot make a column ambiguous.
    QString r = QStringLiteral("FROM ") + cita_identificador(origen_.tabla) + QStringLiteral(" AS d");
    const auto todas = con_uniones ? uniones() : std::vector<OrigenListaPaginada::Union>{};
    for (size_t n = 0; n < todas.size(); ++n)
        r += QStringLiteral(" LEFT JOIN %1 AS %3 ON %3.[Codigo] = d.%2")
                 .arg(cita_identificador(todas[n].tabla), cita_identificador(todas[n].campo_unido), alias_union(n));
    // The parentheses matter when fila_de_clave adds its own AND: without them, "a OR b AND c"
    // would let through every record that meets a.
    if (!origen_.condicion.isEmpty()) r += QStringLiteral(" WHERE (") + origen_.condicion + QLatin1Char(')');
    return r;
}

QString ModeloListaPaginada::unidos() const {
    QString r;
    const auto todas = uniones();
    for (size_t n = 0; n < todas.size(); ++n) {
        const auto& u = todas[n];
        r += QStringLiteral(", %1.%2 AS %3").arg(alias_union(n), cita_identificador(u.campo_nombre), cita_identificador(u.como));
        if (!u.como_codigo.isEmpty())
            r += QStringLiteral(", %1.[Codigo] AS %2").arg(alias_union(n), cita_identificador(u.como_codigo));
    }
    return r;
}

QString ModeloListaPaginada::orden_sql(bool al_reves) const {
    // Works as an exclusive or: a descending list read backwards is ascending.
    const QString sentido = (orden_ == Qt::DescendingOrder) != al_reves ? QStringLiteral(" DESC") : QString();
    // The key follows the sorted column in the same direction to settle ties. Without it, records
    // with equal text could be repeated or skipped between pages, and a backward read would not
    // mirror a forward one.
    if (columna_ > 0)
        return QStringLiteral(" ORDER BY %1%2, %3%2").arg(orden_de(columna_), sentido, clave_sql());
    return QStringLiteral(" ORDER BY ") + clave_sql() + sentido;
}

QString ModeloListaPaginada::clave_sql() const { return QStringLiteral("d.") + cita_identificador(origen_.campo_clave); }

QString ModeloListaPaginada::orden_de(int columna) const {
    // Column 0 is the code, so the sort fields start at column 1. value() gives an empty name
    // outside the list, which means the column cannot be sorted.
    QString campo = origen_.orden_columnas.value(columna - 1);
    if (origen_.orden_columnas.isEmpty() && columna == 1) campo = origen_.campo_nombre;
    if (campo.isEmpty()) return {};
    // Null sorts as empty text. It also keeps fila_de_clave's comparisons working, as comparing
    // with null is never true in SQL.
    return QStringLiteral("COALESCE(d.%1, '') COLLATE NOCASE").arg(cita_identificador(campo));
}

QString ModeloListaPaginada::nombre_sql() const { return QStringLiteral("d.") + cita_identificador(origen_.campo_nombre); }

std::vector<ModeloListaPaginada::Fila> ModeloListaPaginada::lee_pagina(int pagina) const {
    int desde_fila = pagina * Pagina;
    // The last page of a limited list is cut to fit: with pages of 100 and a limit of 250, page 2
    // reads 50 rows and page 3 none.
    int cuantas = origen_.limite > 0 ? std::min(Pagina, origen_.limite - desde_fila) : Pagina;
    if (cuantas <= 0) return {};
    // A page in the second half of a counted list is read from the end backwards: the offset
    // steps over the rows after it, not over every row before it.
    if (contadas_ && origen_.limite == 0 && desde_fila > filas_ / 2 && desde_fila < filas_) {
        cuantas = std::min(cuantas, filas_ - desde_fila);
        // With 1050 rows and pages of 100, page 10 reads 50 rows from the end at offset 0, and
        // page 8 reads 100 at offset 150. The rows arrive last first, hence the reversal.
        std::vector<Fila> r = lee_filas(filas_ - desde_fila - cuantas, cuantas, true);
        std::reverse(r.begin(), r.end());
        return r;
    }
    return lee_filas(desde_fila, cuantas, false);
}

std::vector<ModeloListaPaginada::Fila> ModeloListaPaginada::lee_filas(int desde_fila, int cuantas, bool al_reves) const {
    std::vector<Fila> r;
    r.reserve(static_cast<size_t>(cuantas));
    // The two marks are bound in this order, first the number of rows and then the offset.
    const QString limite = orden_sql(al_reves) + QStringLiteral(" LIMIT ? OFFSET ?");
    const auto clave = [this](const QVariant& v) {
        return origen_.codigo_numerico ? QVariant(v.toLongLong()) : QVariant(v.toString());
    };
    if ((origen_.columnas || origen_.columnas_de_fila) && !origen_.campos.isEmpty()) {
        // The fields the window names, then the names joined: the row carries them under those names.
        QStringList select{clave_sql()};
        // Runs parallel to the selected columns, name by name. The key comes first and is not
        // repeated when the fields include it, so position 0 is the key in both branches below.
        QStringList nombres{origen_.campo_clave};
        for (const QString& c : origen_.campos)
            if (c != origen_.campo_clave) {
                select << QStringLiteral("d.") + cita_identificador(c);
                nombres << c;
            }
        const QString sql =
            QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + unidos() + QLatin1Char(' ') + desde() + limite;
        // The function given must count positions as selected here: the key, the fields without
        // the key, then for each join its name and, if asked for, its code.
        if (origen_.columnas_de_fila) {
            // By position: no row of values by name to make and look up per row.
            recorre_consulta_directa(*bd_, sql, {cuantas, desde_fila}, [&](const FilaConsulta& f) {
                r.push_back({clave(f.valor(0)), origen_.columnas_de_fila(f)});
            });
            return r;
        }
        // Has to follow the order in which unidos() writes its columns, or values would go under
        // the wrong names.
        for (const auto& u : uniones()) {
            nombres << u.como;
            if (!u.como_codigo.isEmpty()) nombres << u.como_codigo;
        }
        bd_->recorre_consulta(sql, {cuantas, desde_fila}, [&](std::vector<QVariant>& f) {
            QVariantMap fila;
            for (size_t i = 0; i < f.size() && i < size_t(nombres.size()); ++i)
                fila.insert(nombres.at(qsizetype(i)), f[i]);
            r.push_back({clave(f[0]), origen_.columnas(fila)});
        });
        return r;
    }
    if (origen_.columnas) {
        // The window makes its columns of the whole row.
        auto rs = bd_->OpenRecordset(QStringLiteral("SELECT d.*") + unidos() + QLatin1Char(' ') + desde() + limite,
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

// The pointer holds only until another page is read, which may drop the page it points into.
// Callers copy what they need at once.
const ModeloListaPaginada::Fila* ModeloListaPaginada::fila(int n) const {
    if (!bd_ || n < 0 || n >= filas_) return nullptr;
    const int pagina = n / Pagina;
    auto it = paginas_.find(pagina);
    if (it == paginas_.end()) {
        try {
            // Read before anything is dropped, so a failed read leaves the kept pages as they
            // were.
            std::vector<Fila> leida = lee_pagina(pagina);
            // A long scroll keeps the pages near the one read, not every page it passed.
            while (paginas_.size() >= PaginasGuardadas) {
                // Distance is counted in pages: with pages 0, 6 and 7 kept and page 8 just read,
                // page 0 goes first.
                auto lejos = paginas_.begin();
                for (auto p = paginas_.begin(); p != paginas_.end(); ++p)
                    if (std::abs(p.key() - pagina) > std::abs(lejos.key() - pagina)) lejos = p;
                paginas_.erase(lejos);
            }
            it = paginas_.insert(pagina, std::move(leida));
        } catch (...) {
            // A page that cannot be read shows empty rows; the next look tries again.
            return nullptr;
        }
    }
    const size_t i = static_cast<size_t>(n % Pagina);
    // A page can come back shorter than the count promised if records were deleted meanwhile; the
    // rows lacking get null.
    return i < it->size() ? &(*it)[i] : nullptr;
}

// Finds the row by counting records on one side of it in SQL, without reading the pages between.
// The total is settled first, because the result is measured against the number of rows and must
// be one the view knows.
int ModeloListaPaginada::fila_de_clave(const QVariant& codigo) const {
    if (!bd_ || codigo.isNull()) return -1;
    cuenta();
    const QString y = origen_.condicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    // The value the list is sorted by, of that record ('' in code order): none when it is not listed.
    const QString valor = columna_ > 0 ? orden_de(columna_) : QStringLiteral("''");
    const QVariant suyo = bd_->valor_consulta(
        QStringLiteral("SELECT ") + valor + QLatin1Char(' ') + desde(false) + y + clave_sql() + QStringLiteral(" = ?"),
        {codigo});
    // The sort value cannot be null itself, so null means that no listed record has this key.
    if (suyo.isNull()) return -1;
    // The rows on one side of the record in the list's order.
    const auto lado = [&](bool antes) {
        // In an ascending list the rows before have smaller values; descending order or the other
        // side turns the sign round, and both together leave it.
        const QString signo = (orden_ == Qt::DescendingOrder) == antes ? QStringLiteral(">") : QStringLiteral("<");
        // Mirrors the sort order, key included. For key 7 named Ana in ascending order, the rows
        // before are those with a smaller name and those also equal to Ana with a key below 7.
        if (columna_ > 0)
            return std::pair{QStringLiteral("(%1 %2 ? OR (%1 = ? AND %3 %2 ?))").arg(valor, signo, clave_sql()),
                             QVariantList{suyo, suyo, codigo}};
        return std::pair{clave_sql() + QLatin1Char(' ') + signo + QStringLiteral(" ?"), QVariantList{codigo}};
    };
    // The rows after it are counted first, up to half the list: a record near the end (the one a
    // window shows first, the one just added) is placed by reading the rows after it alone.
    if (origen_.limite == 0 && filas_ > 0) {
        const int mitad = filas_ / 2;
        const auto [despues, p] = lado(false);
        QVariantList q = p;
        // One more than half is enough to tell the halves apart. In a list of 1000 the count stops
        // at 501, which means the record is in the first half and is placed by the count below.
        q << mitad + 1;
        const int tras = bd_->valor_consulta(QStringLiteral("SELECT count(*) FROM (SELECT 1 ") + desde(false) + y +
                                                 despues + QStringLiteral(" LIMIT ?)"),
                                             q)
                             .toInt();
        // 20 rows after the record in a list of 1000 put it at row 979.
        if (tras <= mitad) return tras < filas_ ? filas_ - 1 - tras : -1;
    }
    const auto [antes, p] = lado(true);
    const int fila = bd_->valor_consulta(QStringLiteral("SELECT count(*) ") + desde(false) + y + antes, p).toInt();
    // A record past the limit of a limited list has too many rows before it and counts as not
    // listed.
    return fila < filas_ ? fila : -1;
}

int ModeloListaPaginada::fila_de_texto(const QString& clave) const {
    if (clave.isEmpty()) return -1;
    // A text code is looked up as it stands; a numeric one has to parse whole, so "12a" finds
    // nothing.
    if (!origen_.codigo_numerico) return fila_de_clave(clave);
    bool numero = false;
    const qint64 n = clave.toLongLong(&numero);
    return numero ? fila_de_clave(n) : -1;
}

QVariant ModeloListaPaginada::clave(int n) const {
    const Fila* f = fila(n);
    return f ? f->clave : QVariant();
}

QString ModeloListaPaginada::texto(int n, int columna) const {
    const Fila* f = fila(n);
    if (!f) return {};
    // Numeric codes are filled with zeros to the width: 42 in 6 places shows 000042. A longer code
    // is not cut.
    if (columna == 0)
        return origen_.codigo_numerico
                   ? QString::number(f->clave.toLongLong()).rightJustified(origen_.ancho_codigo, QLatin1Char('0'))
                   : f->clave.toString();
    return f->textos.value(columna - 1);
}

int ModeloListaPaginada::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : filas_; }

int ModeloListaPaginada::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(cabeceras_.size());
}

QVariant ModeloListaPaginada::data(const QModelIndex& i, int rol) const {
    // Answered before any text is fetched, so asking for the alignment does not cause a page to be
    // read.
    if (i.isValid() && rol == Qt::TextAlignmentRole && derecha_.contains(i.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::AccessibleTextRole)) return {};
    return texto(i.row(), i.column());
}

QVariant ModeloListaPaginada::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (o == Qt::Horizontal && rol == Qt::TextAlignmentRole && derecha_.contains(seccion))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= cabeceras_.size()) return {};
    return cabeceras_.at(seccion);
}

}  // namespace tarnex
