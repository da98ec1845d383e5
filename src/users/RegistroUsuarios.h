#pragma once

namespace tarnex {

// Registers what this area adds at start-up: its windows by name and the base tables a new
// company needs.
void registra_usuarios();

}  // namespace tarnex
