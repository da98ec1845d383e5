#include "printing/VentanasImpresion.h"

#include "core/widgets/RegistroVentanas.h"
#include "printing/formatos/frmFormatosDocumentos.h"
#include "printing/seleccion/frmImprimirDocumentos.h"
#include "printing/seleccion/frmImprimirFicheros.h"
#include "printing/seleccion/frmNavegador.h"

namespace tarnex {

void registra_ventanas_impresion() {
    registra_ventana(QStringLiteral("frmFormatosDocumentos"),
                     [] { return new frmFormatosDocumentos; });
    registra_ventana(QStringLiteral("frmImprimirDocumentos"),
                     [] { return new seleccion::frmImprimirDocumentos; });
    registra_ventana(QStringLiteral("frmImprimirFicheros"),
                     [] { return new seleccion::frmImprimirFicheros; });
    registra_ventana(QStringLiteral("frmNavegador"), [] { return new seleccion::frmNavegador; });
}

}  // namespace tarnex
