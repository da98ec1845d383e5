#pragma once

namespace tarnex {

// Installs the desktop message interface and registers every area's windows, steps and services,
// in the order the program runs them at start-up.
void registra_programa();

}  // namespace tarnex
