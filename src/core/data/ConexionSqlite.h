#pragma once

// Inside of the data layer: the shared SQLite connection of a file, its prepared statements and
// the conversion of values between the program and the file. Only the layer's own sources include
// this header. The work is split by job:
//   ConexionApertura.cpp       opening, the registry of connections, the SQL functions
//   ConexionSentencias.cpp     prepared statements, their cache, errors
//   ConexionValores.cpp        declared types and the stored form of values
//   ConexionDefiniciones.cpp   table definitions and their cache (DefinicionesTablas.cpp: changes)
//   ConexionTransacciones.cpp  transactions
//   ConexionAdjuntos.cpp       ATTACH and compaction
//   AnalisisSql.cpp            the few facts about an SQL text that the statement cannot tell

#include "core/base/ErrorTarnex.h"
#include "core/base/TurnoSistema.h"
#include "core/data/Definiciones.h"

#include <sqlite3.h>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tarnex {
class BaseDatos;
}

namespace tarnex::detalle {

class Conexion;

// "name" quoted as an SQL identifier.
QString cita(const QString& identificador);

// The ErrorTarnex of a SQLite result code (extended codes included) and its message.
ErrorTarnex error_sqlite(int codigo, const QString& mensaje, const QString& fichero = {});
// The error of a change asked of a database opened read-only (3027).
ErrorTarnex error_solo_lectura(const QString& fichero);

// A value read from a result column, typed by the field type (Desconocido: by storage class).
QVariant lee_valor(sqlite3_stmt* st, int columna, TipoCampo tipo);
// A program value converted to what is stored in a field of that type. Throws 3163 for a text
// longer than `tamano`, 3421 for a value that does not convert, 3349 for a number out of range.
QVariant a_almacen(const QVariant& v, TipoCampo tipo, int tamano, const QString& campo);
// The program value of a stored value of a field type (what reading it back would give).
QVariant de_almacen(const QVariant& almacen, TipoCampo tipo);
// A bound parameter with no field behind it: dates to ISO text, Yes/No to 0/1.
QVariant a_almacen_libre(const QVariant& v);
// Binds a value already in stored form.
void enlaza_valor(sqlite3_stmt* st, int indice, const QVariant& v);
// Binds a text as its UTF-8 bytes.
void enlaza_texto(sqlite3_stmt* st, int indice, const QString& s);
// `s` written into `d` (room for s.size() bytes) a byte per UTF-16 unit, in one pass; true when
// every unit was plain ASCII, so that `d` holds the text's UTF-8.
inline bool copia_ascii(const QString& s, char* d) {
    const auto* p = reinterpret_cast<const char16_t*>(s.constData());
    char16_t todos = 0;
    for (qsizetype j = 0; j < s.size(); ++j) {
        todos |= p[j];
        d[j] = static_cast<char>(p[j]);
    }
    return todos < 0x80;
}
// The date (QDate, or QDateTime with a time) of an ISO text; invalid when it is none.
QVariant fecha_de_texto(const QString& s);

// Field type and size of each result column of a statement: the declared type of the column it
// comes from, and for an aggregate (SUM, TOTAL, AVG, MIN, MAX) of a single column, that column's
// type, so that an aggregate of amounts reads as an amount.
struct TipoColumna {
    TipoCampo tipo = TipoCampo::Desconocido;
    int tamano = 0;
};
std::vector<TipoColumna> tipos_columnas(Conexion& c, sqlite3_stmt* st, const QString& sql);

class Conexion;

// What is worked out once about a prepared statement's result columns and kept with it while it
// stays as it was prepared: SQLite re-preparing it (another connection changed the schema) or
// this connection changing the schema drops it.
struct ColumnasSentencia {
    int repreparada = -1;  // SQLITE_STMTSTATUS_REPREPARE when kept
    int generacion = -1;   // the connection's schema generation when kept
    bool con_tipos = false;
    std::vector<TipoColumna> tipos;  // with the aggregates of `sql_tipos` typed (none when empty)
    QString sql_tipos;
    bool con_nombres = false;
    QStringList nombres;
};

// A statement held in a connection's cache.
struct SentenciaEnCache {
    sqlite3_stmt* st = nullptr;
    int generacion = 0;  // the connection's schema generation when prepared
    bool en_uso = false;
    ColumnasSentencia columnas;
};

// A prepared statement taken from the connection's cache (or prepared afresh when the cached one
// is busy), reset when it goes out of scope so that it never holds a lock, and its bindings let go
// (a text bound without SQLite's copy need live only as long as the Sentencia). With
// `solo_lectura` a statement that would write on the file is refused (3027) before it runs.
class Sentencia {
public:
    Sentencia(Conexion& c, const QString& sql, bool solo_lectura = false);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Binds already-stored values, 1-based.
    void enlaza(int indice, const QVariant& v) { enlaza_valor(st_, indice, v); }
    // Binds program values in order, converted freely (a_almacen_libre).
    void enlaza_libres(const QVariantList& valores);
    // One step: true with a row, false when done. Throws on failure.
    bool paso();
    // Runs to the end.
    void ejecuta() {
        while (paso()) {
        }
    }
    int columnas() const { return sqlite3_column_count(st_); }
    bool nula(int c) const { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
    qint64 entero(int c) const { return sqlite3_column_int64(st_, c); }
    QString texto(int c) const;
    QVariant valor(int c, TipoCampo t = TipoCampo::Desconocido) const {
        return lee_valor(st_, c, t);
    }
    sqlite3_stmt* st() const { return st_; }
    // Whether the statement leaves the file as it is (a query).
    bool lectura() const { return sqlite3_stmt_readonly(st_) != 0; }
    // The result columns' types (as tipos_columnas gives them for `sql`, the aggregates of that
    // text typed; none when empty) and names, worked out once for the cached statement. They
    // stay valid while this object lives (a later call may give them anew in the same place).
    const std::vector<TipoColumna>& tipos(const QString& sql);
    const QStringList& nombres();

private:
    ColumnasSentencia& columnas_memoria();
    Conexion& c_;
    sqlite3_stmt* st_ = nullptr;
    SentenciaEnCache* entrada_ = nullptr;  // nullptr for a private statement
    ColumnasSentencia propia_;             // what a private statement keeps
};

class Conexion {
public:
    // The shared connection of a file (absolute, real name), opened when it has none. A file
    // asked for read-only, or one that cannot be written, is opened SQLITE_OPEN_READONLY; a
    // writable connection already open on the file is shared with read-only users (their
    // statements are checked one by one), and a read-only one is never handed to a writer.
    static std::shared_ptr<Conexion> obtiene(const QString& ruta, bool crear,
                                             bool solo_lectura = false);
    ~Conexion();
    // Lets go of the file (also done for every connection when the application object goes).
    void cierra();

