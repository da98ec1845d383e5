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
#include <memory>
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

// Starts a pass that writes into the company file `fichero` and returns at once; `fin` gets the
// error that ended it early (empty when it ran out of deliveries, or was ended to leave the file to
// a restore or a close). False, and nothing done, while another pass runs or the file is held
// from passes (`rechazo_fichero`). Outside the interface thread (or without an application) the
// pass runs to its end before returning.
bool inicia(FuenteEnviosAgencia fuente, std::function<void(const QString& error)> fin = {}, const QString& fichero = {});

// The same, with the preparing of each delivery and the writing of each answer on the worker too:
// the source is called, and each `aplica` runs, on the pass's worker thread, where the source
// opens connections of its own (the data layer gives each thread its own), so that the interface
// thread does none of the pass's database work; the source is destroyed there when the pass ends,
// and `fin` is told on the interface thread. Outside the interface thread, as `inicia`.
bool inicia_en_trabajador(FuenteEnviosAgencia fuente, std::function<void(const QString& error)> fin = {},
                          const QString& fichero = {});

bool en_curso();

// Why no pass may write into the company file `fichero` now, in the user's words: a restore of it
// runs (here or at another workstation), or this program holds it from passes (`detiene`). Empty
// when one may.
QString rechazo_fichero(const QString& fichero);

// The running pass goes on writing into another company file too (the earlier records of a chain
// that another file holds), called on the pass's thread: false, and the pass must leave it alone,
// when no pass may write into it now.
bool escribe_en(const QString& fichero);

// What routines that replace a company file's content or leave a company call (through
// `servicio_detiene_envios`): the passes writing into `fichero` (every pass, when empty) start no
// other delivery, the one under way ends within its own bounds with its answer written, and it
// returns once none writes into it: on the interface thread as a run under the run's panel (its
// «Cancelar» ends the delivery under way at once), elsewhere simply waiting. Each delivery of a
// pass also first asks whether a restore of its files runs at another workstation, and ends the
// pass if one does. While the hold returned lives, no pass starts writing into the file. Called by
// the pass itself, it does not wait for itself.
std::shared_ptr<void> detiene(const QString& fichero);

// Whether a routine of this program holds `fichero` from passes (`detiene`): then it waits for the
// running pass to leave the file before it replaces or leaves it, and the file is free meanwhile.
bool esperado_aqui(const QString& fichero);

// For the tests: told on the waiting thread when a routine starts waiting for a pass to end
// ("esperando"). Empty to stop being told.
void fija_pausa_detencion(std::function<void(const QString& punto)> pausa);

// Lets the running pass end. On the interface thread the wait is a run of the active window,
// under the run's panel (named after the agency it sends to): the interface stays alive, and «Cancelar» (or Escape) stops the pass at
// once, ending a delivery on the wire (its `aplica` is told how far it had gone). False when the
// user stopped it.
bool espera(const QString& agencia, const QString& texto);

// The text of a pass stopped between two deliveries.
QString texto_cancelado();

}  // namespace pase_envio

}  // namespace tarnex
