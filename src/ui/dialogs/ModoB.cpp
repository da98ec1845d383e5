/*
 * Reads the stored switch and, on a change, carries it to the settings, the running program and
 * the ribbon, in that order.
 */
#include "ui/dialogs/ModoB.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/text/MensajesEstandar.h"
#include "core/widgets/AbrirFormulario.h"

namespace tarnex::modo_b {

bool marcado_guardado() {
    return GetSetting(QStringLiteral("Opciones"), QStringLiteral("ModoB")) == QLatin1String("Si");
}

bool cierra(bool marcado_inicial, bool marcado) {
    if (marcado == marcado_inicial) return false;
    SaveSetting(QStringLiteral("Opciones"), QStringLiteral("ModoB"),
                marcado ? QStringLiteral("Si") : QStringLiteral("No"));
    estado().ModoBActivo = marcado;
    if (estado().FormularioPrincipal) {
        // The change is already stored and active, so a failed ribbon refresh is only shown and
        // the result is still true.
        try {
            refresca_ribbon();
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
    return true;
}

}  // namespace tarnex::modo_b
