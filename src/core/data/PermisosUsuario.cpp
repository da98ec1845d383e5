#include "core/data/PermisosUsuario.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/state/EstadoPrograma.h"
#include "core/text/Mensajes.h"
#include "core/text/MensajesEstandar.h"

namespace tarnex {

bool permiso_usuario(const QString& usuario, const QString& derecho) {
    try {
        auto bd = base_datos_usuarios();
        auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
        bool r = false;
        if (!rs->NoMatch()) {
            const QVariant v = rs->valor(derecho);  // 3265 for a right with no column
            r = !v.isNull() && v.toBool();          // a Yes/No holding no value is No
        }
        rs->Close();
        bd->Close();
        return r;
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

void muestra_sin_permiso() {
    MsgBox(QStringLiteral("El usuario actual ") + estado().UsuarioActual +
               QStringLiteral(" no tiene acceso a esta opción."),
           Botones::Aceptar, Icono::Critico);
}

}  // namespace tarnex