    sqlite3* h() const { return h_; }
    const QString& ruta() const { return ruta_; }
    // Opened SQLITE_OPEN_READONLY: SQLite itself refuses every write.
    bool solo_lectura() const { return solo_lectura_; }
    // Opened by a long run's worker thread rather than the interface.
    bool de_fondo() const { return de_fondo_; }

    // Statement cache (used through Sentencia): the cached entry, now in use, or nullptr with
    // `privada` set to a statement of the caller's own when the cached one is busy.
    SentenciaEnCache* prepara(const QString& sql, sqlite3_stmt*& privada);
    // The statement back: the cached one reset for its next use, a private one finalized.
    void devuelve(SentenciaEnCache* entrada, sqlite3_stmt* privada);
    int generacion_esquema() const { return generacion_esquema_; }
    // How many transactions and savepoints this connection has undone.
    std::uint64_t deshechas() const { return deshechas_; }

    // A statement with free parameters, run to the end; returns the rows changed (0 for a
    // statement that changes no row). `solo_lectura` as in Sentencia.
    long ejecuta(const QString& sql, const QVariantList& parametros = {},
                 bool solo_lectura = false);
    // The same for a statement of this connection with its values bound.
    long ejecuta(Sentencia& s);
    // Every statement of a script in order (GuionSql.h).
    void ejecuta_guion(const QByteArray& guion, const QVariantMap& parametros);

    // Table definitions, read from the schema and kept until the schema changes. nullptr for a
    // table that does not exist; the name is found without regard to letter case.
    //
    // Whether the schema changed is told without a statement where it can be: a change made on
    // this connection is seen when its statement is prepared (the authorizer), and a change made
    // by another connection or program moves the file's data version (then the schema version
    // is read). Inside a transaction no one else can write, so only this connection's own
    // changes count. `al_dia` reads the schema version whenever no transaction is open, for
    // callers that must see another program's change even before this connection has read the
    // file again (a table recordset checks the columns it reads instead).
    std::shared_ptr<const DefTabla> definicion(const QString& tabla, bool al_dia = true);
    void olvida_definiciones();
    // Moves whenever the file changes, by this connection or another (read as the last read
    // transaction found it): a read that used a definition taken without `al_dia` and saw it
    // move may have read a schema that another program changed, and is done again.
    int version_datos() const;
    // The CREATE TABLE text the file stores for a table (empty when it has none).
    QString sql_tabla(const QString& tabla);
    // Stores a new CREATE TABLE text for a table whose rows it leaves as they are: only for a text
    // that keeps every column in its place with the same storage (wider texts, rules, names), and
    // the same key. The connection reads its schema again; an undone transaction undoes it too.
    void reescribe_tabla(const QString& tabla, const QString& sql);

