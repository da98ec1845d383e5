#pragma once

// Where a company file keeps a Spanish bank account: the base tables build these columns in and
// the IBAN step works through the same tables.

#include "core/data/Definiciones.h"

#include <QStringList>
#include <vector>

namespace tarnex {

// The tables that hold a Spanish bank account, in the order the IBAN step works on them.
QStringList tablas_con_cuenta_bancaria();

// The Spanish account of a row, in the base tables that keep one: Entidad Text(4), Sucursal
// Text(4), DC Text(2), Cuenta Text(10).
std::vector<DefCampo> campos_cuenta_bancaria();

}  // namespace tarnex
