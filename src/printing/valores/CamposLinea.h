#pragma once

#include "printing/valores/ContextoImpresion.h"

namespace tarnex::impresion {

// One line as the detail band evaluates it: a line of the document (or a sample line of a test
// print) or of a delivery note that an invoice line stands for.
struct LineaImpresa {
    const Fila& linea;
    const Fila* moneda = nullptr;      // the header whose `Moneda` the amounts print in
    const Fila* proveedor = nullptr;   // the header whose `Proveedor` "Ref. Proveedor Actual" takes
    bool albaran = false;              // a line of a referenced delivery note
};

// The text of a detail item for a line: amounts and hours, article fields, "Nombre Obra", and
// for any other name the line's column of that name (empty when there is none). Keeps the
// chapter subtotal and the "Total Partida" mark of the document.
TextoCampo texto_campo_linea(ContextoDocumento& ctx, const LineaImpresa& l, const QString& campo);

// The line's quantity of a component, as the composite detail prints it.
QString cantidad_componente(const QVariant& cantidad_linea, const QVariant& cantidad_componente);

}  // namespace tarnex::impresion