    // Rows already stored in a table that gains a field must read Null in it (No for a Yes/No),
    // where SQLite would give them the field's default. The pass that sets them waits until the
    // next statement that is not a change or a reading of definitions, or the end of the
    // transaction, so that the fields a step adds to a table cost one pass over its rows.
    // `literal`: the SQL value the stored rows take (Null, or No for a Yes/No, when empty).
    // A pass waits until a statement reads or writes its table (told by the authorizer as the
    // statement is prepared), so that the fields several steps of one transaction add to a table
    // still cost one pass over its rows.
    void anota_vaciado(const QString& tabla, const DefCampo& campo, const QString& literal = {});
    // Every pending pass, or only those of the tables named (lower case).
    void aplica_vaciados();
    void aplica_vaciados(const std::set<QString>& tablas);
    // While it lives, statements leave the pending passes alone (definitions' own work).
    class SinVaciados {
    public:
        explicit SinVaciados(Conexion& c) : c_(c) { ++c_.sin_vaciados_; }
        ~SinVaciados() { --c_.sin_vaciados_; }
        SinVaciados(const SinVaciados&) = delete;
        SinVaciados& operator=(const SinVaciados&) = delete;

    private:
        Conexion& c_;
    };

    // Inside a transaction, a table without rows takes a new definition in memory only: the
    // definitions of the table read it from there, and it is written once (dropped and made
    // again, or made for the first time) when a statement reaches it, a statement reads the
    // schema or changes it, or the transaction commits. A string of steps that widen the same
    // empty tables then writes each table once. An undone savepoint undoes what it deferred.
    struct Diferida {
        std::shared_ptr<const DefTabla> vieja;  // as the file holds it; null for a new table
        std::shared_ptr<const DefTabla> nueva;
    };
    const Diferida* diferida(const QString& tabla) const;
    // Whether `tabla` (without rows, no trigger but its counters) may wait in memory: no
    // statement in use names it and no trigger or view of another table reaches it. Statements
    // kept in the cache that name it are let go.
    bool puede_diferir(const QString& tabla);
    void difiere(Diferida d);
    // Every deferred definition, or only those of the tables named (lower case).
    void aplica_diferidas();
    void aplica_diferidas(const std::set<QString>& tablas);
    // Off: every change of definitions is written at once (the file is the same either way).
    static void fija_diferir(bool si);
    static bool diferir();

    // Turns between workstations (ConexionTurnos.cpp): while it waits for a file another
    // connection holds, this one holds a turn of its own on the lock file beside it (`pide_turno`,
    // from the busy handler) and lets it go once its statement has run (`deja_turno`); before it
    // takes the file for a new write transaction it lets those waiting go first (`cede_turno`).
    void pide_turno();
    void deja_turno() {
        if (turno_) deja_turno_fichero();
    }
    void cede_turno();

    // Files ATTACHed so that a write transaction takes them only once it writes there
    // (BaseDatos::adjunta_diferido): while one is, an outermost write transaction begins deferred
    // and takes this file's own write lock at once through `reserva`, a statement on a table of
    // this file that changes nothing.
    void anota_diferido(const QString& alias, const QString& reserva);
    void quita_diferido(const QString& alias);
    bool diferido(const QString& alias) const { return diferidos_.count(alias.toLower()) > 0; }
    // The preparation of a connection opened for writing (BaseDatos.cpp): 0 not asked yet, 1 done
    // or under way, 2 to be asked again before the next outermost write transaction.
    int preparacion = 0;

