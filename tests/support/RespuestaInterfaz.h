#pragma once

// Measures how alive the interface stays while a long run goes: a 10 ms timer ticks on the
// interface thread during `accion`, and the longest gap between two ticks is what the user would
// feel as a frozen window. It also records on which thread each run's work went.

#include <functional>

namespace tarnex::pruebas {

struct RespuestaInterfaz {
    long long hueco_maximo_ms = 0;   // the longest gap between two ticks (or to the end)
    int ejecuciones = 0;             // runs started during `accion`
    int en_interfaz = 0;             // of those, the ones whose work ran on the interface thread
};

RespuestaInterfaz mide_respuesta(const std::function<void()>& accion);

}  // namespace tarnex::pruebas
