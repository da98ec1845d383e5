#pragma once

// The dues a company's copy keeps for its new year, written by the dues writer: the rows that go
// are deleted and the others renumbered from 1, a client receipt's seal following its new number.

#include "core/data/DepuracionDocumentos.h"

#include <QString>
#include <QVariantList>

namespace tarnex {

class BaseDatos;

// See servicio_traspasa_vencimientos: the rows of `tabla` in `bd` that `condicion` picks go (every
// row when it is empty), the others take 1, 2... in the order of their former numbers; a client
// receipt whose seal held is sealed again under its new number, and one changed outside the
// program keeps showing it. One transaction of `bd`; errors reach the caller with nothing written.
NumerosTraspasados traspasa_vencimientos(BaseDatos& bd, const QString& tabla, const QString& condicion = {},
                                         const QVariantList& parametros = {});

}  // namespace tarnex
