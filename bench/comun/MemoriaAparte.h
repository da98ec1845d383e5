#pragma once

// Memory measured in a process of its own: the benchmark runs itself again twice, once doing only
// its set-up and once doing the set-up and then the measured work, each child reporting the peak
// of its resident set (VmHWM) counted from the end of the set-up. The figure is the difference, so
// neither the parent's heap nor what the set-up left behind is counted.

#include <QString>
#include <functional>

namespace tarnex::medida {

// The peak in MB of `medida` run by a child, over a child that only sets up; -1 when a child
// failed (its output goes to the parent's standard error). `entorno` is passed to both children
// as TARNEX_HIJO_DATO (a folder or file the parent made, for instance).
double memoria_aparte_mb(const QString& medida, const QString& entorno = {});

// In main, before anything else: when this process is such a child, runs `prepara` (the set-up),
// resets the peak, runs `mide(medida)` unless it is the set-up only child, prints the peak and
// returns the exit status to return from main; otherwise returns -1 and does nothing.
// `mide` returns false when the work did not do what it must (the child then fails).
int hijo_memoria(int argc, char** argv, const std::function<bool()>& prepara,
                 const std::function<bool(const QString& medida)>& mide);

// TARNEX_HIJO_DATO as the parent passed it.
QString dato_hijo();

}  // namespace tarnex::medida
