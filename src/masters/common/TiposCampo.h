#pragma once

// The kinds of record box of the master windows, and how a stored value shows in one.

#include <QString>
#include <QVariant>

namespace tarnex {

enum class TipoCampoFicha { Texto, Largo, Entero, Simple, Fecha, CodigoPostal };

// The text a stored value shows in a box of that kind: a postal code with five digits, numbers
// and dates as the formatter writes them, nothing for Null.
QString texto_de_campo(TipoCampoFicha tipo, const QVariant& valor);

}  // namespace tarnex
