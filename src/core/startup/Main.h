#pragma once

#include <QString>

namespace tarnex {

// The program's entry routine, run once before the event loop: fills the start-up state
// (installation variant and TicketBAI addresses, database names, users-database password), shows
// the hourglass, picks the backup folder, shows the splash window "frmInicio" modally unless the
// setting "Atajo" is "1", and creates and shows the main window "frmGestion" (both by name).
// Returns false when an error stopped it: the standard error message has been shown and the
// program must end at once.
bool Main();

// The start-up state that Main fills before any window: installation variant and TicketBAI
// addresses, database names, users-database password, backup folder. Also for a program folder
// made ready without windows.
void fija_estado_arranque();
// Makes the program folder the current directory and sets IgnorarErrores (True unless the
// setting "OERN" is "1"). Main runs it before the splash, whatever "Atajo" says.
void prepara_arranque();

// Installation settings (section "Instalación") for the password of the users database and the
// one older installations gave it. Never logged or shown.
QString clave_usuarios_instalacion();
QString clave_usuarios_anterior();

}  // namespace tarnex
