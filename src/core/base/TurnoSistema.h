#pragma once

// A turn between the processes and workstations that share a folder: the system's byte-range lock
// on one byte of a lock file that is made once and never removed (an open-file-description lock
// where the system has them, a record lock elsewhere, LockFileEx on Windows), as SQLite's own
// locks are. The system lets it go the moment its process ends, wherever that process ran, and
// carries it across a network folder as it carries the company file's locks. No turn is ever
// told by a file's presence, content or age. Record locks belong to the process (closing any
// descriptor of the file lets go of them all), so each lock file is opened once per process, by
// this routine alone, and the threads of the process take turns on it here.
//
// A lock file holds, in the form earlier versions of the program read their lock files, an owner
// that none of them can judge dead: an earlier version that still opens the company files finds
// the turn always held, and never takes it beside this one. A lock file of an earlier version
// found in its place is that version's turn while its owner may hold it (its native lock held);
// once nothing can hold it, it is replaced.

#include "core/base/RegistroServicios.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnex {

namespace detalle {
struct FicheroTurnos;
}

// A turn held: let go by `suelta` or when it goes.
class TurnoSistema {
public:
    TurnoSistema() = default;
    ~TurnoSistema();
    TurnoSistema(TurnoSistema&& o) noexcept;
    TurnoSistema& operator=(TurnoSistema&& o) noexcept;
    TurnoSistema(const TurnoSistema&) = delete;
    TurnoSistema& operator=(const TurnoSistema&) = delete;

    explicit operator bool() const { return static_cast<bool>(f_); }
    void suelta();

private:
    friend std::optional<TurnoSistema> intenta_turno(const QString&, const QString&, quint64);
    TurnoSistema(std::shared_ptr<detalle::FicheroTurnos> f, quint64 posicion) : f_(std::move(f)), posicion_(posicion) {}

    std::shared_ptr<detalle::FicheroTurnos> f_;
    quint64 posicion_ = 0;
};

// Turn `posicion` of the lock file `ruta` (made, with its folder, the first time), when nobody
// holds it, in this program or elsewhere; empty while someone does. `uso` tells what the file
// keeps, for the messages ("donde se lleva el turno de los envíos de esta empresa"): a folder
// where the file cannot be made (no permission, a full disk, any other refusal) and a lock that
// is no plain file (a folder, a FIFO, a link) are ErrorTarnex 75 at once, naming them; such a
// thing is never opened.
std::optional<TurnoSistema> intenta_turno(const QString& ruta, const QString& uso, quint64 posicion = 0);

// What a wait for a turn needs: the lock file and its turn; what the file keeps, for the
// messages ("donde se lleva el turno de los envíos de esta empresa"); the text shown while it
// waits; and the refusal when the wait ends without the turn.
struct PeticionTurno {
    QString ruta;
    QString uso;
    QString esperando;
    QString ocupado;
    quint64 posicion = 0;
};

// The one routine that gives a turn between workstations: taken at once when free; else waited
// for while someone else holds it (another workstation, another copy of the program, another
// thread of this one), on the interface thread under the wait's panel, whose «Cancelar» (or
// Escape) stops it. Up to a minute: past that, or stopped, ErrorTarnex 3045 with `ocupado`. What
// cannot be waited for (a folder it cannot write, a full disk, a lock that is no plain file) is
// ErrorTarnex 75 at once, as `intenta_turno` says. A dead owner's turn is taken the moment its
// process ends.
TurnoSistema espera_turno(const PeticionTurno& p);
// For the tests: called once when a turn starts waiting for someone who holds it, on the thread
// that asked for it.
void fija_aviso_espera_turno(std::function<void()> aviso);

// The wait's panel: runs `espera` (which asks `parar` as it waits) under it with `texto`, where
// there is an interface; false when the user stopped it. Installed by the windows of core.
extern Servicio<bool(const QString& texto, const std::function<void(const std::function<bool()>& parar)>& espera)>
    servicio_espera_turno;

// Whether someone (this program included) holds turn `posicion` of `ruta` now. Nothing is made:
// without a plain file there, nobody does.
bool turno_ocupado(const QString& ruta, quint64 posicion = 0);

// The turns of `ruta` from `desde` up to `hasta` (not included) that others hold now (other
// programs, and other threads of this one).
std::vector<quint64> turnos_ocupados(const QString& ruta, quint64 desde, quint64 hasta);

// An earlier version's lock file at `ruta` (a run's, say), held by this process once nothing else
// can hold it: its owner held its native lock from the moment it made it until it removed it, and
// the system let that go when the owner died. Empty while that lock is held (its owner may live),
// and for anything at `ruta` but a plain file (never opened). Nothing there: taken.
class CerrojoAntiguo {
public:
    ~CerrojoAntiguo();
    CerrojoAntiguo(const CerrojoAntiguo&) = delete;
    CerrojoAntiguo& operator=(const CerrojoAntiguo&) = delete;

private:
    friend std::unique_ptr<CerrojoAntiguo> toma_cerrojo_antiguo(const QString&);
    CerrojoAntiguo() = default;
    qintptr descriptor_ = -1;
};
std::unique_ptr<CerrojoAntiguo> toma_cerrojo_antiguo(const QString& ruta);

// Where a named turn of a file shared by many (one per run) is kept: the same for the same name
// in every program, below 2^47.
quint64 posicion_turno(const QString& nombre);

// For the tests: called on the taking thread at each point of a turn's taking, with the lock
// file's path, outside any hold of the process: "hecho" (a new lock file written under its
// temporary name, before it takes its own), "nombrado" (the lock file in place, before its lock
// is asked for), "tomado" (held). It may stop there for good. Empty: nothing is called.
void fija_pausa_turnos(std::function<void(const char* punto, const QString& ruta)> pausa);

}  // namespace tarnex
