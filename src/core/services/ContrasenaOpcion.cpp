#include "core/services/ContrasenaOpcion.h"

#include "core/base/Mensajes.h"
#include "core/codec/ClaveSegura.h"
#include "core/config/Configuracion.h"

namespace tarnex {

namespace {

// The scope names the stored value too, so that a new password is asked again.
QString ambito_opcion(int nivel, const QString& almacenada) {
    return QStringLiteral("opcion%1:").arg(nivel) + almacenada;
}

}  // namespace

bool comprueba_contrasena_opcion(int nivel, const QString& titulo) {
    const QString opciones = QStringLiteral("Opciones");
    const QString almacenada = GetSetting(opciones, QStringLiteral("Contraseña%1").arg(nivel));
    if (almacenada.isEmpty()) return true;
    const QString ambito = ambito_opcion(nivel, almacenada);
    if (clave_aceptada(ambito)) return true;
    const QString recordada = GetSetting(opciones, QStringLiteral("UltimaPwd%1").arg(nivel));
    if (!recordada.isEmpty() && recordada == almacenada) return true;
    const QString tecleada =
        mensajes()
            .pide_texto(QStringLiteral("Introduzca la contraseña para esta opción."), titulo,
                        QString(), true)
            .value_or(QString());
    if (tecleada.isEmpty() || !clave_coincide(almacenada, tecleada)) {
        MsgBox(QStringLiteral("Contraseña incorrecta. Acceso denegado."), Botones::Aceptar,
               Icono::Informacion, titulo);
        return false;
    }
    recuerda_clave_aceptada(ambito);
    return true;
}

}  // namespace tarnex
