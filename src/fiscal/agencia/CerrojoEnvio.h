#pragma once

// One sender per company file, whichever process or workstation it runs in: the turn of the lock
// file beside the company file («01.MDB.envio.lock», made once and never removed), held for a
// whole sending pass (TicketBAI's or VERI*FACTU's; a company declares to one agency). Never
// waited for: a pass that finds it held leaves the sending to the one that holds it.

#include "core/base/ErrorTarnex.h"
#include "core/base/TurnoSistema.h"

#include <QString>

#include <optional>

namespace tarnex {

class CerrojoEnvio {
public:
    explicit CerrojoEnvio(const QString& fichero) {
        try {
            turno_ = intenta_turno(fichero + QStringLiteral(".envio.lock"),
                                   QStringLiteral("donde se lleva el turno de los envíos de esta empresa"));
        } catch (const ErrorTarnex& e) {
            por_ = e.descripcion();
        }
    }
    bool tomado() const { return turno_.has_value(); }
    // Why it was not taken, when no other pass holds it (a folder that takes no lock file).
    QString por_que_no() const {
        return !por_.isEmpty() ? por_ : QStringLiteral("Otro envío de esta empresa está en curso");
    }

private:
    std::optional<TurnoSistema> turno_;
    QString por_;
};

}  // namespace tarnex
