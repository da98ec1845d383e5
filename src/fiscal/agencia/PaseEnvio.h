#pragma once

// A sending pass of an agency's messages (TicketBAI's or VERI*FACTU's) that leaves the interface free: each delivery (libcurl)
// runs on a worker thread. With `inicia` the worker is handed copies of the message and never
// touches a database: the answer is written back on the interface thread, on the company's own
// connection, and the next delivery of the pass is asked for only then. With
// `inicia_en_trabajador` the whole pass (each message's preparation, delivery and answer) runs on
// the worker over connections of its own, answering for the company open when it started (its
// file and options, handed to it: it reads nothing the interface owns). One pass at a time in the process; a stop
// ends the delivery under way and starts no other.

#include "fiscal/agencia/EnvioAgencia.h"

#include <functional>
#include <optional>

namespace tarnex {

struct PeticionAgencia {
    QString url;
    QByteArray cuerpo;
    OpcionesEnvioAgencia opciones;
    // Writes the answer, on the thread the pass prepares its deliveries on; false ends the pass.
    std::function<bool(const RespuestaHttpAgencia&)> aplica;
};

// The next delivery of a pass, or nothing when the pass is done. Called on the interface thread
// (`inicia`) or on the pass's worker (`inicia_en_trabajador`).
using FuenteEnviosAgencia = std::function<std::optional<PeticionAgencia>()>;

namespace pase_envio {

// Starts a pass and returns at once; `fin` gets the error that ended it early (empty when it ran
// out of deliveries). False, and nothing done, while another pass runs. Outside the interface
// thread (or without an application) the pass runs to its end before returning.
bool inicia(FuenteEnviosAgencia fuente, std::function<void(const QString& error)> fin = {});

// The same, with the preparing of each delivery and the writing of each answer on the worker too:
// the source is called, and each `aplica` runs, on the pass's worker thread, where the source
// opens connections of its own (the data layer gives each thread its own), so that the interface
// thread does none of the pass's database work; the source is destroyed there when the pass ends,
// and `fin` is told on the interface thread. Outside the interface thread, as `inicia`.
bool inicia_en_trabajador(FuenteEnviosAgencia fuente, std::function<void(const QString& error)> fin = {});

bool en_curso();

// Lets the running pass end. On the interface thread the wait is a run of the active window,
// under the run's panel (named after the agency it sends to): the interface stays alive, and «Cancelar» (or Escape) stops the pass at
// once, ending a delivery on the wire (its `aplica` is told how far it had gone). False when the
// user stopped it.
bool espera(const QString& agencia, const QString& texto);

// The text of a pass stopped between two deliveries.
QString texto_cancelado();

}  // namespace pase_envio

}  // namespace tarnex
