#include "printing/valores/PerfilCampos.h"

#include <array>

namespace tarnex::impresion {

namespace {

using P = PruebaColumna;

// clang-format off
constexpr std::array<ReglasPerfil, 5> Tabla{{
    //                            reg.  obra   imag.  hora   zona2  euros  importe    columnas     sin col.
    {Perfil::CabeceraImpresora,   true, true,  false, false, true,  false, "999,99",   P::PorTamano, false},
    {Perfil::CabeceraHtml,        true, true,  false, false, true,  false, "99999,99", P::PorTipo,   false},
    {Perfil::FichaImpresora,      false, false, true, true,  false, true,  "99999,99", P::PorTamano, true},
    {Perfil::FichaHtml,           true, true,  true,  true,  false, true,  "99999,99", P::PorTamano, true},
    {Perfil::FichaPdf,            false, false, true, true,  false, true,  "99999,99", P::PorTamano, true},
}};
// clang-format on

}  // namespace

const ReglasPerfil& reglas(Perfil p) {
    for (const ReglasPerfil& r : Tabla)
        if (r.perfil == p) return r;
    return Tabla.front();
}

}  // namespace tarnex::impresion
