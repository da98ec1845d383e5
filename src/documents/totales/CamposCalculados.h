#pragma once

// Computed fields: values of a record that are stored nowhere but derived from the company
// database when asked ("Saldo Actual" of a client, "Coste" of a document, "Stock Vendido" of an
// article...). The table name ("Clientes", "Cabecera Facturas de Venta"...), the key and the field
// name pick the value; names are compared exactly. The result is display text: money with the
// main currency's decimals, quantities with kind 3, dates "dd-mm-yyyy", counts grouped. A table or
// field the engine does not list gives "". A database failure throws ErrorTarnex to the caller.

#include <QString>
#include <QVariant>

namespace tarnex {

class BaseDatos;

QString campo_calculado(const QString& tabla, const QVariant& clave, const QString& campo);
// The cash-box block.
QString campo_calculado_caja(const QString& tabla, const QVariant& clave, const QString& campo);

// The condition that keeps to one kind's dues of a number in `tabla_recibos`: a rectifying
// invoice's carry the `Rectificativa` mark, an invoice's do not (both may have the same number);
// empty for a table without the mark. Starts with " AND ".
QString filtro_recibos_rectificativa(BaseDatos& bd, const QString& tabla_recibos, bool rectificativa);

}  // namespace tarnex
