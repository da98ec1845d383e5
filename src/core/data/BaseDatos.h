#pragma once

// The data layer: what the program expects of its database engine, over SQLite, opened by the
// layer itself (sqlite3_open_v2) with every statement prepared and run through its own wrapper.
// Nothing else in the program reaches SQLite.
//
// - One shared connection per file per thread: every BaseDatos opened on the same file by the
//   same thread uses it, so they share its transaction as the old engine's workspace did. A long
//   run's worker thread gets connections of its own. Busy files are waited for (the lock wait),
//   and the journal is a rollback journal.
// - Names of files resolve against the program folder (`ruta_programa`), and an existing file is
//   found whatever the letter case of the name given, and opened by its real name.
// - A database opened read-only refuses every statement that would write (3027), queries with
//   RETURNING included, as SQLite tells of the prepared statement; a file opened read-only by no
//   writer of this program is opened SQLITE_OPEN_READONLY.
// - Currency (CURRENCY) values keep four decimals: rounded by `redondea` when written and when
//   read, and so is an aggregate (SUM, TOTAL, AVG, MIN, MAX) of a single Currency column.
// - Every failure throws ErrorTarnex (numbers in ErroresDatos.h). A missing file is 3024 (nothing
//   is created), a damaged or foreign file 3343, a file locked by another program 3045/3050.
// - Table and field names are checked against the schema before they go into SQL; values always
//   travel as bound parameters.
// - Tables made through `crea_tabla`/`agrega_campo` follow the old engine's rules: text columns
//   COLLATE NOCASE with their width enforced (3163), Yes/No never Null, counters numbered by the
//   database, index names per table, new fields Null on the rows already stored. A table made by
//   SQL text gets only what its text declares: write COLLATE NOCASE on its text columns, and use
//   `agrega_campo` rather than ADD COLUMN ... DEFAULT (SQLite gives stored rows the default).
// - NOCASE and LIKE ignore letter case for every letter ("Ñ" = "ñ"), not only for ASCII as
//   SQLite's own do; every connection of the program installs them.
// - Transactions go through BeginTrans/CommitTrans/Rollback (or Transaccion), never through
//   "BEGIN"/"COMMIT" statements, so that nesting is kept.

#include "core/base/RegistroServicios.h"
#include "core/data/Definiciones.h"
#include "core/data/ErroresDatos.h"
#include "core/data/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tarnex {

namespace detalle {
class Conexion;
}

class BaseDatos {
public:
    // Opens a database file. `solo_lectura` refuses every change made through this object (3027).
    // A connect text (";PWD=...") is accepted and ignored: SQLite files carry no password.
    static std::shared_ptr<BaseDatos> abre(const QString& fichero, bool solo_lectura = false,
                                           const QString& conexion = {});
    // Creates a new, empty database file (3204 when it exists already) and opens it.
    static std::shared_ptr<BaseDatos> crea(const QString& fichero);

    ~BaseDatos();
    BaseDatos(const BaseDatos&) = delete;
    BaseDatos& operator=(const BaseDatos&) = delete;

    // Absolute path of the file, by its real name on disk.
    const QString& Name() const { return ruta_; }
    bool SoloLectura() const { return solo_lectura_; }
    bool abierta() const { return static_cast<bool>(conexion_); }
    // Lets go of the file; the shared connection closes with its last user.
    void Close();

    // Format version, as the old engine's "AccessVersion" property: files of this program are in
    // the current format, "09.50".
    QString version_formato() const;

    // Statements. Returns the number of rows changed.
    long Execute(const QString& sql, const QVariantList& parametros = {});
    // A single value of a query (the first column of its first row); null when it has no row.
    QVariant valor_consulta(const QString& sql, const QVariantList& parametros = {});

