/*
 * Keeps one constant row of rules for each profile and hands out a reference to it, valid for the
 * whole run. The rows are filled by position, so their values must follow the field order of
 * ReglasPerfil; the header and card rows leave the last two fields at their default, false.
 */
#include "printing/valores/PerfilCampos.h"

#include <array>

namespace tarnex::impresion {

namespace {

using P = PruebaColumna;

// clang-format off
constexpr std::array<ReglasPerfil, 7> Tabla{{
    //                            reg.  obra   imag.  hora   zona2  euros  importe    columnas     sin col. obra 40X  precio/peso
    {Perfil::CabeceraImpresora,   true, true,  false, false, true,  false, "999,99",   P::PorTamano, false},
    {Perfil::CabeceraHtml,        true, true,  false, false, true,  false, "99999,99", P::PorTipo,   false},
    {Perfil::FichaImpresora,      false, false, true, true,  false, true,  "99999,99", P::PorTamano, true},
    {Perfil::FichaHtml,           true, true,  true,  true,  false, true,  "99999,99", P::PorTamano, true},
    {Perfil::FichaPdf,            false, false, true, true,  false, true,  "99999,99", P::PorTamano, true},
    {Perfil::EtiquetaImpresora,   false, false, true, true,  false, true,  "99999,99", P::PorTamano, false, false, false},
    {Perfil::EtiquetaHtml,        true, true,  true,  true,  false, true,  "99999,99", P::PorTamano, false, true,  true},
}};
// clang-format on

}  // namespace

const ReglasPerfil& reglas(Perfil p) {
    for (const ReglasPerfil& r : Tabla)
        if (r.perfil == p) return r;
    // A profile without a row takes the first one, CabeceraImpresora, so that row's place matters.
    return Tabla.front();
}

}  // namespace tarnex::impresion
