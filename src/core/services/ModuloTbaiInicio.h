#pragma once

#include "core/base/EstadoPrograma.h"

#include <QString>

namespace tarnex {

// The address tables and the software identifier live in the program state (UrlsTbai,
// estado().UrlsTbaiProduccion, UrlsTbaiPruebas, IdentificadorSoftwareTbai).

// Provinces, in the order of the address tables and of the setting "foral".
namespace provincia_tbai {
constexpr int Araba = 0;
constexpr int Bizkaia = 1;
constexpr int Gipuzkoa = 2;
}  // namespace provincia_tbai

// By the installation variant (estado().VarianteInstalacion, 1 to 5) takes the software
// identifier from the setting "IdSoftware" + variant of section "tBai", then fills both address
// tables: the built-in addresses, each replaceable by a setting of section "tBai" named
// "Url" + "Produccion"/"Pruebas" + "Alta"/"Anulacion"/"Qr" + province position
// (such as "UrlPruebasAlta2"). Never fails and never touches the network.
void IniciarUrlsTbai();

}  // namespace tarnex
