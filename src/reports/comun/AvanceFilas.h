#pragma once

// A report's progress over rows it has read whole: the steps are the rows (added as each result
// comes, so a count shows until the first one is in), one step at each row done, and the user's
// stop taken at the next row (ProcesoCancelado: a report only reads). Without an Avance it does
// nothing.

#include "core/base/Avance.h"

namespace tarnex::informes {

class AvanceFilas {
public:
    explicit AvanceFilas(Avance* avance) : avance_(avance) {}
    // Adds the rows of one more result to the run's steps.
    void suma_total(qint64 filas) {
        if (avance_) avance_->fija_total(avance_->total() + filas);
    }
    // Between rows (or whole queries): stops when asked, else counts `pasos` done.
    void paso(qint64 pasos = 1) {
        if (!avance_) return;
        if (avance_->para()) throw ProcesoCancelado{};
        avance_->avanza(pasos);
    }

private:
    Avance* avance_;
};

}  // namespace tarnex::informes
