#pragma once

// Names and aliases of the PDF engine's bands, on top of the shared header, line and footer
// fields: each gives its text, or nothing for a name the shared fields answer.

#include "printing/valores/ContextoImpresion.h"

#include <optional>

namespace tarnex::impresion {

// A related record's name exactly "[Ninguno]" or "[Ninguna]" prints as the empty text.
QString regla_ninguno(const QString& texto);

// Header band: "Hora" (long time), "Precio Hora" (in the document's currency) and the none rule
// of the party and payment names.
std::optional<TextoCampo> texto_campo_cabecera_pdf(ContextoDocumento& ctx, const QString& campo);

// Detail band: the aliases "Importe Base" and "Precio Base" as the shared names.
QString nombre_campo_linea_pdf(const QString& campo);

// Footer band: cash handed over and change ("Entrega", "Entrega Euros", "Cambio", "Cambio
// Euros"), "Nombre Empleado", and the none rule of the party and payment names. A header without
// the columns a name needs gives the empty text.
std::optional<TextoCampo> texto_campo_pie_pdf(ContextoDocumento& ctx, const QString& campo);

}  // namespace tarnex::impresion
