#pragma once

namespace tarnex {

// What every area adds to the program at start-up, lowest area first: its windows by name, its
// upgrade steps, and the services it installs for the areas below it.
void registra_programa();

}  // namespace tarnex
