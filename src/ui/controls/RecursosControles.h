#pragma once

namespace tarnex {

// Makes the pictures compiled into this library reachable under ":/controles/". Safe to call
// more than once.
void inicia_recursos_controles();

}  // namespace tarnex
