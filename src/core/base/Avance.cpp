/*
 * Keeps the progress of a long run and carries out its stop. The work calls para between steps,
 * which first tells an optional watcher shared by the whole process and then turns a requested
 * stop into a recorded one. Routines that report percentages reach the same check through a
 * callback.
 */
#include "core/base/Avance.h"

#include <algorithm>

namespace tarnex {

namespace {
std::atomic<bool> hay_vigia_pasos{false};
std::mutex& cerrojo_vigia_pasos() {
    static std::mutex m;
    return m;
}
std::function<void(const Avance&)>& vigia_pasos() {
    static std::function<void(const Avance&)> v;
    return v;
}
}  // namespace

std::function<void(const Avance&)> fija_vigia_pasos(std::function<void(const Avance&)> v) {
    std::lock_guard<std::mutex> b(cerrojo_vigia_pasos());
    std::swap(vigia_pasos(), v);
    hay_vigia_pasos = static_cast<bool>(vigia_pasos());
    return v;
}

bool Avance::para() {
    // The flag spares the mutex while no watcher is set.
    if (hay_vigia_pasos.load(std::memory_order_relaxed)) {
        std::function<void(const Avance&)> v;
        {
            // Copied under the lock but called outside it, so a watcher may itself call
            // fija_vigia_pasos without a deadlock.
            std::lock_guard<std::mutex> b(cerrojo_vigia_pasos());
            v = vigia_pasos();
        }
        if (v) v(*this);
    }
    if (cancelada_) detenida_ = true;
    return detenida_;
}

void Avance::fija_texto(const QString& texto) {
    std::lock_guard<std::mutex> b(cerrojo_);
    texto_ = texto;
}

QString Avance::texto() const {
    std::lock_guard<std::mutex> b(cerrojo_);
    return texto_;
}

int Avance::porcentaje() const {
    const qint64 t = total_;
    if (t <= 0) return 0;
    // Integer division rounds down: 1 of 3 gives 33, and 5 of 4 is held at 100.
    return int(std::clamp<qint64>(hecho_ * 100 / t, 0, 100));
}

std::function<void(int)> progreso_porcentaje(Avance& avance) {
    avance.fija_total(100);
    // The callback keeps a reference, so the Avance must outlive it.
    return [&avance](int porcentaje) {
        avance.fija_hecho(porcentaje);
        if (avance.para()) throw ProcesoCancelado{};
    };
}

QString mensaje_cancelado(const QString& hecho) {
    return hecho.isEmpty() ? QStringLiteral("Proceso cancelado.")
                           : QStringLiteral("Proceso cancelado. ") + hecho;
}

}  // namespace tarnex
