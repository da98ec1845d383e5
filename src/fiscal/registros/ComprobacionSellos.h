#pragma once

// The seal check of every stored document of a kind at once, for the operations log: the same
// verdict that SelloHashDocumento gives one document, read in ordered passes over the header and
// line tables instead of a query per document.

#include <QHash>
#include <QString>

namespace tarnex {

class BaseDatos;

// "Emitida", "Modificada" or "NO Controlado" by document number, for "Facturas de Venta" and
// "Albaranes de Venta"; a document whose header is gone but whose lines remain is "Modificada".
QHash<qint32, QString> comprueba_sellos_tipo(BaseDatos& bd, const QString& tipo);

}  // namespace tarnex
