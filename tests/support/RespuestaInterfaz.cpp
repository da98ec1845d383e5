#include "RespuestaInterfaz.h"

#include "core/widgets/EjecucionFondo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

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

int cancela_al_avanzar(const std::function<void()>& accion, const std::function<QPushButton*()>& boton,
                       const std::function<QProgressBar*()>& barra) {
    int visto = -1;
    QTimer cancela;
    QObject::connect(&cancela, &QTimer::timeout, [&] {
        QPushButton* b = boton();
        if (!b || !b->isVisible()) return;
        QProgressBar* p = barra ? barra() : nullptr;
        if (barra && (!p || !p->isVisible() || p->value() < 1)) return;
        visto = p ? p->value() : 0;
        cancela.stop();
        b->click();
    });
    cancela.start(1);
    accion();
    cancela.stop();
    return visto;
}

void comprueba_ejecucion_viva(const std::function<void()>& accion, const std::function<QProgressBar*()>& barra,
                              const std::function<QWidget*()>& control) {
    std::vector<int> valores;
    bool control_activo = false;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        QProgressBar* b = barra();
        if (!b || !b->isVisible()) return;
        valores.push_back(b->value());
        QWidget* c = control();
        control_activo = control_activo || (c && c->isEnabled());
    });
    mira.start(5);
    const RespuestaInterfaz r = mide_respuesta(accion);
    mira.stop();
    EXPECT_EQ(r.ejecuciones, 1);
    EXPECT_EQ(r.en_interfaz, 0);
    EXPECT_LT(r.hueco_maximo_ms, 500);
    ASSERT_GE(valores.size(), 2u);
    EXPECT_LT(valores.front(), valores.back());
    EXPECT_FALSE(control_activo);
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
