#pragma once

#include "printing/valores/CamposRegistro.h"

#include <optional>

namespace tarnex::impresion {

// Which header target asks: the two differ only in the test text of "Importe", "Importe Parte"
// and the generic columns; every value of a document is the same on paper and in the preview.
enum class Destino { Impresora, Html };
Perfil perfil_cabecera(Destino destino);

// The header record of a document as the shared field values read it.
OrigenCampos origen_cabecera(ContextoDocumento& ctx);

// The text of a header item whose `Campo` is a name of the header catalogue (company, work, cash
// box, client, supplier, employee, job type, agent, payment method, number, carriage, page,
// amounts, commission), or nothing for any other name. In a test print each name gives its
// placeholder; company names give the real data.
std::optional<TextoCampo> texto_campo_cabecera(ContextoDocumento& ctx, const QString& campo,
                                               Destino destino);

// The generic path: the header column named `campo` as display text (a memo column marked
// long); in a test print its placeholder (the printer's or the HTML one). Empty for a name the
// table lacks.
TextoCampo texto_columna_cabecera(ContextoDocumento& ctx, const QString& campo, Destino destino);

// The client's account as printed: IBAN prefix, bank, branch, check digits and account in
// groups of four.
QString cuenta_para_imprimir(ContextoDocumento& ctx, const QVariant& cliente);

}  // namespace tarnex::impresion
