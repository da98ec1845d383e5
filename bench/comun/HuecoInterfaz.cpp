#include "comun/HuecoInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tarnex::medida {

double hueco_interfaz_ms(const std::function<void(Avance&)>& trabajo) {
    QWidget ventana;
    ventana.show();
    QElapsedTimer reloj;
    qint64 ultimo = 0, hueco = 0;
    QTimer tic;
    tic.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.elapsed();
        hueco = std::max(hueco, ahora - ultimo);
        ultimo = ahora;
    });
    reloj.start();
    tic.start(10);
    ejecuta_en_fondo(&ventana, trabajo);
    hueco = std::max(hueco, reloj.elapsed() - ultimo);
    return double(hueco);
}

}  // namespace tarnex::medida
