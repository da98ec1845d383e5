#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

struct sqlite3;

namespace tarnex {

// How far a copy of a database has gone, told before its first slice of pages and after each:
// the pages copied so far and the pages to copy. Answering false stops the copy there.
using SeguimientoCopia = std::function<bool(qint64 copiadas, qint64 total)>;

// Keeps every other writer out of a company file while it lives (a write lock taken at once; 3050
// when another keeps it locked): a routine that builds a file's new content from its data (a
// repair) holds it from its reading to the writing of the result, so that no change another
// running copy saves meanwhile is lost. Reading stays open to all. The agencies' passes of this
// program writing into the file end first, and none starts while it is held (detiene_envios).
class ReservaEscritura {
public:
    explicit ReservaEscritura(const QString& fichero);
    ~ReservaEscritura();
    ReservaEscritura(const ReservaEscritura&) = delete;
    ReservaEscritura& operator=(const ReservaEscritura&) = delete;
    // Lets others write again.
    void libera();
    // Ends the reservation's transaction with the lock still held and gives its connection, for
    // the one writing that follows (`reemplaza_contenido_base`); nullptr once released.
    sqlite3* pasa_escritura();

private:
    struct Estado;
    Estado* e_;
};

class CopiaInstantanea;

// The safety copy ("COPIA_" + the name) of a company file whose content is about to be replaced,
// taken before the write hold so that colleagues go on saving meanwhile: the file is read a chunk
// at a time, each under a short shared lock of its own, into a passing name. Handed to
// `reemplaza_contenido_base`, which holds the file, it is brought there to what the file holds
// then (nothing to do when nobody committed since, by the file's change counter; otherwise one
// pass that rewrites the chunks that differ) and only then takes the safety copy's name: it is
// always the content that was replaced, whatever a colleague saved between the copy and the hold.
// Left unused, nothing of it stays.
class CopiaPrevia {
public:
    explicit CopiaPrevia(const QString& destino);
    ~CopiaPrevia();
    CopiaPrevia(const CopiaPrevia&) = delete;
    CopiaPrevia& operator=(const CopiaPrevia&) = delete;
    // The copy taken, told to `seguimiento` as bytes read of the file's (each pass after the first
    // reads it again from the start); false when stopped, the older safety copy left as it was.
    bool toma(const SeguimientoCopia& seguimiento = {});
    // While this process holds the file's write lock: the copy brought up to the file as it stands,
    // on the disk, and under the safety copy's name (replacing an older one).
    void pon_en_su_sitio();
    // How many chunks the hold had to write again (none when nobody saved since the copy).
    qint64 trozos_en_retencion() const { return en_retencion_; }

private:
    QString nombre_, temporal_;
    std::unique_ptr<CopiaInstantanea> copia_;
    bool tomada_ = false;
    qint64 en_retencion_ = 0;
};

// Replaces the content of the company file `destino` with that of the database file `nuevo`, the
// one way a company file's content is replaced. `nuevo` must pass SQLite's integrity check and
// hold a readable [Datos Empresa] (else 3343, nothing touched). The content of `destino` is first
// kept as "COPIA_" + its name beside it (replacing an older copy), then the new content is
// written into the live file through SQLite's backup API, so any connection holding it open,
// in this or another running copy, goes on working on the new content; the agencies' passes of
// this program writing into it end before (detiene_envios). 3050 while another
// connection keeps it locked; on any failure `destino` keeps its content.
// With `reserva` (held on `destino`), the lock passes from it to the writing with no writer let in.
// Both copies go a slice of pages at a time, told to `seguimiento` (the pages of the safety copy,
// then those of the new content); a stop between two slices returns false with `destino` as it
// was (its writing rolled back) and the safety copy whole, or the older one when it stopped
// while the safety copy was being taken.
// A failure reading `nuevo` is told under `nombre_nuevo` when given: the file the user knows it
// as (the backup it was taken from), not a passing copy's name.
// A read error of either file is an input/output error of that file (75), never a damaged file.
// With `previa` (taken of `destino` before), the safety copy is that one, brought up to date inside
// the hold (the reservation's, or one taken here), and `seguimiento` tells the new content's pages
// alone: the hold lasts for the writing of the new content, not for a copy of the old.
// `nuevo_comprobado`: `nuevo` passed `comprueba_base_empresa` before the hold and has been written
// since only by the caller's own transactions; it is then checked for its company record alone,
// not read whole again inside the hold.
bool reemplaza_contenido_base(const QString& destino, const QString& nuevo, ReservaEscritura* reserva = nullptr,
                              const SeguimientoCopia& seguimiento = {}, const QString& nombre_nuevo = {},
                              CopiaPrevia* previa = nullptr, bool nuevo_comprobado = false);

// A consistent copy of the database file `origen` into the new file `destino`, through the
// backup API a slice of pages at a time, told to `seguimiento`. Other writers of `origen` wait
// for its end, as they wait for a compaction. It is written under a passing name and takes its
// own only when whole: a failure (3204 when `destino` exists) or a stop (false) leaves nothing.
// A failure writing `destino` is told under `nombre_destino` when given (the file the user knows:
// the backup a snapshot is taken for); one reading `origen`, as an input/output error of it (75).
bool copia_base_datos(const QString& origen, const QString& destino, const SeguimientoCopia& seguimiento = {},
                      const QString& nombre_destino = {});

// The bytes of the file `origen` as they stand, written into `destino` (replacing it, under a
// passing name until whole), a block at a time told to `seguimiento` (bytes copied, bytes in all);
// a stop returns false with `destino` as it was. Read through SQLite's own handle inside a read
// transaction: no other program commits meanwhile, and no lock this program holds on the file is
// dropped, as closing a descriptor of our own on it would drop them all. A file that is no
// database is copied as it is; 3050 while another program keeps it locked.
bool copia_exacta_fichero(const QString& origen, const QString& destino, const SeguimientoCopia& seguimiento = {});

// The check that `reemplaza_contenido_base` makes of its new file, on its own: the file opens
// read-only, passes SQLite's integrity check and holds a readable [Datos Empresa] that is a plain
// table with no trigger, read within a deadline (else 3343). A file the disk fails to read is
// an input/output error (75), not a damaged one; the messages name `nombre` when given.
void comprueba_base_empresa(const QString& fichero, const QString& nombre = {});

}  // namespace tarnex
