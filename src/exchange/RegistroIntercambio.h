#pragma once

namespace tarnex {

// The windows of the exchanges with other programs, registered by name.
void registra_intercambio();

}  // namespace tarnex