    // Transactions (nested as savepoints).
    void comienza();
    void confirma();
    void deshace();
    // A read transaction (deferred BEGIN) when no transaction is open: true when it began one.
    bool comienza_lectura();
    void termina_lectura();
    int nivel() const { return nivel_; }
    // Throws the refusal the commit hook gave a statement of this connection that failed with
    // `rc` (SQLITE_CONSTRAINT_COMMITHOOK); nothing for any other failure.
    void lanza_retencion(int rc);
    // Work outside the file that must follow the outermost commit (a file put in place): run at
    // once when no transaction is open, forgotten when the level it was asked at is undone.
    void tras_confirmar(std::function<void()> tarea);
    // BaseDatos::antes_de_confirmar's rows, kept per key with the level each was noted at.
    struct AntesDeConfirmar {
        QString clave;
        std::function<void(BaseDatos&, const std::vector<qint64>&)> tarea;
        std::vector<qint64> ids;                // in the order first noted
        std::unordered_map<qint64, int> nivel;  // level each was noted at (the lowest)
    };
    bool antes_de_confirmar(const QString& clave, qint64 id,
                            const std::function<void(BaseDatos&, const std::vector<qint64>&)>& tarea);
    // At the outermost level: what waits for the commit, taken out.
    std::vector<AntesDeConfirmar> toma_antes_de_confirmar();
    // Throws when SQLite has cancelled the open transaction on a failure (a full disk, an I/O
    // error): until the caller rolls it back nothing runs, so that no later statement is saved on
    // its own as if the transaction were still there.
    void comprueba_transaccion() const;

    // While it lives, every action of a statement being prepared is first put to `vigilante`
    // (SQLite's authorizer codes and arguments); SQLITE_DENY refuses the statement. For a
    // statement typed by a user, prepared and checked before it runs.
    using Vigilante = std::function<int(int accion, const char* a1, const char* a2, const char* bd)>;
    class Vigilada {
    public:
        Vigilada(Conexion& c, const Vigilante& v) : c_(c) { c_.vigilante_ = &v; }
        ~Vigilada() { c_.vigilante_ = nullptr; }
        Vigilada(const Vigilada&) = delete;
        Vigilada& operator=(const Vigilada&) = delete;

    private:
        Conexion& c_;
    };

private:
    Conexion() = default;
    std::shared_ptr<DefTabla> lee_definicion(const QString& tabla);
    int version_esquema();
    void comprueba_esquema(bool al_dia);
    // SQLite's commit hook: a commit that `servicio_escritura_retenida` refuses becomes a
    // rollback, its text kept for the statement that failed.
    static int al_confirmar(void* yo);
    static int autorizador(void* yo, int accion, const char*, const char*, const char*,
                           const char*);

