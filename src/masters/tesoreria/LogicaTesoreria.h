#pragma once

// The words of the treasury masters and the instalment check of a payment method, without
// widgets.

#include "masters/common/EntidadMaestro.h"

#include <vector>

namespace tarnex {

EntidadMaestro entidad_cajas();
EntidadMaestro entidad_formas_pago();

// The instalments of a payment method: 1 to 12.
constexpr int MaximoPlazos = 12;

// What the save does with the percentages of the instalments in use.
struct AjustePorcentajes {
    enum class Estado { Correcto, Ajustado, Excede };
    Estado estado = Estado::Correcto;
    double ultimo = 0;  // the last instalment's percentage to store
};

// Sums the percentages in double and compares at four decimals: a sum other than 100 moves the
// difference onto the last one; when that would leave it below 0 the save is refused.
AjustePorcentajes comprueba_porcentajes(const std::vector<double>& porcentajes);

extern const char* const MensajePorcentajes;
extern const char* const MensajePorcentajesExcede;

}  // namespace tarnex
