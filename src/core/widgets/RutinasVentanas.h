#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace tarnex {

// Gestures shared by every record and prompt window.

// Moves the window, size unchanged, so that it stands in the middle of the main window's inner area
// (`sobre_principal`, when there is a main window) or of the screen. A window larger than the area
// gets a negative offset, applied as it is.
void centra_formulario(QWidget* ventana, bool sobre_principal);

// Key filter of whole-number fields: digits and control keys pass; the blank, punctuation up to
// "/" and everything above "9" are swallowed (0).
int tecla_entera(int tecla);

// Enter (13) moves the focus to the next control as Tab does; Escape (27) only lets pending window
// events run. The key itself is left to the caller to swallow. Failures are ignored.
void tecla_intro_tabulador(int tecla);

// Selects the whole text of the control that has the focus, so that typing replaces it. Does
// nothing when there is no such control or it holds no text.
void selecciona_texto();
void selecciona_texto(QWidget* control);

// The character code of a typed key as the key filters take it (8 Backspace, 13 Enter, 27 Escape,
// the character otherwise), or -1 for keys that type nothing (arrows, function keys...).
int codigo_tecla(const QKeyEvent* evento);

// Shows a window. Modeless: it deletes itself when closed and this returns at once. Modal: this
// returns when the window has been closed or hidden; the caller still owns it.
void muestra_ventana(QWidget* ventana, bool modal);

}  // namespace tarnex
