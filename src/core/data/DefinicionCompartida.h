#pragma once

// A table's definition for a caller that builds a statement from it at every keystroke (the
// search dialog): the connection's own, not a copy, which stays as it is while the caller holds
// it (a later change of the table makes a new one); and without a statement of its own to read
// the schema's version (a lock of the file each time, most of such a search's fixed cost). A
// change made on this connection is seen at once; one made by another program is seen once this
// connection has read the file after it; the statement built from it is prepared on the file's
// real schema in any case (a column gone fails, never reads another). 3265 when the table does not exist,
// as BaseDatos::definicion_tabla.

#include "core/data/Definiciones.h"

#include <QString>
#include <memory>

namespace tarnex {

class BaseDatos;

std::shared_ptr<const DefTabla> definicion_compartida(const BaseDatos& bd, const QString& tabla);
// The same, null when the table does not exist (a caller that builds a statement only from what
// the file holds).
std::shared_ptr<const DefTabla> definicion_compartida_si_existe(const BaseDatos& bd, const QString& tabla);

}  // namespace tarnex
