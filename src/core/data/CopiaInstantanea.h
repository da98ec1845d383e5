#pragma once

// A copy of a company file taken while other workstations go on writing to it: the file's pages
// are read in chunks, each under a short shared lock of its own, so that a colleague's commit
// waits at most for one chunk, never for the whole copy. Each chunk is read together with the
// file's change counter (header bytes 24-27), under the same lock; passes that read the file
// again, and write only the chunks that differ, follow until one pass reads every chunk at one
// value of the counter: the copy is then the file exactly as that commit left it. Inside a write
// transaction of the file, where nobody else can commit, `al_dia` makes it the file as it stands
// (nothing to do when the counter has not moved since).
//
// The copy is a plain image of the file (same page size, free pages and all), not compacted; it
// is the caller's to compact (`BaseDatos::compacta_en`) once nobody else needs the company.

#include <QString>
#include <functional>
#include <memory>

namespace tarnex {

class BaseDatos;

class CopiaInstantanea {
public:
    // What `copia` ended with.
    enum class Estado {
        Detenida,     // the follow-up answered false: the copy is incomplete
        Coherente,    // the copy is the file as of one commit (`contador`)
        Cambiante,    // every pass saw commits: only `al_dia` inside a write makes it whole
    };

    // `origen`: the calling thread's connection to the file, outside any transaction. `destino`:
    // a new file (ErrorTarnex 3204 when it exists), removed when this object goes unless kept.
    CopiaInstantanea(BaseDatos& origen, const QString& destino);
    // The same over a connection of the copy's own to the file `origen`, for a routine that holds
    // the file through a connection outside the data layer (a `ReservaEscritura`).
    CopiaInstantanea(const QString& origen, const QString& destino);
    ~CopiaInstantanea();
    CopiaInstantanea(const CopiaInstantanea&) = delete;
    CopiaInstantanea& operator=(const CopiaInstantanea&) = delete;

    // Copies the file, with at most `pasadas` passes (the first writes everything, the others
    // compare and write what differs). `seguimiento` gets the bytes read so far in the pass and
    // the file's size after every chunk; answering false stops the copy at once.
    Estado copia(const std::function<bool(qint64 hecho, qint64 total)>& seguimiento, int pasadas = 4);
    // Inside a write transaction of `origen` (over a file of its own: while this process holds the
    // file's write lock): whether the copy already is the file as it stands (a coherent copy and no
    // commit since), told from the counter alone.
    bool quieta();
    // Inside a write transaction of `origen`, or that hold (so that nobody else commits meanwhile): true when
    // the copy already is the file as it stands; otherwise one pass under that transaction reads
    // the file, writes the chunks that differ, and returns false (the copy is then the file as it
    // stands too). `detenida` is set when `seguimiento` stopped that pass (the copy is then
    // incomplete).
    bool al_dia(const std::function<bool(qint64 hecho, qint64 total)>& seguimiento, bool* detenida = nullptr);

    // The change counter the copy was taken at (valid after Coherente or `al_dia`).
    quint32 contador() const { return contador_; }
    // How many passes have read the file, and how many chunks were written after the first.
    int pasadas_hechas() const { return pasadas_hechas_; }
    qint64 trozos_rehechos() const { return rehechos_; }
    // The file copied and the connection it is read through (the copy's own).
    struct Origen;

    // The copy stays once this object goes (its file flushed and closed).
    void conserva();
    // What was written so far is on the disk (so that `conserva` later has little to flush).
    void asienta();

    // The file's change counter as it stands, read under a short shared lock of `bd`'s
    // connection (or under the transaction it is in).
    static quint32 contador_de(BaseDatos& bd);
    // The same for the file `fichero`, through a connection of its own.
    static quint32 contador_de(const QString& fichero);

private:
    struct Estado_;
    enum class Fin { Hecha, Detenida };
    void abre_destino();
    Fin pasada(bool dentro, const std::function<bool(qint64, qint64)>& seguimiento, bool& uniforme);

    std::unique_ptr<Origen> origen_;
    QString destino_;
    std::unique_ptr<Estado_> e_;
    quint32 contador_ = 0;
    bool coherente_ = false;
    int pasadas_hechas_ = 0;
    qint64 rehechos_ = 0;
};

}  // namespace tarnex