    // Recordsets: a table by name (TipoRecordset::Tabla) or SQL text (TipoRecordset::Dinamico),
    // with bound parameters for the SQL text. 3078 for a table that does not exist.
    std::unique_ptr<Recordset> OpenRecordset(const QString& origen,
                                             TipoRecordset tipo = TipoRecordset::Dinamico,
                                             const QVariantList& parametros = {});
    // The rows of a query read one at a time, typed as a recordset gives them, each handed to
    // `fila` and then dropped: for a report that goes once over many rows and needs no count, no
    // moving back and no edits. `fila` may take the values out of the row; it must not write to
    // the file while the query runs.
    void recorre_consulta(const QString& sql, const QVariantList& parametros,
                          const std::function<void(std::vector<QVariant>& fila)>& fila);

    // Transactions. They nest: an inner one is a savepoint of the outer one. Every BaseDatos on
    // the same file shares them.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int nivel_transaccion() const;
    // Work outside the file (a file put in place) that must happen only once what was written is
    // committed: run after the outermost commit, or at once outside a transaction; dropped when
    // the transaction it was asked in is rolled back.
    void tras_confirmar(std::function<void()> tarea);
    // Work that belongs inside the transaction and is done once for every write that asked it:
    // row `id` noted under `clave`, and just before the outermost commit `tarea` run once with
    // the rows noted under that key (each once, in the order first noted); a failure there fails
    // the commit. Rows noted at a level that is rolled back go with it. True for the first row of
    // `clave` in the transaction. Outside a transaction, `tarea` runs at once with `id`.
    bool antes_de_confirmar(const QString& clave, qint64 id,
                            const std::function<void(BaseDatos& bd, const std::vector<qint64>& ids)>& tarea);

    // Definitions
    // Names of the tables, in the order they were created (search indexes and the tables SQLite
    // keeps for them are not among them).
    QStringList TableDefs() const;
    // Whether a table exists, its name compared without regard to letter case as the engine did.
    bool existe_tabla(const QString& nombre) const;
    // The definition of a table (3265 when it does not exist).
    DefTabla definicion_tabla(const QString& nombre) const;
    // Creates a table with its fields and indexes, whole or not at all (3010 when it exists).
    void crea_tabla(const DefTabla& tabla);
    void borra_tabla(const QString& nombre);
    void renombra_tabla(const QString& nombre, const QString& nuevo);
    // Adds a field after the last one. The rows already stored read Null in it (a Yes/No field
    // reads False); its default applies to rows stored later. Fields added one after another
    // share one pass over the rows, made before the next statement that reads or writes rows, or
    // at the end of the transaction. With `valor_filas` the rows already stored take that value
    // instead (no pass at all when it is the field's default).
    void agrega_campo(const QString& tabla, const DefCampo& campo,
                      const QVariant& valor_filas = {});
    void borra_campo(const QString& tabla, const QString& campo);
    void renombra_campo(const QString& tabla, const QString& campo, const QString& nuevo);
    // Changes a field's type, size, default or required mark (its name too, when `nuevo` has
    // another). The table is rebuilt: every row and index is kept, and a value that does not fit
    // the new definition makes the whole change fail, leaving the table as it was.
    void modifica_campo(const QString& tabla, const QString& campo, const DefCampo& nuevo);
    // Moves a field to a position (0 = first), by a rebuild as above.
    void mueve_campo(const QString& tabla, const QString& campo, int posicion);
    void crea_indice(const QString& tabla, const DefIndice& indice);
    void borra_indice(const QString& tabla, const QString& indice);
    // The general rebuild behind the changes above: the table takes the definition `nueva`
    // (same name); each of its fields is filled from the old field named in `origen` (by default
    // the old field of the same name; a field with no old field reads Null). One transaction:
    // everything or nothing.
    void reconstruye_tabla(const QString& tabla, const DefTabla& nueva,
                           const std::map<QString, QString>& origen = {});

