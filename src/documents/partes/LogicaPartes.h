#pragma once

// The work reports: their words and the hours between two times of day, without widgets.

#include "masters/common/EntidadMaestro.h"

namespace tarnex {

EntidadMaestro entidad_partes_trabajo();

// The boxes of the work report form (`bdCampo` N, their name labels `etiNombre` N): the one
// place where its field numbers are written.
namespace caja_trabajo {
constexpr int Numero = 0, Fecha = 1, Empleado = 2, Obra = 3, TipoTrabajo = 4, Horas = 5, Precio = 6,
              Descripcion = 7, Documento = 8, HoraInicio = 9, HoraFin = 10;
// The labels that show the report's currency and its amount.
constexpr int NombreMoneda = 1, NombreImporte = 6;
}  // namespace caja_trabajo

// Hours from `inicio` to `fin` ("HH:MM"); an end not after the start falls on the next day, so
// equal times give 24. Either time empty gives nothing (-1).
double horas_entre(const QString& inicio, const QString& fin);

}  // namespace tarnex
