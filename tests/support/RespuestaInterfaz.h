#pragma once

// Shows what a long run did while it went, whatever the machine's speed: on which thread its work
// ran, and whether the interface thread kept serving its events meanwhile (a 10 ms timer ticking
// there, counted against how long the run went). Nothing here asserts how long anything took: a
// busy machine stretches a run and its ticks alike.

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class QProgressBar;
class QPushButton;
class QWidget;

namespace tarnex::pruebas {

// The probe's timer, for a test that looks at the window while the run goes.
class SondaRespuesta {
public:
    // `en_tic` runs at every tick (to look at the window mid-run). An interval of 0 ticks at every
    // turn of the event loop, however quick the turns.
    explicit SondaRespuesta(std::function<void()> en_tic = {}, int intervalo_ms = 10) : en_tic_(std::move(en_tic)) {
        tic_.setInterval(intervalo_ms);
        tic_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tic_, &QTimer::timeout, [this] {
            ++tics_;
            if (en_tic_) en_tic_();
        });
        reloj_.start();
        tic_.start();
    }
    int tics() const { return tics_; }
    // Since the probe began: to tell how many ticks would fit in a stretch of it.
    qint64 ms() const { return reloj_.elapsed(); }

private:
    QTimer tic_;
    QElapsedTimer reloj_;
    int tics_ = 0;
    std::function<void()> en_tic_;
};

// Whether `tics` ticks of the probe, counted over a stretch of `ms` milliseconds, show an event
// loop that kept turning: at least one for every 200 ms of the stretch (a fifth of the ticks that
// would fit at one every 10 ms would already be twenty), and at least `minimo`.
::testing::AssertionResult atendio(int tics, qint64 ms, int minimo);

struct RespuestaInterfaz {
    int ejecuciones = 0;     // runs started during `accion`
    int en_interfaz = 0;     // of those, the ones whose work ran on the interface thread
    int hilos = 0;           // workers that did the runs' work off the interface thread
    int atendidos = 0;       // of those, the ones during whose work the interface ticked the probe
                             // three times (each worker waits for that as it begins)
    int tics_en_marcha = 0;  // the probe's ticks while some worker was at its work
    qint64 ms_en_marcha = 0; // how long some worker was at its work
    int tics = 0;            // the probe's ticks during the whole action (a run in slices of
    qint64 ms = 0;           // the event loop has no worker), and how long the action went
};

// Runs `accion` under the probe. Every worker that starts a run waits, as it begins, until the
// interface thread has ticked the probe three times (a hang guard of a minute only): a window that
// blocks on its worker instead of serving its events is seen as never answering.
RespuestaInterfaz mide_respuesta(const std::function<void()>& accion);

// Whether what `mide_respuesta` saw is a window kept alive by its runs: at least one run, every
// one off the interface thread, and the interface ticking while the workers worked (`atendio`,
// three at least: each worker waited for those).
::testing::AssertionResult interfaz_viva(const RespuestaInterfaz& r);

// Processes the interface's events until `condicion` holds. The guard only ends a wait that would
// hang; it says nothing about how soon the condition should come. Gives the condition's value.
bool espera_a_que(const std::function<bool()>& condicion, int guarda_ms = 60000);

// Lets run what was asked of the interface thread before now (a window's first activation, which
// it posts to itself as it shows) and what that asked in turn: once an event posted after all of
// it has been answered, and one more after what came meanwhile, it has run. No time is waited for.
bool atiende_lo_pendiente(int guarda_ms = 60000);

// The «Cancelar» of the run's progress panel while the panel and the button show; else none.
QPushButton* cancelar_del_panel();

// Runs `accion` and presses the «Cancelar» that `boton` gives as soon as it shows and, with a
// `barra`, once that bar shows a step done; the run is held until then, so that the press comes
// while it goes. Gives the bar's value when it pressed (0 with no bar), -1 when it never pressed.
// `desatasca`, for a run that waits on a peer (a network server), ends that wait from outside
// (it stops the peer) when the run is still going long after the press (GuardaTrasCancelarMs,
// a guard against a hang only): the test then fails saying so, rather than wait for the run's
// own bound or the test runner's limit.
int cancela_al_avanzar(const std::function<void()>& accion, const std::function<QPushButton*()>& boton,
                       const std::function<QProgressBar*()>& barra = {},
                       const std::function<void()>& desatasca = {});

inline constexpr int GuardaTrasCancelarMs = 30000;

// Runs `accion` and presses the «Cancelar» that `boton` gives once it shows and `cuando` holds (the
// peer holds the request, say); `desatasca` as for `cancela_al_avanzar`. Gives whether it pressed.
bool cancela_cuando(const std::function<void()>& accion, const std::function<QPushButton*()>& boton,
                    const std::function<bool()>& cuando, const std::function<void()>& desatasca = {});

// Arms, once «Cancelar» has been pressed, the guard of `cancela_al_avanzar`: while it lives, a run
// still going GuardaTrasCancelarMs after `pulsado()` is ended by `desatasca`, and the test fails
// when it goes.
class GuardaCancelacion {
public:
    explicit GuardaCancelacion(std::function<void()> desatasca);
    ~GuardaCancelacion();
    void pulsado();

private:
    QTimer guarda_;
    std::function<void()> desatasca_;
    bool atascada_ = false;
};

// Runs `accion` watched as the user would watch it, and checks that it started one run, the
// window alive all along (`interfaz_viva`), the bar that `barra` gives (looked up at every look,
// as a panel's bar comes and goes) shown and rising, and `control` off while the bar shows.
void comprueba_ejecucion_viva(const std::function<void()>& accion, const std::function<QProgressBar*()>& barra,
                              const std::function<QWidget*()>& control);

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
