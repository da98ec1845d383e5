#pragma once

namespace tarnex {

// Registers the article auxiliaries' windows by name.
void registra_ventanas_auxiliares();

}  // namespace tarnex
