/*
 * Measures how long the interface thread goes without serving a timer while work runs in the
 * background over a shown window.
 */
#include "comun/HuecoInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tarnex::medida {

SondaHueco::SondaHueco() {
    tic_.setInterval(10);
    tic_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tic_, &QTimer::timeout, [this] {
        const qint64 ahora = reloj_.elapsed();
        hueco_ = std::max(hueco_, ahora - ultimo_);
        ultimo_ = ahora;
    });
}

void SondaHueco::empieza() {
    ultimo_ = hueco_ = 0;
    reloj_.start();
    tic_.start();
}

qint64 SondaHueco::maximo_ms() const {
    // The gap still open counts too: if the thread is blocked for 250 ms before the first tick,
    // hueco_ is 0 and this still gives 250.
    return std::max(hueco_, reloj_.elapsed() - ultimo_);
}

double hueco_interfaz_ms(const std::function<void(Avance&)>& trabajo) {
    QWidget ventana;
    ventana.show();
    SondaHueco sonda;
    sonda.empieza();
    ejecuta_en_fondo(&ventana, trabajo);
    return double(sonda.maximo_ms());
}

}  // namespace tarnex::medida
