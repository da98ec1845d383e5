#pragma once

// The temporary files of repairs and restores carry the id of their run, and each run holds a
// lock file beside them ("<prefix><id>.lock") while it lives. A run killed half-way thus leaves
// files that the next run, or the next start of the program, can tell apart from those of a run
// still going in another copy of the program.

#include <QString>
#include <memory>

class QLockFile;

namespace tarnex {

class EjecucionConRestos {
public:
    // `prefijo` is a path: the folder and the start of every name of the run ("<folder>/REPARA.MDB.").
    // Holds the run's lock at once (75 when it cannot be written).
    explicit EjecucionConRestos(const QString& prefijo);
    // Lets the lock go; the run's files must be gone by then.
    ~EjecucionConRestos();
    EjecucionConRestos(const EjecucionConRestos&) = delete;
    EjecucionConRestos& operator=(const EjecucionConRestos&) = delete;

    // prefix + id + `resto`: a name of this run.
    QString nombre(const QString& resto) const;

private:
    QString prefijo_, id_;
    std::unique_ptr<QLockFile> cerrojo_;
};

// The prefixes of the program's own runs, under the program folder.
QString prefijo_reparacion();   // "REPARA.MDB."
QString prefijo_restauracion(); // "tmp/restaura-"

// Removes the files that start with the prefix and whose run no longer lives (its lock is free
// or stale); those of a live run stay. Returns how many went.
int limpia_restos(const QString& prefijo);
// Both kinds, and a "REPARA.MDB" left by a repair of an earlier version; at start and when a
// repair or restore begins.
int limpia_restos_ejecuciones();

// A name of "tmp" that belongs to a run and is handled only by the routines above.
bool es_resto_ejecucion(const QString& nombre_en_tmp);

}  // namespace tarnex
