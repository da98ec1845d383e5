#pragma once

#include "core/base/TurnoSistema.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarnex {

// The turn of a chain of fiscal records (TicketBAI's, VERI*FACTU's), shared by every workstation:
// turn 0 of the lock file `ruta` (espera_turno), `ocupado` the words that say who holds it.
TurnoSistema espera_turno_cadena(const QString& ruta, const QString& ocupado);
// What the chain's lock file keeps, for the messages.
QString uso_turno_cadena();

// The lock of a run that leaves files while it lives (repairs, restores, backups, bank files'
// deliveries, the new year's companies, imports): its turn on the lock file of its folder's runs
// ("ejecuciones.lock", made once and never removed), held from before it makes anything until
// it has removed what it made, and its note "<prefijo><id>.lock" beside its files, which names
// the computer that runs it (in the form earlier versions of the program read their run locks:
// they take a live run of this version for one of theirs). Throws ErrorTarnex 75 when the turn
// or the note cannot be written.
class CerrojoEjecucion {
public:
    explicit CerrojoEjecucion(const QString& prefijo);
    // The note goes, then the turn.
    ~CerrojoEjecucion();
    CerrojoEjecucion(const CerrojoEjecucion&) = delete;
    CerrojoEjecucion& operator=(const CerrojoEjecucion&) = delete;

    const QString& id() const { return id_; }
    QString nota() const;

private:
    QString prefijo_, id_;
    TurnoSistema turno_;
};

// A run that leaves temporaries while it lives: its lock (CerrojoEjecucion) and
// "<prefijo><id>.fuera", the record of its temporaries, named as the clean-up of dead runs at the
// next start reads them. Throws ErrorTarnex 75 when either cannot be written.
class EjecucionRegistrada {
public:
    explicit EjecucionRegistrada(const QString& prefijo);
    ~EjecucionRegistrada();
    EjecucionRegistrada(const EjecucionRegistrada&) = delete;
    EjecucionRegistrada& operator=(const EjecucionRegistrada&) = delete;

    // The run's note, by the name records keep of the run.
    QString cerrojo() const { return cerrojo_.nota(); }
    // The temporary "<destino>.<id>.tmp", recorded before it is given: once the run is dead the
    // clean-up finds it.
    QString temporal(const QString& destino) const;
    // Names the company file the run works on ("<prefijo><id>.objeto", by its name in the program
    // folder, which every workstation shares): other runs ask puesto_ejecucion_viva_sobre.
    void anota_objeto(const QString& fichero);

private:
    QString prefijo_;
    CerrojoEjecucion cerrojo_;
    QString registro_, objeto_;
};

// The lock of a run that no longer lives, taken by the one that settles what the run left (no
// other settles it meanwhile); when it goes, the run's note goes with it.
class EjecucionMuerta {
public:
    ~EjecucionMuerta();
    EjecucionMuerta(const EjecucionMuerta&) = delete;
    EjecucionMuerta& operator=(const EjecucionMuerta&) = delete;

private:
    friend std::unique_ptr<EjecucionMuerta> toma_ejecucion_muerta(const QString&);
    EjecucionMuerta() = default;
    QString nota_;
    TurnoSistema turno_;
    std::unique_ptr<CerrojoAntiguo> antigua_;
};

// The lock of the run whose note is `nota` ("<prefijo><id>.lock"), when that run lives no more
// (here or at another workstation); empty while it lives. A note of an earlier version's run is
// its lock (toma_cerrojo_antiguo). Anything at `nota` but a plain file (a FIFO, a device, a
// link) is never opened: such a run is taken for alive.
std::unique_ptr<EjecucionMuerta> toma_ejecucion_muerta(const QString& nota);

// Whether the run whose note is `ruta` lives (here or at another workstation), and then the
// computer its note names in `puesto`. Anything at `ruta` but a plain file (a FIFO, a device, a
// link) is no note and is never opened.
bool cerrojo_vivo(const QString& ruta, QString* puesto = nullptr);

// Whether a live run of `prefijo` (here or in another copy of the program) works on the company
// file `fichero`: its turn is held and its note names that file, or names none yet (a run that
// has just begun may be about to name it). Runs whose owner is dead are not. It gives the
// computer that runs it (as its note names it; empty when it names none): a run of another
// computer that died there cannot be told from a live one from here, so the user is told whom to
// ask.
std::optional<QString> puesto_ejecucion_viva_sobre(const QString& prefijo, const QString& fichero);

// The note of a run of `prefijo` that a record of a company file names: a note of that kind
// ("<prefijo><id>.lock", by its name alone, whatever folder the workstation that wrote it saw) in
// the folder of `prefijo`; empty for anything else. A company file made elsewhere names no other
// file through it. `id`, when given, gets the run's id.
QString cerrojo_registrado(const QString& prefijo, const QString& registrado, QString* id = nullptr);

// For the tests: the computer that the notes of the runs begun from now on name (empty: this one).
void fija_puesto_notas(const QString& puesto);

// The names of a folder's files that hold no run of their own: the lock file of its runs and its
// temporaries.
bool es_fichero_turnos_ejecuciones(const QString& nombre);

}  // namespace tarnex
