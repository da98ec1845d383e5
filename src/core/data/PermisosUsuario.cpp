#include "core/data/PermisosUsuario.h"

#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"

namespace tarnex {

bool permiso_usuario(const QString& usuario, const QString& derecho) {
    try {
        auto bd = base_datos_usuarios();
        auto rs = busca_clave(*bd, QStringLiteral("Usuarios"), usuario);
        bool r = false;
        if (!rs->NoMatch()) {
            const QVariant v = rs->valor(derecho);  // 3265 for a right with no column
            // A Yes/No holding no value is No. A column that is no right (a name, the password)
            // grants nothing: its text is refused as the Boolean it cannot be.
            if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
                throw ErrorTarnex(errores::ConversionNoValida,
                                  QStringLiteral("No coinciden los tipos"));
            r = !v.isNull() && v.toBool();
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
