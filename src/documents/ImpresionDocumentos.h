#pragma once

// The document print engine as the documents area reaches it: the printing area sits higher and
// installs its engine here at start-up. Until one is installed a print is an error, which the
// caller reports with the standard error message like any other failure of its run.

#include <QtGlobal>

#include <functional>

namespace tarnex {

// Prints the stored document `numero` of the format's kind with print format `formato`, once.
using ServicioImpresionFormato = std::function<void(qint32 formato, qint32 numero, bool prueba)>;

// Installs the engine; an empty function takes it away again.
void fija_impresion_documento_formato(ServicioImpresionFormato servicio);
bool hay_impresion_documento_formato();

// Hands the print to the installed engine; throws ErrorTarnex when there is none, and lets the
// engine's own errors through.
void imprime_documento_formato(qint32 formato, qint32 numero, bool prueba);

}  // namespace tarnex