    // Another database file ATTACHed under an alias (letters, digits and "_"), its path bound as
    // a parameter; its tables are then reachable as alias.[table] in SQL.
    void adjunta(const QString& fichero, const QString& alias);
    void desadjunta(const QString& alias);
    // The same for a file that this connection's write transactions take only once they write
    // there: they begin deferred and take this file's own write lock at once through `reserva`
    // (a statement on a table of this file that changes nothing), so that a colleague writing
    // another file that attaches the same one is not kept waiting. A transaction that writes both
    // files commits them together (SQLite's atomic commit of attached files, rollback journal).
    // Only outside a transaction.
    void adjunta_diferido(const QString& fichero, const QString& alias, const QString& reserva);
    // Whether `alias` is attached on this connection (by either routine).
    bool adjuntada(const QString& alias) const;
    // Whether the open transaction of this connection has begun writing `alias` ("main": its own
    // file), so that it holds that file's write lock until it ends.
    bool escribe_en(const QString& alias) const;
    // Whether it holds `alias` for reading only (a read of its open transaction went there).
    bool lee_en(const QString& alias) const;
    // Whether the file attached as `alias` is no longer under its name (renamed or deleted since:
    // put aside and made again), so that what is written there would land in the old one.
    bool movida(const QString& alias) const;
    // The preparation of connections (fija_preparacion_conexiones) is asked again for this one
    // before its next outermost write transaction.
    void pide_preparacion();
    // That preparation, when it is owed, now (outside a transaction; nothing otherwise).
    void prepara();

    // Copies the database, compacted, into a new file (`VACUUM INTO`). Nothing is left behind
    // when it fails; 3204 when the destination exists.
    void compacta_en(const QString& destino);
    // The same, told to `seguimiento` as it goes (the bytes written so far and the file's
    // size); answering false stops the compaction, which then returns false and leaves nothing.
    bool compacta_en(const QString& destino, const std::function<bool(qint64 hecho, qint64 total)>& seguimiento);
    // Gives every counter field of the file the index its counter reads (files made before
    // counters had one); returns how many were added.
    int indexa_contadores();

    // While `parar` is given, a statement under way on this object's connection asks it every
    // few thousand steps and fails once it answers true (a run that only reads, stopped by the
    // user); an empty one takes it away. The connection is the calling thread's own.
    void interrumpe_si(std::function<bool()> parar);

    // Moves whenever the file changes, by this program or another, as this object's connection
    // last read it: a read built on what that connection kept of the file (a search's plan) that
    // failed while this moved may be built again.
    int version_datos() const;

    // For the layer's own routines.
    const std::shared_ptr<detalle::Conexion>& conexion() const;

private:
    BaseDatos(std::shared_ptr<detalle::Conexion> c, bool solo_lectura);
    void comprueba_escritura() const;
    static void prepara_conexion(const std::shared_ptr<detalle::Conexion>& c);

    std::shared_ptr<detalle::Conexion> conexion_;
    QString ruta_;
    bool solo_lectura_ = false;
    std::function<bool()> parar_;
};

// The absolute path of a database file named relative to the program folder, by its real name on
// disk when a file of that name exists in another letter case. A name that exists in no case is
// returned as given (absolute).
QString ruta_base_datos(const QString& fichero);

// A name quoted as an SQL identifier. Only for names taken from the schema (`TableDefs`,
// `definicion_tabla`), never for text typed by a user.
QString cita_identificador(const QString& nombre);

// Called with each connection opened for writing (a BaseDatos over it) before it is handed out,
// and again before each outermost write transaction while it answers false (what it prepares, a
// file to attach, was not ready). It must not fail. Empty: nothing is called.
void fija_preparacion_conexiones(std::function<bool(BaseDatos& bd)> prepara);

// Whether the file at `fichero` (absolute) may take a write now: empty when it may, else what the
// user is told (a restore of that company file runs in another program). Asked as each write
// commits, inside the file's write lock; a refusal rolls the write back whole and is thrown as an
// ErrorRechazo. Installed by the admin area.
extern Servicio<QString(const QString& fichero)> servicio_escritura_retenida;

