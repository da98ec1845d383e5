#pragma once

namespace tarnex {

// The steps of a confirmed exit, each callable on its own.

// Every file of "tmp" goes when "chkBorrar" is "Si"; folders stay, and so do the files of a
// restore still going in another copy of the program.
void vacia_carpeta_trabajo();
// The exit in the open company's user action log (user, "Login", "Salida"); nothing without a
// user or a company.
void registra_salida();
// Forgets the option passwords accepted in this run (and any "UltimaPwd" left by older versions).
void olvida_claves_opcion();
// The automatic backup of the open company, under its wait message, unless
// "CopiasSeguridadAutomaticas" is "No".
void copia_automatica();

}  // namespace tarnex
