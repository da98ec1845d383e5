#pragma once

namespace tarnex {

// Registers the windows of the administration and desk area by name.
void registra_ventanas_admin();

}  // namespace tarnex
