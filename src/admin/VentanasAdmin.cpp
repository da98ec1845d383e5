#include "admin/VentanasAdmin.h"

#include "admin/frmCopiaSeguridad.h"
#include "admin/frmGestorDatos.h"
#include "admin/frmVerMDB.h"
#include "admin/escritorio/frmTelefonos.h"
#include "admin/escritorio/frmUtiAgenda.h"
#include "admin/escritorio/frmUtiSMS.h"
#include "core/widgets/RegistroVentanas.h"

#include "admin/RestosEjecuciones.h"
#include "core/platform/RestauracionEnCurso.h"
#include "core/data/BaseDatos.h"
#include "core/services/AperturaEmpresa.h"

namespace tarnex {

void registra_ventanas_admin() {
    registra_ventana(QStringLiteral("frmUtiAgenda"), [] { return new frmUtiAgenda; });
    registra_ventana(QStringLiteral("frmTelefonos"), [] { return new frmTelefonos; });
    registra_ventana(QStringLiteral("frmUtiSMS"), [] { return new frmUtiSMS; });
    registra_ventana(QStringLiteral("frmGestorDatos"), [] { return new frmGestorDatos; });
    registra_ventana(QStringLiteral("frmCopiaSeguridad"), [] { return new frmCopiaSeguridad; });
    registra_ventana(QStringLiteral("frmVerMDB"), [] { return new frmVerMDB; });
    servicio_restos_empresa.instala([] { limpia_restos_empresa(); });
    servicio_restauracion_en_curso.instala([](const QString& fichero) {
        const std::optional<QString> puesto = restauracion_en_curso(fichero);
        return puesto ? texto_restauracion_en_curso(fichero, *puesto) : QString();
    });
    servicio_escritura_retenida.instala(&escritura_retenida_por_restauracion);
}

}  // namespace tarnex
