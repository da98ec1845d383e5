#pragma once

// A long run off the interface thread. The work runs on a worker thread, which opens its own
// connections through the data layer (it must never use a BaseDatos opened by the interface;
// `base_datos_empresa()` called there is the worker's own, let go when the work ends);
// meanwhile the window stays alive: it repaints, can be moved, and only its stop button (and
// Escape) take input. The work moves the Avance at each step it finishes and looks at
// `cancelada()` between whole steps; the window shows the progress in its own bar, or in the
// shared panel when it has none.

#include "core/base/Avance.h"

#include <QString>
#include <functional>

class QAbstractButton;
class QProgressBar;
class QWidget;

namespace tarnex {

struct OpcionesEjecucion {
    QString titulo;                      // the panel's caption; the window's by default
    QString texto;                       // the panel's label until the work sets its own
    QProgressBar* barra = nullptr;       // the window's own bar, shown while the run goes
    bool mueve_barra = true;             // false: the work moves that bar in its own steps (through
                                         // `en_interfaz`); the runner only keeps it enabled
    QAbstractButton* parar = nullptr;    // the window's own stop button; none: the panel's «Cancelar»
    bool escribe = false;                // the run writes the company file
    bool lectura = false;                // the run only reads: a stop interrupts the query under way
                                         // on the worker's company connection and ends it at once
};

// Runs `trabajo` on a worker thread and returns when it has ended: true when it ran to its end,
// false when the user stopped it. A run that ends within 10 ms shows no panel and leaves the
// window's controls as they are (the interface waits for it that long); a longer one gets them.
// An exception of the work is thrown again here, on the interface thread. No message is shown:
// the caller says how the run ended. The work stops where `Avance::para()` first answers true,
// which makes the run count as stopped.
bool ejecuta_en_fondo(QWidget* ventana, const std::function<void(Avance&)>& trabajo,
                      const OpcionesEjecucion& opciones = {});

// A network wait wherever it is called from: on the interface thread of the program, a run of the
// active window under the run's panel, whose «Cancelar» (and Escape) make `parar` answer true;
// on a worker (or with no interface) it simply runs there. `trabajo` asks `parar` in every wait.
// False when the user stopped it. An exception of the work is thrown again here.
bool espera_red(const QString& titulo, const QString& texto,
                const std::function<void(const std::function<bool()>& parar)>& trabajo);

// Whether a run is going now (its window's messages wait for it).
bool ejecucion_en_curso();

// While a run goes its window, and every window that holds it (the main window, the window it
// was opened from), stays: closing one of those is refused, and leaving the program or the
// company waits for the run's end. With a run going, tells the user that `accion` («salir del
// programa», «cambiar de empresa») must wait for it, naming the run, and answers true; false when
// no run goes. A run started with no window belongs to the window active when it starts.
bool rehusa_por_ejecucion(const QString& accion);

// For the tests: told, on the thread that does the work, at the start of every run, whether that
// thread is not the interface thread. Empty to stop being told. Gives the watcher it replaces.
std::function<void(bool)> fija_vigia_ejecuciones(std::function<void(bool fuera_de_interfaz)> vigia);
// A run that keeps a worker of its own across its steps tells the watcher the same, on that
// worker, at the start of each step.
void avisa_vigia_ejecucion();
// For the tests: how long the interface waits for a run before it shows the panel (10 ms unless
// set; a negative value puts the program's own back). A test of what a short or a long run does
// sets the wait it tests, so that a busy machine cannot make a short run long.
void fija_espera_sin_panel(int milisegundos);

}  // namespace tarnex
