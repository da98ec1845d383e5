#pragma once

// Watches the event loop while a run goes: a 10 ms timer whose ticks must keep coming. The
// longest gap between two ticks is how long the window was deaf.

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace tarnex::pruebas {

class SondaRespuesta {
public:
    // `en_tic` runs at every tick (to look at the window mid-run).
    explicit SondaRespuesta(std::function<void()> en_tic = {}) : en_tic_(std::move(en_tic)) {
        tic_.setInterval(10);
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

}  // namespace tarnex::pruebas
