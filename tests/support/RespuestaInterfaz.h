#pragma once

// Measures how alive the interface stays while a long run goes: a 10 ms timer ticks on the
// interface thread during `accion`, and the longest gap between two ticks is what the user would
// feel as a frozen window. It also records on which thread each run's work went.

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QPushButton;
class QWidget;

namespace tarnex::pruebas {

// The probe itself, for a test that looks at the window while the run goes.
class SondaRespuesta {
public:
    // `en_tic` runs at every tick (to look at the window mid-run).
    explicit SondaRespuesta(std::function<void()> en_tic = {}) : en_tic_(std::move(en_tic)) {
        tic_.setInterval(10);
        tic_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tic_, &QTimer::timeout, [this] {
            const qint64 ahora = reloj_.elapsed();
            hueco_ = std::max(hueco_, ahora - ultimo_);
            ultimo_ = ahora;
            ++tics_;
            if (en_tic_) en_tic_();
        });
        reloj_.start();
        tic_.start();
    }
    // The longest gap so far, the time since the last tick included.
    qint64 hueco_maximo() const { return std::max(hueco_, reloj_.elapsed() - ultimo_); }
    int tics() const { return tics_; }

private:
    QTimer tic_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0;
    qint64 hueco_ = 0;
    int tics_ = 0;
    std::function<void()> en_tic_;
};


struct RespuestaInterfaz {
    long long hueco_maximo_ms = 0;   // the longest gap between two ticks (or to the end)
    int ejecuciones = 0;             // runs started during `accion`
    int en_interfaz = 0;             // of those, the ones whose work ran on the interface thread
};

RespuestaInterfaz mide_respuesta(const std::function<void()>& accion);

// Runs `accion` watched as the user would watch it, and checks that it started one run, all of it off
// the interface thread, with no gap of 500 ms or more, the bar that `barra` gives (looked up at every
// look, as a panel's bar comes and goes) shown and rising, and `control` off while the bar shows.
// Runs `accion` and presses the «Cancelar» that `boton` gives as soon as it shows and, with a
// `barra`, once that bar shows a step done. Gives the bar's value when it pressed (0 with no bar),
// -1 when it never pressed.
int cancela_al_avanzar(const std::function<void()>& accion, const std::function<QPushButton*()>& boton,
                       const std::function<QProgressBar*()>& barra = {});

void comprueba_ejecucion_viva(const std::function<void()>& accion, const std::function<QProgressBar*()>& barra,
                              const std::function<QWidget*()>& control);

// The processor time (ms) the interface thread spent in each firing of `temporizador` while
// `accion` ran: the slices of a run driven from the event loop by that timer.
std::vector<double> cpu_por_tramo(QTimer* temporizador, const std::function<void()>& accion);

// Stops the `n`-th run started while it lives (1: the first) as the user would, by Escape sent to
// `ventana` (none: to the run's progress panel), just before that run's work begins: the stop is
// seen at the work's first whole step.
class EscapeEnEjecucion {
public:
    EscapeEnEjecucion(QWidget* ventana, int n);
    ~EscapeEnEjecucion();
    int ejecuciones() const { return *cuenta_; }

private:
    std::shared_ptr<std::atomic<int>> cuenta_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace tarnex::pruebas
