#pragma once

// The document print engine as the documents area reaches it: the printing area sits higher and
// installs its engine here at start-up. Until one is installed a print is an error, which the
// caller reports with the standard error message like any other failure of its run.

#include "core/base/RegistroServicios.h"

#include <QtGlobal>

namespace tarnex {

// Prints the stored document `numero` of the format's kind with print format `formato`, once;
// lets the engine's own errors through.
extern Servicio<void(qint32 formato, qint32 numero, bool prueba)> servicio_impresion_documento_formato;

// Hands the print to the installed engine; throws ErrorTarnex when there is none.
void imprime_documento_formato(qint32 formato, qint32 numero, bool prueba);

}  // namespace tarnex
