#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace tarnex {

// The lock file a run holds while it lives, beside the files it leaves until it ends. Never stale
// by age: only a dead owner frees it, however long its run takes.
void sin_caducidad(QLockFile& cerrojo);

// Takes the lock at `ruta` when no live run holds it: free, left by a dead owner, cut short while
// being written by an owner now dead (it names no owner and nobody holds its native lock), or held
// up by the ".rmlock" a clean-up killed while taking it left behind. False while its run lives,
// and for anything at `ruta` but a plain file (never opened).
bool toma_cerrojo_libre(QLockFile& cerrojo, const QString& ruta);

// The turn of a chain of fiscal records (TicketBAI's, VERI*FACTU's), shared by every workstation:
// the lock at `ruta` (its folder made), never stale by age, a dead owner's taken at once, a live
// one's waited for up to a minute; past that, ErrorTarnex «database locked» with `ocupado`, the
// words that say who holds it. A folder where the lock cannot be made (no permission, a full disk,
// any other refusal) and a lock that is no plain file are ErrorTarnex 75 at once, naming them.
std::unique_ptr<QLockFile> espera_turno_cadena(const QString& ruta, const QString& ocupado);
// For the tests: called once when a turn starts waiting for a live owner, on the waiting thread.
void fija_aviso_espera_turno(std::function<void()> aviso);

// A run that leaves temporaries while it lives: its lock "<prefijo><id>.lock", held until it ends,
// and "<prefijo><id>.fuera", the record of its temporaries, named as the clean-up of dead runs at
// the next start reads them. Throws ErrorTarnex 75 when either cannot be written.
class EjecucionRegistrada {
public:
    explicit EjecucionRegistrada(const QString& prefijo);
    ~EjecucionRegistrada();
    EjecucionRegistrada(const EjecucionRegistrada&) = delete;
    EjecucionRegistrada& operator=(const EjecucionRegistrada&) = delete;

    QString cerrojo() const { return prefijo_ + id_ + QStringLiteral(".lock"); }
    // The temporary "<destino>.<id>.tmp", recorded before it is given: once the run is dead the
    // clean-up finds it.
    QString temporal(const QString& destino) const;
    // Names the company file the run works on ("<prefijo><id>.objeto", by its name in the program
    // folder, which every workstation shares): other runs ask puesto_ejecucion_viva_sobre.
    void anota_objeto(const QString& fichero);

private:
    QString prefijo_, id_, registro_, objeto_;
    std::unique_ptr<QLockFile> cerrojo_;
};

// Whether a live run of `prefijo` (here or in another copy of the program) works on the company
// file `fichero`: its lock is held and its note names that file, or names none yet (a run that
// has just begun may be about to name it). Runs whose owner is dead are not. It gives the
// computer that runs it (as its lock names it; empty when it names none): a run of another
// computer that died there cannot be told from a live one from here, so the user is told whom to
// ask.
std::optional<QString> puesto_ejecucion_viva_sobre(const QString& prefijo, const QString& fichero);

// Whether the run whose lock is `ruta` lives (here or at another workstation), and then the
// computer it names in `puesto`. Anything at `ruta` but a plain file (a FIFO, a device, a link) is
// no lock and is never opened.
bool cerrojo_vivo(const QString& ruta, QString* puesto = nullptr);

// The lock of a run of `prefijo` that a record of a company file names: a lock of that kind
// ("<prefijo><id>.lock", by its name alone, whatever folder the workstation that wrote it saw) in
// the folder of `prefijo`; empty for anything else. A company file made elsewhere names no other
// file through it. `id`, when given, gets the run's id.
QString cerrojo_registrado(const QString& prefijo, const QString& registrado, QString* id = nullptr);

}  // namespace tarnex
