#pragma once

namespace tarnex {

// Registers the bulk-modification window by name.
void registra_ventanas_modificar();

}  // namespace tarnex
