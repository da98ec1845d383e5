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
#include <ctime>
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
    // Every value a shown bar takes is seen, not only those a look happens to catch: on a loaded
    // machine the looks can miss a quick rise.
    std::vector<QPointer<QProgressBar>> seguidas;
    QTimer mira;
    QObject::connect(&mira, &QTimer::timeout, [&] {
        QProgressBar* b = barra();
        if (!b || !b->isVisible()) return;
        if (std::find(seguidas.begin(), seguidas.end(), b) == seguidas.end()) {
            seguidas.emplace_back(b);
            QObject::connect(b, &QProgressBar::valueChanged, &mira, [&valores, b](int v) {
                if (b->isVisible()) valores.push_back(v);
            });
        }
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

namespace {

// The calling thread's processor time in ms; where the system gives none, the time that passes,
// which is never less.
double cpu_hilo_ms() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
#endif
    static QElapsedTimer reloj;
    if (!reloj.isValid()) reloj.start();
    return reloj.nsecsElapsed() / 1e6;
}

// Times each timer event of one object: the slice runs inside the filter.
class CronometroTramos : public QObject {
public:
    explicit CronometroTramos(QObject* objeto) : objeto_(objeto) {}
    std::vector<double> tramos;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != objeto_ || e->type() != QEvent::Timer || dentro_) return false;
        dentro_ = true;
        const double antes = cpu_hilo_ms();
        o->event(e);
        tramos.push_back(cpu_hilo_ms() - antes);
        dentro_ = false;
        return true;
    }

private:
    QObject* objeto_;
    bool dentro_ = false;
};

}  // namespace

std::vector<double> cpu_por_tramo(QTimer* temporizador, const std::function<void()>& accion) {
    CronometroTramos c(temporizador);
    temporizador->installEventFilter(&c);
    accion();
    temporizador->removeEventFilter(&c);
    return c.tramos;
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
