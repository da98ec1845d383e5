#pragma once

// The document formats a new company starts with: one A4 format for each kind the program
// prints (budget, pro-forma, customer order, delivery note, sales invoice, sales note, sales
// rectifying invoice) and the receipt printed from the invoice. They travel in the update
// database "ACT3213.MDB", which the template imports once; a company made earlier keeps its own,
// but for upgrade steps: a format still as given earlier gets the footer of now (every part of
// the total, outside VAT included, in the document's currency) and the receipt its currency, and
// a company with no format for rectifying invoices gets the default one. The record cards of clients, suppliers and articles travel the same way in
// "ACT340.MDB".

#include "printing/formatos/FormatosDocumentos.h"

#include <vector>

namespace tarnex {

class BaseDatos;

namespace formatos {

// Raise it whenever the formats below change: the update database and the template are then
// written again at start-up.
constexpr int VersionFormatosPredeterminados = 6;

// The formats, each with its items, in ascending code.
std::vector<FormatoDocumento> formatos_predeterminados();

// Stores them as new formats of `bd` (inside the caller's transaction when there is one).
void escribe_formatos_predeterminados(BaseDatos& bd);

// Adds them to the update database the template imports, and the upgrade step of the footers
// to the chain.
void registra_formatos_documentos_predeterminados();
// The kinds' formats as the first version gave them (what the upgrade step recognises).
std::vector<FormatoDocumento> formatos_predeterminados_primeros();
// The kinds' formats as the second version gave them (the whole total but what is outside VAT,
// the TOTAL marked as euros), and the receipt as first given (its amount marked as euros).
std::vector<FormatoDocumento> formatos_predeterminados_segundos();

constexpr int VersionFichasPredeterminadas = 1;
// The record-card formats, each with its items, in ascending code.
std::vector<FormatoDocumento> fichas_predeterminadas();
void escribe_fichas_predeterminadas(BaseDatos& bd);
// Adds them to "ACT340.MDB".
void registra_fichas_predeterminadas();

}  // namespace formatos
}  // namespace tarnex
