#pragma once

// The responsiveness of a long run as the user feels it: the work runs as the program runs it (on
// its worker, over a window), while a 10 ms timer ticks on the interface thread; the figure is the
// longest gap between two ticks.

#include "core/base/Avance.h"

#include <functional>

namespace tarnex::medida {

double hueco_interfaz_ms(const std::function<void(Avance&)>& trabajo);

}  // namespace tarnex::medida
