#pragma once

// The series-B switch: the setting "ModoB" of "Opciones" and the program's `ModoBActivo`.

namespace tarnex::modo_b {

// The box opens ticked only for a stored "Si" (an empty setting reads unticked here, although
// the start-up takes it as on).
bool marcado_guardado();

// Closing the window: a box the user changed is stored ("Si"/"No"), `ModoBActivo` follows it and
// the main window rebuilds its ribbon. A box left as it opened writes nothing, so that merely
// opening the window never switches the note documents off. Returns whether anything changed.
bool cierra(bool marcado_inicial, bool marcado);

}  // namespace tarnex::modo_b
