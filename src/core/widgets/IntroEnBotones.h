#pragma once

class QEvent;
class QObject;

namespace tarnex {

// Return or Enter on a focused push or tool button presses it, as Space does, in every window:
// Qt leaves a plain window's buttons deaf to Return, and the windows that turn Return into Tab
// would move the focus off the button instead. Installed once, after the QApplication.
void instala_intro_en_botones();

// Whether `evento` is a Return or Enter pressed on the focused button `objeto` that the program
// presses itself. A window's own key handling lets such a key pass.
bool intro_en_boton(const QObject* objeto, const QEvent* evento);

}  // namespace tarnex