// The wait for a lock held by another program before giving up with 3045/3050, in milliseconds
// (5000 by default); applies to connections opened afterwards.
void fija_espera_bloqueo(int milisegundos);
// For the tests of two programs on one file: called on the waiting thread each time a statement of
// this program starts waiting for a lock another program holds, its turn beside the file held.
// Empty: nothing is called.
void fija_aviso_espera_bloqueo(std::function<void()> aviso);
// For the tests: called on the writing thread when a writer that keeps taking a file, where no
// turn can be held beside it by those who wait, leaves the file free for them. Empty: nothing.
void fija_aviso_hueco_turnos(std::function<void()> aviso);
// Whether a connection (of this program or another, here or at another workstation) waits now
// for the file `ruta`, holding its turn beside it.
bool hay_esperas_turno(const QString& ruta);

// While one lives, called on its thread before each change of a table's fields (a field added, or
// the table rebuilt to remove, change or move one), with the file and the table: for a routine
// that must read the rows as they stand before the change. The one before it comes back when it
// goes; a change made from inside the call calls nothing.
class AvisoCambioCampos {
public:
    explicit AvisoCambioCampos(std::function<void(BaseDatos& bd, const QString& tabla)> aviso);
    ~AvisoCambioCampos();
    AvisoCambioCampos(const AvisoCambioCampos&) = delete;
    AvisoCambioCampos& operator=(const AvisoCambioCampos&) = delete;

private:
    std::function<void(BaseDatos&, const QString&)> aviso_;
    AvisoCambioCampos* anterior_;
    friend void avisa_cambio_campos(BaseDatos& bd, const QString& tabla);
};
void avisa_cambio_campos(BaseDatos& bd, const QString& tabla);

// A long run writing from a worker thread (counted; each start has its end). While one runs, a
// read of the interface refused as busy waits for the run's commit instead of failing.
void marca_escritura_fondo(bool empieza);

// A transaction that is rolled back unless confirmed (for the layer's users: one user-level save,
// one transaction).
class Transaccion {
public:
    explicit Transaccion(BaseDatos& bd);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void confirma();

private:
    BaseDatos& bd_;
    bool abierta_ = true;
};

// Many reads in a row (a computed field reading hundreds of rows) under one shared lock, so that
// every statement does not take and give back the file's lock on its own; they also see one state
// of the file. Inside an open transaction it does nothing. Nothing may be written, and no file
// ATTACHed, while it lives.
// The rows of a query read forward one at a time, each value converted (typed as a recordset
// gives it) only when asked for: for a computation that goes once over a few columns of many rows
// (a document's totals), with no count, no moving back and no edits. The statement stays open,
// and so does the file's shared lock, while it lives: nothing may be written meanwhile.
class FilaConsulta;

class LecturaConsulta {
public:
    LecturaConsulta(BaseDatos& bd, const QString& sql, const QVariantList& parametros = {});
    ~LecturaConsulta();
    LecturaConsulta(const LecturaConsulta&) = delete;
    LecturaConsulta& operator=(const LecturaConsulta&) = delete;

    // Position of a result column by name (letter case ignored), -1 when absent.
    int posicion(const QString& columna) const;
    // Goes to the next row (the first on the first call); false when there is none.
    bool siguiente();
    // A value of the current row; null for position -1.
    QVariant valor(int columna) const;
    // The current row read by type (core/data/FilaConsulta.h), for a caller that takes a few
    // columns of many rows without a QVariant each; valid while this lives.
    const FilaConsulta& fila() const;

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

class TransaccionLectura {
public:
    explicit TransaccionLectura(BaseDatos& bd);
    ~TransaccionLectura();
    TransaccionLectura(const TransaccionLectura&) = delete;
    TransaccionLectura& operator=(const TransaccionLectura&) = delete;

private:
    BaseDatos& bd_;
    bool propia_ = false;
};

}  // namespace tarnex
