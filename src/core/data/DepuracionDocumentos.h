#pragma once

// The purge of a company file's documents and the carry-over of its dues, reached from the areas
// below documents (the copy of a company) through services that the documents area installs at
// start-up: the document service alone deletes a document's rows, and the dues writer alone
// writes dues rows.

#include "core/base/RegistroServicios.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

namespace tarnex {

class BaseDatos;

// Deletes from `bd` the documents of the kind `tipo` ("Albaranes de Venta") that `condicion`
// picks (SQL over the header's columns; empty: every one), their lines first, in one transaction
// of `bd` (inside the caller's when one is open); gives the documents deleted.
extern Servicio<long(BaseDatos& bd, const QString& tipo, const QString& condicion)> servicio_depura_documentos;

// Each kept due's former number with its new one, in that order.
using NumerosTraspasados = std::vector<std::pair<qint32, qint32>>;

// The dues of a company's copy for its new year: deletes from `bd` the rows of the dues table
// `tabla` that `condicion` picks (SQL over its columns, `parametros` bound; empty: every row) and
// numbers the others 1, 2... in the order of their former numbers, each client receipt whose
// seal held sealed again under its new number. One transaction of `bd` (inside the caller's); a
// table the file lacks gives nothing.
extern Servicio<NumerosTraspasados(BaseDatos& bd, const QString& tabla, const QString& condicion,
                                   const QVariantList& parametros)>
    servicio_traspasa_vencimientos;

// The bank files on their way in a company's copy `bd` (treasury): what a dead run left settles
// there as it settles in the open company; what a live run has on its way keeps its mark, which
// the copy's own opening settles once that run has ended. Inside the caller's transaction.
extern Servicio<int(BaseDatos& bd)> servicio_ficheros_banco_copia;

// Whether a bank file of the company file `fichero` is on its way, here or at another workstation
// (treasury), giving the computer whose run it is (empty when its lock names none): the new
// year's company is not made of it meanwhile.
extern Servicio<std::optional<QString>(const QString& fichero)> servicio_puesto_fichero_banco;

}  // namespace tarnex
