#pragma once

namespace tarnex {

// Registers the pricing windows by name. The special-price windows are one shared instance each:
// asking for one while it is open gives the open one.
void registra_ventanas_precios();

}  // namespace tarnex
