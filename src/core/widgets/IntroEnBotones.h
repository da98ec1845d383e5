#pragma once

class QEvent;
class QObject;
class QWidget;

namespace tarnex {

// Return or Enter on a focused push or tool button presses it, as Space does, in every window:
// Qt leaves a plain window's buttons deaf to Return, and the windows that turn Return into Tab
// would move the focus off the button instead. Alt and a letter that nobody took as a shortcut
// never types the letter into a text field. Installed once, after the QApplication.
void instala_intro_en_botones();

// Whether `evento` is a Return or Enter pressed on the focused button `objeto` that the program
// presses itself. A window's own key handling lets such a key pass.
bool intro_en_boton(const QObject* objeto, const QEvent* evento);

// A push or tool button: a command, which Return presses, never a check or option box.
bool es_boton_de_orden(const QObject* objeto);

// A control whose value is chosen rather than typed (check and option boxes, lists, numbers and
// dates): Return leaves it for the next field, as it leaves a text field.
bool es_control_de_eleccion(const QObject* objeto);

// A control the user types text into.
bool es_campo_de_texto(const QObject* objeto);

}  // namespace tarnex
