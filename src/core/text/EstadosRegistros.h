#pragma once

// What becomes of an agency's record in each of its states, as every list of records tells it (the
// restore's question and what it brought back, the deletion of a company): a record the AEAT
// refused waits for «Corregir» and never goes again by itself; one that may have gone is asked of
// the AEAT before any resend; only one still pending will be sent.

#include <QString>

namespace tarnex {

// A VERI*FACTU record in state `estado` ([Registros VeriFactu].Estado), for the line that names
// it: "ya en la AEAT", "rechazado por la AEAT: ...", "puede haberse enviado: ...", "pendiente: se
// enviará", "no válido: ...".
QString destino_registro_verifactu(const QString& estado);

// Whether the AEAT holds the record in that state (accepted, with errors, or already there).
bool registro_verifactu_en_aeat(const QString& estado);

}  // namespace tarnex
