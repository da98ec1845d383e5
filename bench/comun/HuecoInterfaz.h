#pragma once

// The responsiveness of a long run as the user feels it: the work runs as the program runs it (on
// its worker, over a window), while a 10 ms timer ticks on the interface thread; the figure is the
// longest gap between two ticks.

#include "core/base/Avance.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace tarnex::medida {

// A 10 ms timer on the interface thread from `empieza` on; `maximo_ms` is the longest gap between
// two of its ticks, the time since the last one included. `reloj` started with it.
class SondaHueco {
public:
    SondaHueco();
    void empieza();
    qint64 maximo_ms() const;
    const QElapsedTimer& reloj() const { return reloj_; }

private:
    QElapsedTimer reloj_;
    QTimer tic_;
    qint64 ultimo_ = 0, hueco_ = 0;
};

double hueco_interfaz_ms(const std::function<void(Avance&)>& trabajo);

}  // namespace tarnex::medida
