#pragma once

// The purge of a company file's documents, reached from the areas below documents (the copy of a
// company) through a service that the documents area installs at start-up: the document service
// alone deletes a document's rows.

#include "core/base/RegistroServicios.h"

#include <QString>

namespace tarnex {

class BaseDatos;

// Deletes from `bd` the documents of the kind `tipo` ("Albaranes de Venta") that `condicion`
// picks (SQL over the header's columns; empty: every one), their lines first, in one transaction
// of `bd` (inside the caller's when one is open); gives the documents deleted.
extern Servicio<long(BaseDatos& bd, const QString& tipo, const QString& condicion)> servicio_depura_documentos;

}  // namespace tarnex
