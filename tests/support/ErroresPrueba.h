#pragma once

#include "core/base/ErrorTarnex.h"

#include <functional>

namespace tarnex::pruebas {

// The number of the ErrorTarnex that `f` throws; 0 when it throws none.
inline long numero_error(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorTarnex& e) {
        return e.numero();
    }
    return 0;
}

}  // namespace tarnex::pruebas
