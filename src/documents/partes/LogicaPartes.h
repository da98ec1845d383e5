#pragma once

// The work reports: their words and the hours between two times of day, without widgets.

#include "masters/common/EntidadMaestro.h"

namespace tarnex {

EntidadMaestro entidad_partes_trabajo();

// Hours from `inicio` to `fin` ("HH:MM"); an end not after the start falls on the next day, so
// equal times give 24. Either time empty gives nothing (-1).
double horas_entre(const QString& inicio, const QString& fin);

}  // namespace tarnex
