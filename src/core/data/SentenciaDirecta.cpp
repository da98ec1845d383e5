/*
 * Runs a single typed SQL statement under an authorizer that SQLite consults while compiling it,
 * and serves rows through readers that are asked for one page at a time. A statement that only
 * reads is compiled to learn its columns, then handed to a reader that prepares and runs it again
 * for each page. One that writes is stepped to its end at once, and rows it gives back are kept in
 * memory. Whole tables take a separate way in, paging by row id and falling back to the plain
 * query reader when that cannot be prepared.
 */
#include "core/data/SentenciaDirecta.h"

#include "core/data/AnalisisSql.h"
#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/IndiceBusqueda.h"

#include <QSet>

#include <limits>
#include <map>

namespace tarnex {

using detalle::Conexion;
using detalle::Sentencia;
using detalle::TipoColumna;

namespace {

// Builds the error without throwing it; callers write the throw themselves.
ErrorTarnex no_admitida(const QString& que) {
    return ErrorTarnex(errores::OperacionNoAdmitida, QStringLiteral("Instrucción no permitida: ") + que);
}

// SQLite passes null for authorizer arguments that an action does not use, and these become a null
// QString.
QString texto_c(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

// PRAGMAs that only read, whatever their argument (a table, an index, a row limit).
bool pragma_lectora(const QString& nombre) {
    // Names are in lower case and the lookup is exact, so the caller lowers the name first.
    static const QSet<QString> lectoras = {
        QStringLiteral("table_info"),       QStringLiteral("table_xinfo"),    QStringLiteral("table_list"),
        QStringLiteral("index_list"),       QStringLiteral("index_info"),     QStringLiteral("index_xinfo"),
        QStringLiteral("foreign_key_list"), QStringLiteral("foreign_key_check"),
        QStringLiteral("integrity_check"),  QStringLiteral("quick_check"),    QStringLiteral("collation_list"),
        QStringLiteral("database_list"),    QStringLiteral("function_list"),  QStringLiteral("module_list"),
        QStringLiteral("pragma_list"),      QStringLiteral("compile_options")};
    return lectoras.contains(nombre);
}

// PRAGMAs that read a setting without an argument and set it with one.
bool pragma_consultable(const QString& nombre) {
    static const QSet<QString> consultables = {
        QStringLiteral("page_count"),     QStringLiteral("page_size"),      QStringLiteral("freelist_count"),
        QStringLiteral("user_version"),   QStringLiteral("schema_version"), QStringLiteral("application_id"),
        QStringLiteral("encoding"),       QStringLiteral("journal_mode"),   QStringLiteral("auto_vacuum"),
        QStringLiteral("foreign_keys"),   QStringLiteral("cache_size"),     QStringLiteral("data_version"),
        QStringLiteral("max_page_count"), QStringLiteral("synchronous"),    QStringLiteral("locking_mode"),
        QStringLiteral("busy_timeout"),   QStringLiteral("temp_store"),     QStringLiteral("recursive_triggers")};
    return consultables.contains(nombre);
}

// SQLite's own tables that a statement may write: the schema ones SQLite guards itself, and the
// counters and statistics that ordinary statements keep.
bool tabla_sistema_prohibida(const QString& tabla) {
    // An ordinary table leaves here at once; only names with SQLite's reserved prefix reach the
    // list.
    if (!tabla.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) return false;
    static const QSet<QString> admitidas = {
        QStringLiteral("sqlite_master"), QStringLiteral("sqlite_temp_master"), QStringLiteral("sqlite_schema"),
        QStringLiteral("sqlite_temp_schema"), QStringLiteral("sqlite_sequence"), QStringLiteral("sqlite_stat1"),
        QStringLiteral("sqlite_stat4")};
    // The schema tables must pass because SQLite reports a CREATE or DROP as writes to them too:
    // refusing sqlite_master would refuse every CREATE TABLE.
    return !admitidas.contains(tabla.toLower());
}

// State gathered while SQLite compiles a statement, before any of it runs. `prohibido` stays empty
// until something is refused and then names it for the error message; `tablas` keeps the written
// tables in the order they were first reported.
struct Comprobacion {
    QString prohibido;
    QStringList tablas;

    // SQLite reports an UPDATE once per column it sets, so the same table arrives repeatedly.
    // Names are compared without case and the first spelling stays: "Ventas" followed by "ventas"
    // leaves one entry.
    void anota_tabla(const QString& t) {
        // The notes the search index's triggers write are not the user's change.
        if (!t.isEmpty() && !t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) &&
            !es_tabla_indice_busqueda(t) &&
            !tablas.contains(t, Qt::CaseInsensitive))
            tablas << t;
    }

    // What a1 and a2 hold depends on the action, so each case picks its own. SQLITE_DENY makes the
    // whole prepare fail, so a refused statement never gets to run.
    int operator()(int accion, const char* a1, const char* a2, const char*) {
        switch (accion) {
            case SQLITE_ATTACH:
                prohibido = QStringLiteral("ATTACH");
                return SQLITE_DENY;
            case SQLITE_DETACH:
                prohibido = QStringLiteral("DETACH");
                return SQLITE_DENY;
            case SQLITE_TRANSACTION:
            case SQLITE_SAVEPOINT:
                prohibido = QStringLiteral("control de transacciones");
                return SQLITE_DENY;
            case SQLITE_CREATE_VTABLE:
            case SQLITE_DROP_VTABLE:
                prohibido = QStringLiteral("tablas virtuales");
                return SQLITE_DENY;
            case SQLITE_PRAGMA: {
                const QString nombre = texto_c(a1).toLower();
                if (pragma_lectora(nombre) || (pragma_consultable(nombre) && !a2)) return SQLITE_OK;
                prohibido = QStringLiteral("PRAGMA ") + nombre;
                return SQLITE_DENY;
            }
            case SQLITE_FUNCTION: {
                static const QSet<QString> prohibidas = {QStringLiteral("load_extension"), QStringLiteral("readfile"),
                                                         QStringLiteral("writefile"), QStringLiteral("edit"),
                                                         QStringLiteral("fts3_tokenizer")};
                // For a function call SQLite gives the name in the second argument, not the first.
                const QString f = texto_c(a2).toLower();
                if (!prohibidas.contains(f)) return SQLITE_OK;
                prohibido = f;
                return SQLITE_DENY;
            }
            case SQLITE_INSERT:
            case SQLITE_UPDATE:
            case SQLITE_DELETE:
                if (tabla_sistema_prohibida(texto_c(a1))) {
                    prohibido = texto_c(a1);
                    return SQLITE_DENY;
                }
                anota_tabla(texto_c(a1));
                return SQLITE_OK;
            case SQLITE_CREATE_TABLE:
            case SQLITE_DROP_TABLE:
            case SQLITE_CREATE_TEMP_TABLE:
            case SQLITE_DROP_TEMP_TABLE:
            case SQLITE_CREATE_VIEW:
            case SQLITE_DROP_VIEW:
                anota_tabla(texto_c(a1));
                return SQLITE_OK;
            case SQLITE_ALTER_TABLE:
            case SQLITE_CREATE_INDEX:
            case SQLITE_DROP_INDEX:
            case SQLITE_CREATE_TRIGGER:
            case SQLITE_DROP_TRIGGER:
                // Here a1 is not the table: it is the index or trigger name, or the database name
                // for ALTER TABLE. "CREATE INDEX i ON Ventas" gives a1 "i" and a2 "Ventas", and
                // Ventas is noted.
                anota_tabla(texto_c(a2));
                return SQLITE_OK;
            // Reads, selects and whatever has no case above pass, so a further kind of action to
            // refuse needs its own case.
            default:
                return SQLITE_OK;
        }
    }
};

// Finalizes a statement prepared outside the connection's cache.
struct Finalizada {
    sqlite3_stmt* st = nullptr;
    // sqlite3_finalize does nothing on null, so a holder whose prepare failed or found no
    // statement needs no check.
    ~Finalizada() { sqlite3_finalize(st); }
};

// Needs only a prepared statement, not a row, so headings are known even for an empty result.
QStringList nombres_columnas(sqlite3_stmt* st, int desde = 0) {
    QStringList r;
    for (int i = desde; i < sqlite3_column_count(st); ++i) r << texto_c(sqlite3_column_name(st, i));
    return r;
}

// Reads the current row, so the last step must have given one. `tipos` has an entry for each
// column of the statement, skipped ones included, so that i indexes both: three types with `desde`
// 1 give two values.
QVariantList fila(sqlite3_stmt* st, const std::vector<TipoColumna>& tipos, int desde = 0) {
    QVariantList r;
    r.reserve(static_cast<int>(tipos.size()) - desde);
    for (int i = desde; i < static_cast<int>(tipos.size()); ++i) r << detalle::lee_valor(st, i, tipos[i].tipo);
    return r;
}

// A query's rows: the statement is run again for every page, up to its first row.
class LectorConsulta : public LectorFilas {
public:
    LectorConsulta(std::shared_ptr<BaseDatos> bd, QString sql, QStringList columnas)
        : bd_(std::move(bd)), sql_(std::move(sql)) {
        columnas_ = std::move(columnas);
    }
    // Rows before `desde` are stepped over without being converted: lee(200, 100) steps 200 times,
    // then collects up to 100. If the rows run out while skipping, the page is empty. The size is
    // tested before stepping, so no row beyond the page is fetched.
    std::vector<QVariantList> lee(qint64 desde, int cuantas) override {
        Conexion& c = *bd_->conexion();
        Sentencia s(c, sql_, true);
        if (tipos_.empty()) tipos_ = detalle::tipos_columnas(c, s.st(), sql_);
        std::vector<QVariantList> r;
        for (qint64 i = 0; i < desde; ++i)
            if (!s.paso()) return r;
        while (static_cast<int>(r.size()) < cuantas && s.paso()) r.push_back(fila(s.st(), tipos_));
        return r;
    }

private:
    std::shared_ptr<BaseDatos> bd_;
    QString sql_;
    std::vector<TipoColumna> tipos_;
};

// A table's rows by their row id: a page known to follow another starts after that one's last
// row id, so going down a large table never reads the rows already passed.
class LectorTabla : public LectorFilas {
public:
    LectorTabla(std::shared_ptr<BaseDatos> bd, const QString& tabla)
        : bd_(std::move(bd)),
          desde_clave_(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT ?")
                           .arg(cita_identificador(tabla))),
          con_salto_(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid LIMIT ? OFFSET ?")
                         .arg(cita_identificador(tabla))) {
        // Preparing here, and not at the first page, makes a table without row ids fail in the
        // constructor, where lector_tabla can still choose another reader. Column 0 is the row id,
        // added for paging, and is left out of the headings.
        Sentencia s(*bd_->conexion(), desde_clave_, true);
        columnas_ = nombres_columnas(s.st(), 1);
        // Row 0 has no row before it, so the lowest 64-bit value stands in and the first page also
        // goes by key.
        claves_[0] = std::numeric_limits<qint64>::min();
    }
    // Pages by key when the row id before `desde` is known, otherwise by OFFSET. If lee(0, 100)
    // ends at row id 137, claves_[100] becomes 137 and lee(100, 100) asks for rowid > 137. A jump
    // to lee(500, 100) uses OFFSET, but a full page there records claves_[600] for the next one.
    std::vector<QVariantList> lee(qint64 desde, int cuantas) override {
        Conexion& c = *bd_->conexion();
        const auto clave = claves_.find(desde);
        const bool por_clave = clave != claves_.end();
        Sentencia s(c, por_clave ? desde_clave_ : con_salto_, true);
        // Both statements select the same columns, so the types worked out once serve either.
        if (tipos_.empty()) tipos_ = detalle::tipos_columnas(c, s.st(), desde_clave_);
        if (por_clave) {
            // The two statements take their parameters in different orders: key then limit here,
            // limit then offset below.
            s.enlaza(1, clave->second);
            s.enlaza(2, cuantas);
        } else {
            s.enlaza(1, cuantas);
            s.enlaza(2, desde);
        }
        std::vector<QVariantList> r;
        qint64 ultima = 0;
        while (s.paso()) {
            ultima = s.entero(0);
            r.push_back(fila(s.st(), tipos_, 1));
        }
        // An empty page records nothing, since `ultima` would still be 0 and not a row id that was
        // read.
        if (!r.empty()) claves_[desde + static_cast<qint64>(r.size())] = ultima;
        return r;
    }

private:
    std::shared_ptr<BaseDatos> bd_;
    QString desde_clave_;
    QString con_salto_;
    std::vector<TipoColumna> tipos_;
    std::map<qint64, qint64> claves_;  // first row of a page -> row id of the row before it
};

// The rows a change gave back (RETURNING), read once as it ran.
class LectorMemoria : public LectorFilas {
public:
    LectorMemoria(QStringList columnas, std::vector<QVariantList> filas) : filas_(std::move(filas)) {
        columnas_ = std::move(columnas);
    }
    std::vector<QVariantList> lee(qint64 desde, int cuantas) override {
        std::vector<QVariantList> r;
        for (qint64 i = desde; i < static_cast<qint64>(filas_.size()) && static_cast<int>(r.size()) < cuantas; ++i)
            r.push_back(filas_[static_cast<std::size_t>(i)]);
        return r;
    }

private:
    std::vector<QVariantList> filas_;
};

}  // namespace

std::unique_ptr<LectorFilas> lector_tabla(const std::shared_ptr<BaseDatos>& bd, const QString& tabla) {
    // Checked first so that a missing table gets its own error and does not fall into the catch
    // below.
    if (!bd->existe_tabla(tabla))
        throw ErrorTarnex(errores::TablaNoEncontrada,
                          QStringLiteral("No se encontró la tabla '%1'").arg(tabla));
    try {
        return std::make_unique<LectorTabla>(bd, tabla);
    } catch (const ErrorTarnex&) {
        // A table without row ids: read as a query.
        const QString sql = QStringLiteral("SELECT * FROM ") + cita_identificador(tabla);
        // Prepared only for the column names; if the first failure had another cause that
        // persists, this throws in its turn.
        Sentencia s(*bd->conexion(), sql, true);
        return std::make_unique<LectorConsulta>(bd, sql, nombres_columnas(s.st()));
    }
}

ResultadoDirecto ejecuta_sentencia_directa(const std::shared_ptr<BaseDatos>& bd, const QString& sql) {
    ResultadoDirecto r;
    Conexion& c = *bd->conexion();
    c.comprueba_transaccion();
    const QString orden = detalle::analisis_sql::palabra_inicial(sql);
    // SQLite's authorizer has no action code for VACUUM, so it is stopped by its first word.
    if (orden == QLatin1String("VACUUM")) throw no_admitida(QStringLiteral("VACUUM"));

    Comprobacion k;
    // Captures `k` by reference, so what the callback notes can be read here after the prepare.
    const Conexion::Vigilante vigilante = [&k](int a, const char* a1, const char* a2, const char* b) {
        return k(a, a1, a2, b);
    };
    // Must outlive both prepares, because `resto` points into its bytes.
    const QByteArray u = sql.toUtf8();
    Finalizada st;
    {
        Conexion::Vigilada vigilada(c, vigilante);
        const char* resto = nullptr;
        int rc = sqlite3_prepare_v2(c.h(), u.constData(), static_cast<int>(u.size()), &st.st, &resto);
        if (rc != SQLITE_OK) {
            // A refusal also shows up as a failed prepare; a non-empty `prohibido` tells it apart
            // from a syntax error or a missing table.
            if (!k.prohibido.isEmpty()) throw no_admitida(k.prohibido);
            throw detalle::error_sqlite(rc, QString::fromUtf8(sqlite3_errmsg(c.h())), c.ruta());
        }
        if (!st.st) return r;  // nothing but blanks and comments
        // Whatever follows must be nothing but blanks, comments and semicolons.
        const QString antes_prohibido = k.prohibido;
        // Prepared only to see whether a statement follows, and never stepped. "SELECT 1; -- fin"
        // leaves it null and passes; "SELECT 1; SELECT 2" does not.
        Finalizada otra;
        // For "SELECT 1; x", 11 bytes long, `resto` stands after the semicolon at 9, which leaves
        // 2.
        const int resto_bytes = static_cast<int>(u.constData() + u.size() - resto);
        rc = sqlite3_prepare_v2(c.h(), resto, resto_bytes, &otra.st, nullptr);
        if (rc != SQLITE_OK || otra.st)
            throw ErrorTarnex(errores::OperacionNoAdmitida,
                              QStringLiteral("Solo se puede ejecutar una instrucción SQL cada vez"));
        k.prohibido = antes_prohibido;
    }
    r.orden = orden;
    // SQLite keeps only the text of the statement it compiled, without what followed, so the
    // reader prepares just that.
    const QString texto = QString::fromUtf8(sqlite3_sql(st.st));
    const bool lectura = sqlite3_stmt_readonly(st.st) != 0;
    if (lectura) {
        if (sqlite3_column_count(st.st) > 0)
            r.filas = std::make_unique<LectorConsulta>(bd, texto, nombres_columnas(st.st));
        return r;
    }
    // Comes after the reading branch, so queries still work on a file opened read-only.
    if (bd->SoloLectura()) throw detalle::error_solo_lectura(c.ruta());

    // A single statement lands whole or not at all: SQLite undoes it on any failure.
    const std::vector<TipoColumna> tipos = detalle::tipos_columnas(c, st.st, texto);
    std::vector<QVariantList> devueltas;
    // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE. After an UPDATE of 5
    // rows, a CREATE TABLE would still see 5; the total has not moved, so `registros` stays 0.
    const sqlite3_int64 antes = sqlite3_total_changes64(c.h());
    int rc;
    while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) devueltas.push_back(fila(st.st, tipos));
    c.deja_turno();
    if (rc != SQLITE_DONE) {
        // The text belongs to the connection and its next error replaces it, so it is copied
        // before lanza_retencion is called.
        const QString mensaje = QString::fromUtf8(sqlite3_errmsg(c.h()));
        c.lanza_retencion(rc);
        throw detalle::error_sqlite(rc, mensaje, c.ruta());
    }
    r.cambio = true;
    r.tablas = k.tablas;
    if (sqlite3_total_changes64(c.h()) != antes) r.registros = static_cast<long>(sqlite3_changes64(c.h()));
    // A writing statement with columns gets a reader even when no row came back, so its headings
    // can still be shown.
    if (sqlite3_column_count(st.st) > 0)
        r.filas = std::make_unique<LectorMemoria>(nombres_columnas(st.st), std::move(devueltas));
    return r;
}

}  // namespace tarnex
