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

// An accepted old clear-text password is stored again as a digest of its text, and accepted for
// the run under the new stored value. A setting that cannot be written keeps the clear text until
// the next use.
void cifra_contrasena_opcion(int nivel, const QString& almacenada, const QString& tecleada) {
    if (tiene_forma_de_digesto(almacenada)) return;
    try {
        const QString cifrada = cifra_clave(tecleada);
        SaveSetting(QStringLiteral("Opciones"), QStringLiteral("Contraseña%1").arg(nivel), cifrada);
        recuerda_clave_aceptada(ambito_opcion(nivel, cifrada));
    } catch (const std::exception&) {
        // Kept in clear until the next use succeeds in writing it.
    }
}

}  // namespace

bool comprueba_contrasena_opcion(int nivel, const QString& titulo) {
    const QString opciones = QStringLiteral("Opciones");
    const QString almacenada = GetSetting(opciones, QStringLiteral("Contraseña%1").arg(nivel));
    if (almacenada.isEmpty()) return true;
    const QString ambito = ambito_opcion(nivel, almacenada);
    if (clave_aceptada(ambito)) return true;
    const QString recordada = GetSetting(opciones, QStringLiteral("UltimaPwd%1").arg(nivel));
    if (!recordada.isEmpty() && recordada == almacenada) {
        cifra_contrasena_opcion(nivel, almacenada, almacenada);
        return true;
    }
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
    cifra_contrasena_opcion(nivel, almacenada, tecleada);
    return true;
}

}  // namespace tarnex
