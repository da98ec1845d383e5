#include "core/base/Avance.h"

#include <algorithm>

namespace tarnex {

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
    return int(std::clamp<qint64>(hecho_ * 100 / t, 0, 100));
}

std::function<void(int)> progreso_porcentaje(Avance& avance) {
    avance.fija_total(100);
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
