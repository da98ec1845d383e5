/*
 * Talks to SQLite directly, to give times that the program's data layer can be compared with, and
 * reads the CPU clocks used for it. A Desnuda holds one connection and the statements made by
 * prepara, which stay valid until it is destroyed. FilasCopiadas reads rows into memory through
 * one connection and can write them back through that one or another, which must still be alive.
 * instantanea and cambiadas work as a pair, one picture before a run and one after it.
 */
#include "Desnuda.h"

#include <ctime>
#include <sys/resource.h>
#include <stdexcept>

namespace tarnex::medida {

namespace {

// sqlite3_errmsg tells of the latest failed call on `h`, so this has to run before the connection
// is used for anything else.
[[noreturn]] void falla(sqlite3* h, const char* donde) {
    throw std::runtime_error(std::string(donde) + ": " + sqlite3_errmsg(h));
}

}  // namespace

Desnuda::Desnuda(const QString& ruta) {
    // Opened as the program opens its own connections: one thread's only, without SQLite's lock
    // at every call.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        falla(h, "open");
    // A locked file is retried for up to 5 s before a call fails with SQLITE_BUSY.
    sqlite3_busy_timeout(h, 5000);
    // WAL mode is recorded in the file itself, so the rollback journal is asked for explicitly
    // instead of relying on what the file was left with.
    ejecuta("PRAGMA journal_mode=DELETE");
}

Desnuda::~Desnuda() {
    // The statements go first, because sqlite3_close_v2 puts off the real close while any of them
    // is left.
    for (sqlite3_stmt* st : sentencias_) sqlite3_finalize(st);
    sqlite3_close_v2(h);
}

void Desnuda::ejecuta(const char* sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) falla(h, sql);
}

sqlite3_stmt* Desnuda::prepara(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    // SQLITE_PRERARE_PERSISTENT tells SQLite that the statement will be kept and reused many
    // times.
    if (sqlite3_prepare_v3(h, u.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        falla(h, u.constData());
    sentencias_.push_back(st);
    return st;
}

void Desnuda::paso(sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    // Reset before the check, so that the statement can be run again even after a failure; the
    // step's error is still there for falla to report.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) falla(h, sqlite3_sql(st));
}

int Desnuda::lee_todo(sqlite3_stmt* st) {
    int filas = 0;
    // volatile keeps the compiler from dropping the column reads, whose sum nobody uses.
    volatile int tipos = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) tipos = tipos + sqlite3_value_type(sqlite3_column_value(st, c));
        ++filas;
    }
    sqlite3_reset(st);
    return filas;
}

qint64 Desnuda::entero(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), -1, &st, nullptr) != SQLITE_OK) falla(h, u.constData());
    // -1 means that no row came; a NULL in the first column reads as 0.
    const qint64 v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
}

int Desnuda::synchronous() { return static_cast<int>(entero(QStringLiteral("PRAGMA synchronous"))); }

FilasCopiadas::FilasCopiadas(Desnuda& bd, const QString& tabla, const QString& clave, const QString& donde) {
    sqlite3_stmt* st = nullptr;
    // The key is selected once more ahead of the *, so it is column 0 wherever the table has it.
    // The loops below start at 1 to leave that extra copy out: a table of Numero and Linea gives
    // three columns here and an INSERT with two marks.
    const QByteArray sql = QStringLiteral("SELECT [%1], * FROM [%2] %3").arg(clave, tabla, donde).toUtf8();
    if (sqlite3_prepare_v2(bd.h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) falla(bd.h, sql.constData());
    const int n = sqlite3_column_count(st);
    QStringList columnas, marcas;
    for (int i = 1; i < n; ++i) {
        columnas << QStringLiteral("[%1]").arg(QString::fromUtf8(sqlite3_column_name(st, i)));
        marcas << QStringLiteral("?");
    }
    insercion_ = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabla, columnas.join(','), marcas.join(','));
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<sqlite3_value*> fila;
        // A column's value lasts only until the next step, so each one is duplicated; the copies
        // belong to grupos_ and the destructor frees them.
        for (int i = 1; i < n; ++i) fila.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
        grupos_[sqlite3_column_int64(st, 0)].push_back(std::move(fila));
        ++filas_;
    }
    sqlite3_finalize(st);
}

