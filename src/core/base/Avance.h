#pragma once

// How far a long run has gone, shared between the worker that does the work and the window that
// shows it: the work moves it at each step it finishes and looks at `cancelada` between whole
// steps; the window reads it and asks for the stop.

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

namespace tarnex {

class Avance {
public:
    // The number of steps of the run, when it is known (0: unknown, a count is shown instead).
    void fija_total(qint64 total) { total_ = total; }
    void avanza(qint64 pasos = 1) { hecho_ += pasos; }
    void fija_hecho(qint64 hecho) { hecho_ = hecho; }
    // What the run is doing now, shown beside the bar ("Copiando 01.MDB").
    void fija_texto(const QString& texto);

    qint64 total() const { return total_; }
    qint64 hecho() const { return hecho_; }
    QString texto() const;
    // Percent done, 0 to 100 (0 while the total is unknown).
    int porcentaje() const;

    void cancela() { cancelada_ = true; }
    bool cancelada() const { return cancelada_; }
    // For the work, between whole steps: true when the user asked for the stop, and then the run
    // counts as stopped.
    bool para();
    bool detenida() const { return detenida_; }

private:
    std::atomic<qint64> total_{0};
    std::atomic<qint64> hecho_{0};
    std::atomic<bool> cancelada_{false};
    std::atomic<bool> detenida_{false};
    mutable std::mutex cerrojo_;
    QString texto_;
};

// Thrown by the work at a whole step when the user stopped the run and the routine it is in has
// no way of its own to end early: the transactions it crosses roll back. No error: the runner
// takes it as the stop.
struct ProcesoCancelado {};

// A percent callback (0 to 100) for routines that tell their progress that way: it moves `avance`
// and, called at each whole step, throws ProcesoCancelado once the user stopped the run.
std::function<void(int)> progreso_porcentaje(Avance& avance);

// For the tests: told at every whole step's check (`Avance::para`), on the thread that makes it,
// with the run's Avance, before the stop is looked at. Empty to stop being told. Gives the watcher
// it replaces.
std::function<void(const Avance&)> fija_vigia_pasos(std::function<void(const Avance&)> vigia);

// The end message of a run stopped by the user: what it did before the stop.
QString mensaje_cancelado(const QString& hecho);

}  // namespace tarnex
