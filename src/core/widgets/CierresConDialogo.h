#pragma once

namespace tarnex {

// A window asked to close while a dialog opened after it is still open (a question it asked, its
// save dialog, a window it opened modally) stays open, and the program beeps: the code that opened
// the dialog runs in that window, below the dialog's own loop, and returns into it once the dialog
// ends. The mouse cannot reach such a window past the dialog; assistive technology presses its
// buttons all the same, and the window must still be there when its dialog returns. Once the
// dialog is gone the window closes as ever. Installed once for the whole program, with its
// dialogs (instala_interfaz_escritorio).
void vigila_cierres_con_dialogo();

}  // namespace tarnex
