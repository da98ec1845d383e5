#pragma once

namespace tarnex {

// Registers the windows of the core by name ("frmPreguntaContraseña", "frmPreguntaSerieNumero").
// Called once at start-up, like every area's own registration; it also makes every window
// announce itself to assistive technology (instala_accesibles_ventanas) and lets Return press a
// focused button (instala_intro_en_botones).
void registra_ventanas_nucleo();

}  // namespace tarnex
