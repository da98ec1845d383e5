#pragma once

namespace tarnex {

// Registers the windows of the search dialog and the small dialogs by name.
void registra_ventanas_dialogos();

}  // namespace tarnex
