#pragma once

// The totals engine over a document as the model holds it (a loaded or edited one).

#include "documents/modelo/Documento.h"
#include "documents/totales/CalculoTotales.h"

#include <functional>

namespace tarnex {

// The totals of the document over its header fields and typed lines, with no read of its own
// rows, by the same sums and roundings as a stored one. A delivery note's reference line adds the
// stored note's sums. `trabajo` tells the work lines from the material ones (the stored engine
// reads the article's type); without it every line is work. A document of no kind, or of a kind
// the engine does not total, gives zeros; a `moneda` of 0 is the main currency.
// The engine's header of the document: its kind, currency and header figures.
CabeceraTotales cabecera_totales(const Documento& d);

TotalesDocumento calcula_totales_documento(const Documento& d,
                                           const std::function<bool(const LineaDocumento&)>& trabajo = {});

}  // namespace tarnex
