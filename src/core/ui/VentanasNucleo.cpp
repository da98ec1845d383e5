/*
 * Registers a factory for each of two prompt windows; every call of a factory makes a new window
 * without a parent.
 */
#include "core/ui/VentanasNucleo.h"

#include "core/ui/RegistroVentanas.h"
#include "core/ui/frmPreguntaContrasena.h"
#include "core/ui/frmPreguntaSerieNumero.h"

namespace tarnex {

void registra_ventanas_nucleo() {
    registra_ventana(frmPreguntaContrasena::Nombre, [] { return new frmPreguntaContrasena; });
    registra_ventana(frmPreguntaSerieNumero::Nombre, [] { return new frmPreguntaSerieNumero; });
}

}  // namespace tarnex
