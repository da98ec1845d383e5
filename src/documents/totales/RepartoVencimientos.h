#pragma once

// The amounts of a document's dues, split from its total in exact money: every path that plans
// dues (the windows, the document service, conversions, bulk invoicing, the periodic run) takes
// them from here, so that a document's dues add up to its total to the last digit.

#include "core/base/Importe.h"

#include <vector>

namespace tarnex {

// Instalment i its `porcentajes[i]` of `total`, rounded to the decimals of the document's
// currency `moneda` (1 or 2; any other value the main currency), and the last one whatever makes
// them add up to `total` exactly, percentages short of or over 100 included. None for none.
std::vector<Importe> reparte_total(const Importe& total, const std::vector<Tasa>& porcentajes, qint16 moneda);

// The format kind of `formatea` a due of a document in currency `moneda` (1 or 2) shows with on
// the document's paper and screen: its currency's, or that of document totals where it has more
// decimals, as the last due completes the total that the document shows with them (a peseta
// invoice's TOTAL with cents), so that the dues shown add up to the TOTAL shown. Any other value
// is given back as it is.
int formato_vencimiento(int moneda);

}  // namespace tarnex
