#pragma once

// The temporary files of repairs, restores and backups carry the id of their run, and each run
// holds its lock while it lives (CerrojoEjecucion: its turn on the folder's lock file of runs, and
// its note "<prefix><id>.lock" beside its files). A run killed half-way thus leaves files that the
// next run, or the next start of the program, can tell apart from those of a run still going in
// another copy of the program.

#include "core/platform/CerrojosEjecucion.h"

#include <QString>

namespace tarnex {

class EjecucionConRestos {
public:
    // `prefijo` is a path: the folder and the start of every name of the run ("<folder>/REPARA.MDB.").
    // Holds the run's lock at once (75 when it cannot be written).
    explicit EjecucionConRestos(const QString& prefijo);
    // Removes what is left of the run (its names, folders included, and its temporaries beside
    // their destinations), then lets the lock go: a run that ends, stops or fails leaves nothing.
    ~EjecucionConRestos();
    EjecucionConRestos(const EjecucionConRestos&) = delete;
    EjecucionConRestos& operator=(const EjecucionConRestos&) = delete;

    // prefix + id + `resto`: a name of this run.
    QString nombre(const QString& resto) const;
    // A folder of this run (prefix + id + `resto`), made now (75 when it cannot be).
    QString carpeta(const QString& resto) const;
    // The temporary name under which `destino` is written, in destino's own folder
    // ("<destino>.<id>.tmp"). It is recorded with the run before it is given, so that once the
    // run is dead the next one finds it wherever it is.
    QString temporal_junto_a(const QString& destino) const;

private:
    QString prefijo_;
    CerrojoEjecucion cerrojo_;
};

// The prefixes of the program's own runs, under the program folder.
QString prefijo_reparacion();    // "REPARA.MDB."
QString prefijo_restauracion();  // "tmp/restaura-"
QString prefijo_copia();         // "tmp/copia-": the backup on request
QString prefijo_copia_nube();    // "tmp/nube-": the automatic backup

// Removes the files and folders that start with the prefix, and the temporaries they recorded
// beside their destinations, of every run that no longer lives (its turn is free); those of a
// live run stay. Returns how many went.
int limpia_restos(const QString& prefijo);
// Every kind (the bank files' deliveries too, "tmp/banco-", the new year's companies,
// "tmp/nueva-", and the pending items' imports, "tmp/traspaso-"), a "REPARA.MDB" left by a repair of
// an earlier version and the copies of companies that the automatic backup of an earlier version
// left in the backup folder; at start, at exit and when any of these runs begins.
int limpia_restos_ejecuciones();

// What a dead run left half-way in the open company, once it is open: the bank files whose record
// was made and whose file may not have taken its name are settled, and the user is told
// (resuelve_ficheros_banco). Returns how many were.
int limpia_restos_empresa();

// A name of "tmp" that belongs to a run and is handled only by the routines above.
bool es_resto_ejecucion(const QString& nombre_en_tmp);

}  // namespace tarnex
