#pragma once

namespace tarnex {

// Every window of the program announces itself to assistive technology as a window (or a dialog)
// named by its title. Qt names a plain widget that is a window a "client" area, which screen
// readers skip. Inner panes keep the role they had. Installed once, after the QApplication.
void instala_accesibles_ventanas();

}  // namespace tarnex
