#include "core/widgets/VentanasNucleo.h"

#include "core/widgets/AccesiblesVentanas.h"
#include "core/widgets/IntroEnBotones.h"
#include "core/widgets/RegistroVentanas.h"
#include "core/widgets/frmPreguntaContrasena.h"
#include "core/widgets/frmPreguntaSerieNumero.h"

namespace tarnex {

void registra_ventanas_nucleo() {
    instala_accesibles_ventanas();
    instala_intro_en_botones();
    registra_ventana(frmPreguntaContrasena::Nombre, [] { return new frmPreguntaContrasena; });
    registra_ventana(frmPreguntaSerieNumero::Nombre, [] { return new frmPreguntaSerieNumero; });
}

}  // namespace tarnex
