#pragma once

// What the steps of one conversion share: the kinds, the numbers, the conditions decided once
// from the two kinds, the source header and lines as read, and the writing of rows by field name
// into tables that may lack some of the fields.

#include "core/base/Importe.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace tarnex {

class BaseDatos;

namespace conversion {

// One row read: field name in lower case -> value.
class FilaLeida {
public:
    bool tiene(const QString& campo) const { return v_.contains(campo.toLower()); }
    QVariant operator[](const QString& campo) const { return v_.value(campo.toLower()); }
    void pon(const QString& campo, const QVariant& valor) { v_.insert(campo.toLower(), valor); }

private:
    QHash<QString, QVariant> v_;
};

// The fields of a table, as the schema spells them, found by name in any letter case.
class CamposTabla {
public:
    CamposTabla() = default;
    CamposTabla(BaseDatos& bd, const QString& tabla);
    const QString& tabla() const { return tabla_; }
    bool tiene(const QString& campo) const { return nombres_.contains(campo.toLower()); }
    QString nombre(const QString& campo) const { return nombres_.value(campo.toLower()); }
    bool es_texto(const QString& campo) const { return textos_.contains(campo.toLower()); }

private:
    QString tabla_;
    QHash<QString, QString> nombres_;
    QSet<QString> textos_;
};

// A row to add: fields the table lacks are left out (one field list serves every kind); a value
// the table refuses is an error of the whole conversion.
class FilaNueva {
public:
    explicit FilaNueva(const CamposTabla& campos) : campos_(campos) {}
    void pon(const QString& campo, const QVariant& valor);
    // The source's value of the same field, when the source has it.
    void copia(const FilaLeida& origen, const QString& campo) { copia(origen, campo, campo); }
    void copia(const FilaLeida& origen, const QString& campo_origen, const QString& campo);
    // The empty text in a text field; a number field keeps its default.
    void vacio(const QString& campo);
    void inserta(BaseDatos& bd) const;
    // Rows of one table with the same fields, in one statement.
    static void inserta(BaseDatos& bd, const std::vector<FilaNueva>& filas);

private:
    const CamposTabla& campos_;
    QStringList nombres_;
    QVariantList valores_;
};

struct Contexto {
    BaseDatos* bd = nullptr;
    QString origen, destino;
    qint32 numero_origen = 0, numero_nuevo = 0;
    QDate hoy;

    bool compra_destino = false;   // purchase target
    bool compra_a_venta = false;   // purchase to sales
    bool origen_parte = false;     // service-report source
    bool entre_partes = false;     // between service reports

    FilaLeida cabecera_origen;
    std::vector<FilaLeida> lineas_origen;
    CamposTabla cabecera_destino;
    CamposTabla lineas_destino;
    // Lines written so far: the next line number of the new document is this plus one.
    qint32 lineas_escritas = 0;
    // The source's money on account that the new document takes (moved, never copied) and what
    // stays with the source.
    Importe entrega_lleva, entrega_queda;
    bool mueve_entrega = false;
};

// An order, pro-forma or budget: a source that is taken once.
bool origen_unico(const QString& origen);
// Whether a conversion from `origen` into `destino` takes the source, an order, pro-forma or
// budget, once: into another kind of its own side that is not a template. Such a source is
// converted whole once, and its money on account moves to what took it.
bool toma_origen(const QString& origen, const QString& destino);

// The order a conversion serves or receives: the column of the new header that links it to its
// source ("Pedido Servido", "Pedido Recibido"), empty when the conversion serves none.
QString columna_pedido_servido(const QString& origen, const QString& destino);

bool es_tipo_compra(const QString& tipo);

void copia_cabecera(Contexto& c);
// The line step of the target kind (and the stock and purchase prices it moves).
void copia_lineas(Contexto& c);
// Receipts, collections or payments of an invoice or note; nothing for the other kinds.
void crea_vencimientos(Contexto& c);

}  // namespace conversion
}  // namespace tarnex
