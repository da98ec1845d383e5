#pragma once

// The agency's answers to TicketBAI messages that could not be written into their company file
// when they came (a restore of the file running, the file held by another workstation past the
// wait, or the file no longer holding the message), kept in the folder's ledger of what left the
// company files (LibroSalidas, table Respuestas) by the signed message they answer and the file it
// was sent from, so that the answer is written once the
// file holds that message and is free, and the message never goes to the agency a second time.

#include "fiscal/agencia/EnvioAgencia.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarnex {

// An answer kept: the message it answers (its SignatureValue), the company file it was sent from
// and the operation, with what came back.
struct RespuestaGuardadaTbai {
    QString firma, empresa, operacion, url;
    RespuestaHttpAgencia respuesta;
};

// Keeps the answer; ErrorTarnex when the ledger cannot be written (the answer is then lost, and the
// same message goes again).
void guarda_respuesta_tbai(const RespuestaGuardadaTbai& r);

// The answer kept for the message of SignatureValue `firma` sent from the company file `empresa`.
std::optional<RespuestaGuardadaTbai> respuesta_guardada_tbai(const QString& empresa, const QString& firma);

// Every answer kept for messages sent from the company file `empresa`, oldest first.
std::vector<RespuestaGuardadaTbai> respuestas_guardadas_tbai(const QString& empresa);

// The answer written into its file: no longer kept.
void olvida_respuesta_tbai(const QString& empresa, const QString& firma);

}  // namespace tarnex
