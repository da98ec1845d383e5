#pragma once

// The record cards the card engines are measured on: clients 1 to 500 and card format 1 of
// `Clientes` with 30 items (texts, company fields, the record's own columns, lines and boxes),
// and a receipt printed by a document format whose header holds the same items.

#include <QtGlobal>

namespace tarnex::medida {

constexpr int Clientes = 500;
constexpr int ItemsFicha = 30;
constexpr qint32 FormatoRecibo = 2;

// Once, on the company of prepara_factura_larga.
void prepara_fichas();

}  // namespace tarnex::medida