    sqlite3* h_ = nullptr;
    QString ruta_;
    std::thread::id hilo_;
    bool de_fondo_ = false;
    bool solo_lectura_ = false;
    TurnoSistema turno_;             // the turn this connection holds while it waits
    std::set<quint64> ignorados_;    // waiters it gave their turn and that did not take it
    QElapsedTimer escrito_;          // since this connection's last write transaction ended
    void deja_turno_fichero();
    int nivel_ = 0;
    std::uint64_t deshechas_ = 0;
    QString retenida_;               // the commit hook's last refusal, until a statement throws it
    using EnCache = SentenciaEnCache;
    // Node-based: an entry stays in place while other statements come and go.
    std::unordered_map<QString, EnCache> cache_;
    // The last statements taken, by the address of their text: a caller that passes the same
    // string again (a literal, a member) finds its statement without hashing the text. The key
    // held in the cache shares that text, so no other text can live at the same address.
    static constexpr std::size_t RecientesN = 64;
    std::array<std::pair<const QString*, EnCache*>, RecientesN> recientes_{};
    void olvida_recientes() { recientes_.fill({nullptr, nullptr}); }
    static std::size_t lugar_reciente(const void* texto) {
        const auto a = reinterpret_cast<std::uintptr_t>(texto);
        return static_cast<std::size_t>((a >> 4) ^ (a >> 12));
    }
    // The last one taken first in its two places; the older of the two goes.
    void recuerda_reciente(const QString* texto, EnCache* e) {
        auto* par = &recientes_[2 * (lugar_reciente(texto->constData()) % (RecientesN / 2))];
        par[1] = par[0];
        par[0] = {texto, e};
    }
    std::map<QString, std::shared_ptr<const DefTabla>> definiciones_;
    // The same definitions by the name exactly as asked for: found without making it lower case.
    std::unordered_map<QString, std::shared_ptr<const DefTabla>> por_nombre_;
    int version_definiciones_ = -1;  // schema version the definitions were read at
    int version_datos_ = -1;          // data version when the schema version was last read
    bool esquema_propio_ = false;     // a statement of this connection changes the schema
    // Changes of this connection that name their table: only those tables' definitions are
    // read again (and, after a table made, dropped or renamed, the tables known to be absent).
    std::set<QString> cambiadas_;
    bool cambian_nombres_ = false;
    // Counts this connection's schema changes. A cached statement prepared before the last one is
    // prepared anew: SQLite re-prepares it only when it steps, and until then its columns are
    // the old ones (a "SELECT *" would miss an added field).
    int generacion_esquema_ = 0;
    std::vector<int> generacion_al_comenzar_;  // generacion_esquema_ as each level began
    struct Vaciado {
        QString tabla;
        QString campo;
        QString valor;     // SQL literal the stored rows take
        int nivel;         // transaction level of the added field
        int hecho = 0;     // transaction level its pass was made in; 0 while pending
    };
    bool vaciados_pendientes() const;
    std::vector<Vaciado> vaciados_;
    // While a statement is prepared with passes pending: the pending tables (lower case) and
    // those of them the statement touches.
    std::set<QString> tablas_vaciado_;
    std::set<QString> tocadas_;
    bool vigila_vaciados_ = false;
    void anota_tocada(const char* tabla);
    std::vector<std::pair<QString, Diferida>> diferidas_;  // lower-case name, in their order
    std::vector<std::vector<std::pair<QString, Diferida>>> pila_diferidas_;  // one per level
    bool aplicando_diferidas_ = false;
    bool toca_diferidas_ = false;  // the statement being prepared needs them all written
    std::set<QString> tocadas_diferidas_;  // or only these
    struct TrasConfirmar {
        std::function<void()> tarea;
        int nivel;         // transaction level it was asked at
    };
    std::vector<TrasConfirmar> tras_confirmar_;
    std::vector<AntesDeConfirmar> antes_de_confirmar_;
    std::set<QString> diferidos_;   // lower-case aliases
    QString reserva_;
    int sin_vaciados_ = 0;
    const Vigilante* vigilante_ = nullptr;
};

}  // namespace tarnex::detalle
namespace tarnex {
class Recordset;
}
namespace tarnex::detalle {
// The two kinds of recordset (Recordset.cpp).
std::unique_ptr<Recordset> abre_tabla(const std::shared_ptr<Conexion>& c, const QString& tabla,
                                      bool solo_lectura);
std::unique_ptr<Recordset> abre_consulta(const std::shared_ptr<Conexion>& c, const QString& sql,
                                         const QVariantList& parametros, bool solo_lectura);

// Writes a deferred definition: the table dropped and made again (`vieja`), or made.
void escribe_diferida(Conexion& c, const DefTabla* vieja, const DefTabla& nueva);

// The SQL of a field in CREATE TABLE / ADD COLUMN (without primary key clauses). Without
// `con_regla` a text field lacks its length rule.
QString sql_campo(const DefCampo& c, bool con_regla = true);
// The SQL literal of a default value for a field type.
QString literal_predeterminado(const QVariant& v, TipoCampo tipo);
// Name under which an index of a table is stored (index names are per table for the program,
// per database for SQLite).
QString nombre_indice_sqlite(const QString& tabla, const QString& indice);
QString nombre_disparador_contador(const QString& tabla, const QString& campo);
// The index that lets a counter find its highest value without reading the whole table.
inline const QString SufijoIndiceContador = QStringLiteral(".contador");
// The end of a start index's name (nombre_indice_inicio).
inline const QString SufijoIndiceInicio = QStringLiteral(".inicio");
QString nombre_indice_contador(const QString& tabla, const QString& campo);

// Whether each of `tablas` that the database of `h` holds is a plain table, with no trigger on
// it; false when the schema cannot be read (LecturaAcotada.h).
bool tablas_llanas(sqlite3* h, const QStringList& tablas);

// The first `bytes` bytes of a database file (fewer when shorter, none when it cannot be read),
// read through a handle of SQLite's own so that no lock this program holds on it is dropped.
QByteArray cabecera_base_datos(const QString& ruta, int bytes);
// The deadline and size limit of a read on a handle, while it lives (LecturaAcotada.h).
class PlazoSqlite {
public:
    PlazoSqlite(sqlite3* h, int milisegundos, int bytes);
    ~PlazoSqlite();
    PlazoSqlite(const PlazoSqlite&) = delete;
    PlazoSqlite& operator=(const PlazoSqlite&) = delete;
    // The deadline passed and a statement was stopped for it.
    bool vencido() const { return vencido_; }

private:
    static int paso(void* yo);
    sqlite3* h_;
    int bytes_antes_;
    qint64 quedan_;  // calls of the progress handler left
    bool vencido_ = false;
};

}  // namespace tarnex::detalle
