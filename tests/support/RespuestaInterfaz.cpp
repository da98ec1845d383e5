#include "RespuestaInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <atomic>

namespace tarnex::pruebas {

RespuestaInterfaz mide_respuesta(const std::function<void()>& accion) {
    RespuestaInterfaz r;
    std::atomic<int> ejecuciones{0}, en_interfaz{0};
    fija_vigia_ejecuciones([&](bool fuera) {
        ++ejecuciones;
        if (!fuera) ++en_interfaz;
    });
    {
        SondaRespuesta sonda;
        accion();
        r.hueco_maximo_ms = sonda.hueco_maximo();
    }
    fija_vigia_ejecuciones({});
    r.ejecuciones = ejecuciones;
    r.en_interfaz = en_interfaz;
    return r;
}

}  // namespace tarnex::pruebas