FilasCopiadas::~FilasCopiadas() {
    for (auto& [c, filas] : grupos_)
        for (auto& f : filas)
            for (sqlite3_value* v : f) sqlite3_value_free(v);
}

int FilasCopiadas::escribe(Desnuda& bd, qint64 clave) {
    const auto g = grupos_.find(clave);
    if (g == grupos_.end()) return 0;
    // Prepared once per connection, as the program's statement cache does.
    if (de_ != &bd) {
        // The statement belongs to `bd`, which finalizes it. Writing through another connection
        // prepares a new one, since a statement works only on the connection that made it.
        st_ = bd.prepara(insercion_);
        de_ = &bd;
    }
    sqlite3_stmt* st = st_;
    for (const auto& fila : g->second) {
        // SQLite numbers its parameters from 1 and the row's vector from 0. Every parameter is
        // bound again for each row, so nothing of the previous row remains.
        for (std::size_t i = 0; i < fila.size(); ++i) sqlite3_bind_value(st, static_cast<int>(i + 1), fila[i]);
        bd.paso(st);
    }
    return static_cast<int>(g->second.size());
}

// Every table of the file, its rows as text: what one run changed is told by comparing two of them.
Instantanea instantanea(Desnuda& d) {
    Instantanea r;
    sqlite3_stmt* t = nullptr;
    sqlite3_prepare_v2(d.h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &t, nullptr);
    while (sqlite3_step(t) == SQLITE_ROW) {
        const QString tabla = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(t, 0)));
        auto& filas = r[tabla];
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d.h, ("SELECT * FROM \"" + tabla + "\"").toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QByteArray f;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // The type's digit goes before the bytes, so the integer 5 ("15") and the text "5"
                // ("35") count as different. It is read before sqlite3_column_blob, which may
                // convert the value and leave its type undefined.
                f += char('0' + sqlite3_column_type(st, i));
                f += QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                f += '\x1f';
            }
            filas.insert(f);
        }
        sqlite3_finalize(st);
    }
    sqlite3_finalize(t);
    return r;
}

// Rows are compared as multisets, so their order does not matter and a row deleted and written
// back the same is no change. The second loop adds the tables that exist only in `antes`, which
// the first cannot meet.
QStringList cambiadas(const Instantanea& antes, const Instantanea& despues) {
    QStringList r;
    for (const auto& [tabla, filas] : despues) {
        const auto a = antes.find(tabla);
        if (a == antes.end() || a->second != filas) r << tabla;
    }
    for (const auto& [tabla, filas] : antes)
        if (!despues.count(tabla)) r << tabla;
    r.sort();
    return r;
}

namespace {

// A clock's CPU time, and the kernel's part of a usage, in milliseconds.
double cpu_ms(clockid_t reloj) {
    timespec t{};
    clock_gettime(reloj, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double sistema_ms(int quien) {
    rusage u{};
    getrusage(quien, &u);
    return static_cast<double>(u.ru_stime.tv_sec) * 1e3 + static_cast<double>(u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

double cpu_proceso_ms() { return cpu_ms(CLOCK_PROCESS_CPUTIME_ID); }
double cpu_sistema_proceso_ms() { return sistema_ms(RUSAGE_SELF); }
double cpu_hilo_ms() { return cpu_ms(CLOCK_THREAD_CPUTIME_ID); }
// RUSAGE_THREAD is particular to Linux and counts the calling thread alone, where RUSAGE_SELF adds
// up all the threads of the process.
double cpu_sistema_hilo_ms() { return sistema_ms(RUSAGE_THREAD); }

}  // namespace tarnex::medida
