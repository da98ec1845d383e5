#include "core/ui/VentanasNucleo.h"

#include "core/ui/RegistroVentanas.h"
#include "core/ui/frmPreguntaContrasena.h"

namespace tarnex {

void registra_ventanas_nucleo() {
    registra_ventana(frmPreguntaContrasena::Nombre, [] { return new frmPreguntaContrasena; });
}

}  // namespace tarnex
