#pragma once

// The list of records beside a master's fields, as a model over the table: it opens with its first
// page read; the rows are counted only when the view reaches the end of that page or a record
// further down is to be marked, and each page is read when the view shows it. A master of any
// size opens at once and keeps only the pages seen. Rows go in code order; a click on a heading sorts by that
// column, then the other way.

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex {

class BaseDatos;

// Where the rows come from: the table, its name column, an optional filter (SQL of the schema's
// own names, no user text) and the width the code is padded to.
struct OrigenListaMaestro {
    QString tabla;
    QString campo_nombre;
    QString condicion;
    int ancho_codigo = 6;
};

class ModeloListaMaestro : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Pagina = 200;

    explicit ModeloListaMaestro(const QStringList& cabeceras, QObject* padre = nullptr);

    // Reads the first page and forgets the others; throws ErrorTarnex when the table cannot be read.
    void carga(BaseDatos& bd, OrigenListaMaestro origen);
    // The rows again after a save or a delete, in the same order.
    void recarga();
    // Code order ascending, or the order a heading click asks for.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;
    // The order the next click on `columna` gives: the other way on the sorted column.
    Qt::SortOrder orden_siguiente(int columna) const;
    int columna_orden() const { return columna_; }
    Qt::SortOrder orden() const { return orden_; }

    // The row of a code in the present order, -1 when it is not listed.
    int fila_de(qint64 codigo) const;
    qint64 codigo(int fila) const;
    QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex& padre = {}) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    struct Fila {
        qint64 codigo = 0;
        QString nombre;
    };
    std::vector<Fila> lee_pagina(int pagina) const;
    const Fila* fila(int n) const;
    // Reads the first page; every row is known when it is not full.
    void empieza();
    // Counts every row of the list.
    void cuenta() const;
    QString desde() const;
    QString orden_sql() const;

    QStringList cabeceras_;
    BaseDatos* bd_ = nullptr;
    OrigenListaMaestro origen_;
    mutable int filas_ = 0;
    mutable bool contadas_ = false;
    int columna_ = 0;
    Qt::SortOrder orden_ = Qt::AscendingOrder;
    mutable QHash<int, std::vector<Fila>> paginas_;
};

}  // namespace tarnex
