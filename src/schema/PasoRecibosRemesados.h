#pragma once

#include "schema/PasoEsquema.h"

namespace tarnex {

// Step "RecibosRemesados": the table [Recibos Remesados], one row for each receipt that a bank
// file (SEPA, CSB 19, norm 19-14) carried, so that the next remittance can leave out what an
// earlier file took to the bank already. `Devuelto` marks a receipt put back to "Pendiente"
// after the file, which may go to the bank again.
PasoEsquema paso_recibos_remesados();

// Step "FicherosBancoPendientes": the table [Ficheros Banco Pendientes], the mark that a bank file
// and the record of its receipts are on their way: written with that record, removed once the file
// stands under its final name. A mark left by a run that died is settled when the company opens.
PasoEsquema paso_ficheros_banco_pendientes();

}  // namespace tarnex
