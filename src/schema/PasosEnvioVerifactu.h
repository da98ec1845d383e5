#pragma once

// The step that gives a company file what sending VERI*FACTU records keeps in it: the table of
// records (made here only when the file lacks it, with the columns the issue writes and the ones
// the sender owns) and the sender's own row, which holds when the AEAT lets the next request go.

namespace tarnex {

void registra_pasos_envio_verifactu();

}  // namespace tarnex
