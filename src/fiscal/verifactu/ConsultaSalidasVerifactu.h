#pragma once

// What the AEAT holds of a company file's issuer that the program folder cannot vouch for.
//
// The folder's ledger of what left the company files (LibroSalidas) knows every record this folder
// made. A company file whose last record it does not know (restored on another computer, brought
// from a lost or older program folder, put in place by hand) may be behind the AEAT: invoices
// declared after its copy are there and not in the file. Such a file is asked about before its
// first issue (at its opening, a run with «Cancelar»): the AEAT's records of the issuer from the
// month of the file's last record on, page after page. Every number the AEAT names that the file
// does not hold goes through the one writer of the numbers taken (the series' count goes past it,
// and the chain's guard refuses it), and the AEAT's last record becomes the chain's head, so the
// next record chains after it. The user is told what was found. When it cannot be asked (no
// certificate, no network, the AEAT down, «Cancelar»), the user is told so before issuing, the
// question is kept owed in the ledger, and while it is the issuer's series give no number
// (numeracion_retenida) until the AEAT answers or the user gives the last number declared
// (da_ultimo_numero_declarado); the sender asks it before its first record goes, and a number the
// file gave again meanwhile is told, and its record is kept from going.

#include "fiscal/agencia/PaseEnvio.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarnex {

class BaseDatos;

// At the open company's opening, before anything is issued: asks the AEAT when the folder does not
// cover the file, and tells the user what it found or why it could not ask. Never fails.
void consulta_salidas_al_abrir();

// For the sender's pass, before any record of the company file goes: the next request of the
// question still owed for it, or nothing once none is owed. `dice` gets what the user must be
// told (the question could not be asked, numbers given twice).
std::optional<PeticionAgencia> consulta_salidas_pendiente(BaseDatos& bd, const QString& url,
                                                          const OpcionesEnvioAgencia& opciones,
                                                          const std::function<void(const QString&)>& dice);

// Whether a question is owed for the company file (tests, the records window).
bool consulta_salidas_debida(BaseDatos& bd);


}  // namespace tarnex
