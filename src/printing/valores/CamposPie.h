#pragma once

#include "core/base/Importe.h"
#include "printing/valores/ContextoImpresion.h"

namespace tarnex::impresion {

// The text of a footer item: totals and taxes, receipts and payment method, client, agent and
// company, carriage and number, and for any other name the header column of that name (a memo
// column marked long). An unknown name gives the empty text.
TextoCampo texto_campo_pie(ContextoDocumento& ctx, const QString& campo);

// A number grouped by thousands with exactly `decimales` decimals ("1.234,50").
QString con_decimales(double valor, int decimales);
QString con_decimales(const Importe& valor, int decimales);

}  // namespace tarnex::impresion
