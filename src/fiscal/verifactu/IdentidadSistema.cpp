#include "fiscal/verifactu/IdentidadSistema.h"

namespace tarnex {

const IdentidadSistema& identidad_sistema() {
    static const IdentidadSistema i{QStringLiteral("TARNEX SOFTWARE SA"), QStringLiteral("A99800005"),
                                    QStringLiteral("Tarnex Gestion"), QStringLiteral("TX"), QStringLiteral("1.0"),
                                    false, true};
    return i;
}

}  // namespace tarnex
