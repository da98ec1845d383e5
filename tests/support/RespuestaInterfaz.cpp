#include "RespuestaInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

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

EscapeEnEjecucion::EscapeEnEjecucion(QWidget* ventana, int n) {
    QPointer<QWidget> w(ventana);
    fija_vigia_ejecuciones([cuenta = cuenta_, w, n](bool) {
        if (++*cuenta != n) return;
        const auto escape = [w, sin_ventana = !w] {
            QWidget* destino = w;
            // No window: the run's own panel.
            if (sin_ventana)
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (t->objectName() == QLatin1String("frmProgreso") && t->isVisible()) destino = t;
            if (!destino) return;
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(destino, &k);
        };
        // Told on the worker: the key goes to the window on the interface thread, as a user's does.
        if (QThread::currentThread() == qApp->thread())
            escape();
        else
            QMetaObject::invokeMethod(qApp, escape, Qt::BlockingQueuedConnection);
    });
}

EscapeEnEjecucion::~EscapeEnEjecucion() {
    fija_vigia_ejecuciones({});
}

}  // namespace tarnex::pruebas
