#include "RespuestaInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace tarnex::pruebas {

RespuestaInterfaz mide_respuesta(const std::function<void()>& accion) {
    RespuestaInterfaz r;
    std::atomic<int> ejecuciones{0}, en_interfaz{0};
    fija_vigia_ejecuciones([&](bool fuera) {
        ++ejecuciones;
        if (!fuera) ++en_interfaz;
    });
    QElapsedTimer reloj;
    qint64 ultimo = 0;
    QTimer tic;
    tic.setInterval(10);
    tic.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.elapsed();
        r.hueco_maximo_ms = std::max(r.hueco_maximo_ms, ahora - ultimo);
        ultimo = ahora;
    });
    reloj.start();
    tic.start();
    accion();
    r.hueco_maximo_ms = std::max(r.hueco_maximo_ms, reloj.elapsed() - ultimo);
    tic.stop();
    fija_vigia_ejecuciones({});
    r.ejecuciones = ejecuciones;
    r.en_interfaz = en_interfaz;
    return r;
}

}  // namespace tarnex::pruebas
