#pragma once

// The six kinds of due that the receipts and payments window keeps: one table each, with its
// party, its source document and the words its messages are made of.

#include <QString>
#include <QStringList>
#include <optional>

namespace tarnex {

struct TipoVencimiento {
    QString tabla;            // "Recibos de Clientes"...
    QString nombre;           // "recibo ", "cobro ", "pago "
    QString clave_nominal;    // the key word of the window ("Numero Recibo")
    QString tabla_tercero;    // "Clientes"...
    QString campo_tercero;    // "Cliente"...
    QString nombre_tercero;   // "Razon Social" or "Nombre"
    QString campo_origen;     // "Factura" or "Parte Trabajo"
    QString documento_origen; // the kind of the source document, empty for work reports
    QString ventana_origen;   // the window that shows the source document
    QString etiqueta_origen;  // "Factura:" or "P.Trabajo:"
    QString ayuda_buscar;     // tip of the party's search button
    int contexto_ayuda = 6002;
    bool negociacion = false;   // the negotiation row (receipts only)
    bool forma_pago = false;    // the payment-method row is shown
    QString campo_pagado;       // the date a due was paid ("Fecha Cobro", "Fecha Pago"), if kept

    bool es_recibo() const { return tabla == QLatin1String("Recibos de Clientes"); }
};

// The kind of a table name; none for any other text.
std::optional<TipoVencimiento> tipo_vencimiento(const QString& tabla);

// The three states of a due, in the order the state list offers them.
QStringList estados_vencimiento();

}  // namespace tarnex
