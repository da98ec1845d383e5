#pragma once

#include "core/base/Importe.h"
#include "printing/valores/ContextoImpresion.h"

namespace tarnex::impresion {

// The text of a footer item: totals and taxes, receipts and payment method, client, agent and
// company, carriage and number, and for any other name the header column of that name (a memo
// column marked long). An unknown name gives the empty text.
TextoCampo texto_campo_pie(ContextoDocumento& ctx, const QString& campo);

// A footer item's text as it prints: a figure of 0 prints nothing, save the TOTAL of a document
// there is, which a document discounted whole still states ("0,00").
QString texto_impreso_pie(const ContextoDocumento& ctx, const QString& campo, QString texto);

// The footer's items as the document prints them: the format's own, and, where the document's tax
// breakdown has more entries than the format has rows of per-rate fields ("Base Imponible 1" ...
// "Importe RE 5"), one more row for each further entry: a copy of the format's last row, named
// for the entry and placed as far below it (or beside it) as that row stands from the one before
// (a line of its font when the format has one row only). Every rate the files and books declare
// then stands on the paper, in a format as stored.
std::vector<formatos::ElementoFormato> elementos_pie(ContextoDocumento& ctx);

// A number grouped by thousands with exactly `decimales` decimals ("1.234,50").
QString con_decimales(double valor, int decimales);
QString con_decimales(const Importe& valor, int decimales);

}  // namespace tarnex::impresion
