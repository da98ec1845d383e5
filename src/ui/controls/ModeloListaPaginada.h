#pragma once

// A list of records as a model over their table (a master's list beside its fields, the list tab of
// the documents and of the articles): it opens with its first page read; the rows are counted only
// when the view reaches the end of that page or a record further down is to be marked, and each
// page is read when the view shows it. A table of any size opens at once and keeps only the pages
// seen lately. Rows go in key order; a click on a heading sorts by that column's stored value in
// SQL, then the other way.

#include "core/widgets/ModeloTabla.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace tarnex {

class BaseDatos;
class FilaConsulta;

// Where the rows come from: the table, its name column, an optional filter (SQL of the table's
// own columns, no user text) and the width the code is padded to.
struct OrigenListaPaginada {
    QString tabla;
    QString campo_nombre;
    QString condicion;
    int ancho_codigo = 6;
    // The key column, and whether it holds numbers (padded to `ancho_codigo`) or texts.
    QString campo_clave = QStringLiteral("Codigo");
    bool codigo_numerico = true;
    // The columns after the code, made of a whole row (field -> value); without it the name
    // column alone.
    std::function<QStringList(const QVariantMap& fila)> columnas = {};
    // The table's columns that row carries (empty: all of them).
    QStringList campos = {};
    // With `campos`, the same columns made straight from the statement's row instead of a
    // whole row by name: the key at 0, then the fields of `campos` other than the key in their
    // order, then each joined name and its code (`como`, `como_codigo`) in the joins' order.
    std::function<QStringList(const FilaConsulta& fila)> columnas_de_fila = {};
    // The table column each of those list columns sorts by (empty: that column does not sort);
    // without it the name column sorts the second list column.
    QStringList orden_columnas = {};
    // Only the last `limite` records, from the last backwards (0: every record, in code order).
    int limite = 0;
    // A name looked up in another table by the code in `campo_unido`: `columnas` finds it in the
    // row under `como`, Null when that table has no such code.
    struct Union {
        QString tabla;
        QString campo_unido;
        QString campo_nombre;
        QString como;
        // When given, the row carries that table's code under this name too: Null when the
        // code is not there (a name may be empty in a record that is).
        QString como_codigo = {};
    } union_nombre = {};
    // Further names looked up the same way (a document's work and client).
    std::vector<Union> otras_uniones = {};
};

class ModeloListaPaginada : public ModeloTabla {
    Q_OBJECT
public:
    static constexpr int Pagina = 200;
    // The pages kept read at most; the farthest from the one read goes first.
    static constexpr int PaginasGuardadas = 40;

    explicit ModeloListaPaginada(const QStringList& cabeceras, QObject* padre = nullptr);

    // Reads the first page and forgets the others; throws ErrorTarnex when the table cannot be read.
    void carga(BaseDatos& bd, OrigenListaPaginada origen);
    // The rows again after a save or a delete, in the same order.
    void recarga();
    // Code order ascending, or the order a heading click asks for.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;
    // The order the next click on `columna` gives: the other way on the sorted column.
    Qt::SortOrder orden_siguiente(int columna) const;
    int columna_orden() const { return columna_; }
    Qt::SortOrder orden() const { return orden_; }

    // The row of a code in the present order, -1 when it is not listed.
    int fila_de(qint64 codigo) const { return fila_de_clave(codigo); }
    int fila_de_clave(const QVariant& clave) const;
    // The same for a key as the first column shows it ("0000042", a reference).
    int fila_de_texto(const QString& clave) const;
    qint64 codigo(int fila) const { return clave(fila).toLongLong(); }
    QVariant clave(int fila) const;
    QString texto(int fila, int columna) const;
    // A column of amounts: its caption and cells to the right.
    void alinea_derecha(int columna) { derecha_.insert(columna); }
    // Counts every row, so that rowCount() is the whole list.
    void cuenta_todas() const { cuenta(); }

    int rowCount(const QModelIndex& padre = {}) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    struct Fila {
        QVariant clave;
        QStringList textos;
    };
    std::vector<Fila> lee_pagina(int pagina) const;
    // `cuantas` rows from `desde_fila` on, in the list's order or its reverse.
    std::vector<Fila> lee_filas(int desde_fila, int cuantas, bool al_reves) const;
    const Fila* fila(int n) const;
    // Reads the first page; every row is known when it is not full.
    void empieza();
    // Counts every row of the list.
    void cuenta() const;
    // The FROM clause; the names joined only where the row is read: a look-up by a code that is
    // the other table's key neither adds nor drops a row, so counts go without it.
    QString desde(bool con_uniones = true) const;
    // The joined names of the row's select list.
    QString unidos() const;
    std::vector<OrigenListaPaginada::Union> uniones() const;
    // The list's order, or its reverse.
    QString orden_sql(bool al_reves = false) const;
    QString clave_sql() const;
    QString nombre_sql() const;
    // The value a list column sorts by, as SQL; empty when that column does not sort.
    QString orden_de(int columna) const;

    QStringList cabeceras_;
    BaseDatos* bd_ = nullptr;
    OrigenListaPaginada origen_;
    mutable int filas_ = 0;
    mutable bool contadas_ = false;
    int columna_ = 0;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
    mutable QHash<int, std::vector<Fila>> paginas_;
    QSet<int> derecha_;
};

}  // namespace tarnex
