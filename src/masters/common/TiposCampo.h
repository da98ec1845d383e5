#pragma once

// The kinds of record box of the master windows, and how a stored value shows in one.

#include <QString>
#include <QVariant>

namespace tarnex {

enum class TipoCampoFicha { Texto, Largo, Entero, Simple, Fecha, CodigoPostal };

// The text a stored value shows in a box of that kind: a postal code with five digits, numbers
// and dates as the formatter writes them, nothing for Null.
QString texto_de_campo(TipoCampoFicha tipo, const QVariant& valor);
// The value a whole-number box stores: its number, or Null when it is empty, so that a code left
// empty (zone, payment method...) shows empty again instead of naming a code 0 that is not there.
QVariant valor_largo(const QString& texto);
// The value a box of that kind stores: a whole-number box as valor_largo, a postal code or a
// small number 0 when empty, an unreadable date no value (the save refuses it first).
QVariant valor_de_campo(TipoCampoFicha tipo, const QString& texto);

}  // namespace tarnex
