#include "users/RegistroUsuarios.h"

#include "core/widgets/RegistroVentanas.h"
#include "users/frmEmpresas.h"
#include "users/frmNuevaEmpresa.h"
#include "users/frmSeleccionEmpresa.h"
#include "users/frmMDBOrigen.h"
#include "users/frmSeleccionUsuario.h"
#include "users/frmUsuarios.h"

namespace tarnex {

void registra_usuarios() {
    registra_ventana(QStringLiteral("frmSeleccionUsuario"), [] { return new frmSeleccionUsuario; });
    registra_ventana(QStringLiteral("frmSeleccionEmpresa"), [] { return new frmSeleccionEmpresa; });
    registra_ventana(QStringLiteral("frmMDBOrigen"), [] { return new frmMDBOrigen; });
    registra_ventana(QStringLiteral("frmNuevaEmpresa"), [] { return new frmNuevaEmpresa; });
    registra_ventana(QStringLiteral("frmUsuarios"), [] { return new frmUsuarios; });
    registra_ventana(QStringLiteral("frmEmpresas"), [] { return new frmEmpresas; });
}

}  // namespace tarnex
