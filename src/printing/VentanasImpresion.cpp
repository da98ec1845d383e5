#include "printing/VentanasImpresion.h"

#include "core/base/ErrorTarnex.h"
#include "core/widgets/RegistroVentanas.h"
#include "documents/emision/ImpresionDocumentos.h"
#include "printing/FormatosPredeterminados.h"
#include "printing/document_printer/ImpresionDocumento.h"
#include "printing/disenador/frmFormatosDocumentos.h"
#include "printing/etiquetas/frmEtiquetas.h"
#include "printing/disenador/frmFormatosFicheros.h"
#include "printing/seleccion/frmImprimirDocumentos.h"
#include "printing/seleccion/frmImprimirFicheros.h"
#include "printing/seleccion/frmNavegador.h"

namespace tarnex {

void registra_ventanas_impresion() {
    // The documents area prints through the engine installed here; a print that did not go out
    // is an error to the caller's run, with the engine's own words.
    servicio_impresion_documento_formato.instala([](qint32 formato, qint32 numero, bool prueba) {
        const impresion::ResultadoImpresion r =
            impresion::imprime_documento_formato(formato, numero, prueba);
        if (!r.impreso() && r.estado != impresion::EstadoImpresion::SinImpresora)
            throw ErrorTarnex(errores::ErrorEntradaSalida, impresion::texto_resultado(r, formato));
    });
    // A new company's formats come with the template.
    formatos::registra_formatos_documentos_predeterminados();
    formatos::registra_fichas_predeterminadas();
    registra_ventana(QStringLiteral("frmFormatosDocumentos"),
                     [] { return new frmFormatosDocumentos; });
    registra_ventana(QStringLiteral("frmFormatosFicheros"), [] { return new frmFormatosFicheros(false); });
    registra_ventana(QStringLiteral("frmFormatosEtiquetas"), [] { return new frmFormatosFicheros(true); });
    registra_ventana(QStringLiteral("frmImprimirDocumentos"),
                     [] { return new seleccion::frmImprimirDocumentos; });
    registra_ventana(QStringLiteral("frmImprimirFicheros"),
                     [] { return new seleccion::frmImprimirFicheros; });
    registra_ventana(QStringLiteral("frmNavegador"), [] { return new seleccion::frmNavegador; });
    registra_ventana_etiquetas();
}

}  // namespace tarnex
