#include "core/data/ConexionSqlite.h"

#include "core/data/ErroresDatos.h"
#include "core/data/TextoSinMayusculas.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// Opening a file: one shared connection per file per thread, and what every connection of the
// program installs (lock wait, strict quoting, letter-case rules for text, the conversion function
// of rebuilds).

namespace tarnex {


namespace {
// SQLite's count of the memory it holds takes a lock shared by every thread at each of its
// allocations; the program never reads it. Set before SQLite starts (at load, on one thread);
// once started it is left as it is.
const bool g_sin_cuenta_memoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

std::atomic<int> g_espera_bloqueo{5000};
std::atomic<int> g_escritores_fondo{0};

// A busy file is waited for in growing naps up to the lock wait. While a long run of this program
// writes from its worker, the interface's reads wait for its commit however long it takes: the
// run holds the file only while it commits, and its lock is no error of the user's.
std::function<void()>& aviso_espera() {
    static auto* f = new std::function<void()>;
    return *f;
}

int espera_ocupada(void* conexion, int intentos) {
    // Its turn held while it waits, so that a writer about to take the file again lets it go
    // first; told once it is held.
    if (intentos == 0) static_cast<detalle::Conexion*>(conexion)->pide_turno();
    if (intentos == 0 && aviso_espera()) aviso_espera()();
    static constexpr int naps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int n = int(sizeof(naps) / sizeof(naps[0]));
    int esperado = 0;
    for (int i = 0; i < intentos && i < n; ++i) esperado += naps[i];
    if (intentos >= n) esperado += (intentos - n + 1) * naps[n - 1];
    const auto* c = static_cast<const detalle::Conexion*>(conexion);
    const bool sin_limite = g_escritores_fondo.load() > 0 && !c->de_fondo();
    if (!sin_limite && esperado >= g_espera_bloqueo.load()) return 0;
    sqlite3_sleep(naps[std::min(intentos, n - 1)]);
    return 1;
}
}  // namespace

void marca_escritura_fondo(bool empieza) {
    g_escritores_fondo += empieza ? 1 : -1;
}

void fija_espera_bloqueo(int milisegundos) {
    g_espera_bloqueo = milisegundos;
}

void fija_aviso_espera_bloqueo(std::function<void()> aviso) { aviso_espera() = std::move(aviso); }

namespace detalle {

// ---------------------------------------------------------------------------------------------
// Connection

namespace {

// Left alive to the very end (never destroyed), so that a connection still held by a static at
// exit finds them. `vivas` holds the connections not yet closed.
// Each thread has its own connections: a long run's worker never shares a handle, a statement
// cache or a transaction with the interface.
using ClaveConexion = std::pair<std::thread::id, QString>;
std::map<ClaveConexion, std::weak_ptr<Conexion>>& registro() {
    static auto* r = new std::map<ClaveConexion, std::weak_ptr<Conexion>>;
    return *r;
}

std::mutex& cerrojo_registro() {
    static auto* m = new std::mutex;
    return *m;
}

std::set<Conexion*>& vivas() {
    static auto* v = new std::set<Conexion*>;
    return *v;
}

// Whether the bytes are well-formed UTF-8 (RFC 3629: no overlong form, no surrogate, nothing
// past U+10FFFF), with no NUL byte and no leading byte-order mark.
bool utf8_llano(const unsigned char* p, int n) {
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return false;
    for (int i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b >= 0x01 && b < 0x80) {
            ++i;
            continue;
        }
        int largo = 0;
        unsigned char min = 0x80, max = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            largo = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            largo = 3;
            if (b == 0xE0) min = 0xA0;
            if (b == 0xED) max = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            largo = 4;
            if (b == 0xF0) min = 0x90;
            if (b == 0xF4) max = 0x8F;
        } else {
            return false;  // NUL, a continuation byte alone, or no UTF-8 lead byte
        }
        if (i + largo > n || p[i + 1] < min || p[i + 1] > max) return false;
        for (int k = 2; k < largo; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += largo;
    }
    return true;
}

// tarnex_textos_singulares(value, ...): 1 when a value is a BLOB, or a text with a NUL byte or
// bytes that reading it as UTF-8 would replace; 0 otherwise (numbers and Nulls pass).
void funcion_textos_singulares(sqlite3_context* ctx, int n, sqlite3_value** args) {
    for (int i = 0; i < n; ++i) {
        const int clase = sqlite3_value_type(args[i]);
        if (clase == SQLITE_BLOB) {
            sqlite3_result_int(ctx, 1);
            return;
        }
        if (clase != SQLITE_TEXT) continue;
        const auto* p = sqlite3_value_text(args[i]);
        if (!utf8_llano(p, sqlite3_value_bytes(args[i]))) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

// tarnex_convierte(value, type code, size, field name): the value in the stored form of a field
// type, or an error that aborts the statement (a rebuild that would change a value).
void funcion_convierte(sqlite3_context* ctx, int, sqlite3_value** args) {
    QVariant v;
    switch (sqlite3_value_type(args[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
            v = static_cast<qlonglong>(sqlite3_value_int64(args[0]));
            break;
        case SQLITE_FLOAT:
            v = sqlite3_value_double(args[0]);
            break;
        case SQLITE_BLOB:
            v = QByteArray(static_cast<const char*>(sqlite3_value_blob(args[0])),
                           sqlite3_value_bytes(args[0]));
            break;
        default:
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[0])),
                                  sqlite3_value_bytes(args[0]));
    }
    const auto tipo = static_cast<TipoCampo>(sqlite3_value_int(args[1]));
    const int tamano = sqlite3_value_int(args[2]);
    const QString campo =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[3])));
    // A stored date kept as text converts from its ISO form.
    if (tipo == TipoCampo::FechaHora && v.typeId() == QMetaType::QString) {
        QVariant f = fecha_de_texto(v.toString());
        if (f.isValid()) v = f;
    }
    try {
        const QVariant r = a_almacen(v, tipo, tamano, campo);
        if (r.isNull()) {
            sqlite3_result_null(ctx);
            return;
        }
        switch (r.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
                sqlite3_result_int64(ctx, r.toLongLong());
                return;
            case QMetaType::Double:
                sqlite3_result_double(ctx, r.toDouble());
                return;
            case QMetaType::QByteArray: {
                const QByteArray b = r.toByteArray();
                sqlite3_result_blob64(ctx, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                      SQLITE_TRANSIENT);
                return;
            }
            default: {
                const QByteArray u = r.toString().toUtf8();
                sqlite3_result_text64(ctx, u.constData(), static_cast<sqlite3_uint64>(u.size()),
                                      SQLITE_TRANSIENT, SQLITE_UTF8);
                return;
            }
        }
    } catch (const ErrorTarnex& e) {
        const QByteArray m =
            (QStringLiteral("tarnex#%1#").arg(e.numero()) + e.descripcion()).toUtf8();
        sqlite3_result_error(ctx, m.constData(), static_cast<int>(m.size()));
    }
}

}  // namespace

QByteArray cabecera_base_datos(const QString& ruta, int bytes) {
    // Read through SQLite's own handle: POSIX locks belong to the process, so closing a
    // descriptor of our own on the file would drop every lock any connection of this program
    // holds on it (a repair's write reservation among them), and let another program write.
    // SQLite keeps its descriptors open while a lock is held.
    sqlite3* h = nullptr;
    QByteArray r;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_file* f = nullptr;
        if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) == SQLITE_OK && f && f->pMethods) {
            sqlite3_int64 tamano = 0;
            if (f->pMethods->xFileSize(f, &tamano) == SQLITE_OK) {
                r.resize(static_cast<qsizetype>(std::min<sqlite3_int64>(tamano, bytes)));
                if (!r.isEmpty() && f->pMethods->xRead(f, r.data(), static_cast<int>(r.size()), 0) != SQLITE_OK)
                    r.clear();
            }
        }
    }
    sqlite3_close_v2(h);
    return r;
}

namespace {

// A writer that died in the middle of a transaction (killed, power cut) leaves a hot rollback
// journal, which must be played back before anyone reads the file. A read-only handle cannot do
// it and fails with SQLITE_READONLY_ROLLBACK, so a short read-write handle does it first. A live
// writer's journal is not hot: SQLite sees its lock and leaves the journal alone. When the
// playback fails (a folder that cannot be written), the read-only open reports it.
void recupera_diario_pendiente(const QString& ruta) {
    const QFileInfo diario(ruta + QStringLiteral("-journal"));
    if (!diario.exists() || diario.size() == 0) return;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h, SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(h, g_espera_bloqueo.load());
        sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(h);
}

// A file left in WAL mode by another tool (its header's version bytes say 2).
bool en_modo_wal(const QString& ruta) {
    const QByteArray cabecera = cabecera_base_datos(ruta, 20);
    return cabecera.size() == 20 && cabecera.startsWith("SQLite format 3") &&
           (cabecera[18] == 2 || cabecera[19] == 2);
}

// The program keeps a rollback journal. A read-only handle on a WAL file would read it, but leave
// the "-wal" and "-shm" files beside it, so a short read-write handle turns the file back first,
// folding what its log holds into it. When it cannot (another program has it open), the
// read-only open reads the file as it is.
void devuelve_a_diario(const QString& ruta) {
    if (!en_modo_wal(ruta)) return;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h, SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(h, g_espera_bloqueo.load());
        sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(h);
}

}  // namespace

std::shared_ptr<Conexion> Conexion::obtiene(const QString& ruta, bool crear, bool solo_lectura) {
    auto& r = registro();
    const ClaveConexion clave{std::this_thread::get_id(), ruta};
    std::unique_lock<std::mutex> bloqueo(cerrojo_registro());
    if (auto it = r.find(clave); it != r.end()) {
        if (auto c = it->second.lock()) {
            // A file renamed or deleted under the connection (a restored copy put in its place)
            // gets a connection of its own; the old one stays with whoever still holds it. A
            // read-only connection serves only read-only users.
            int movido = 0;
            sqlite3_file_control(c->h_, "main", SQLITE_FCNTL_HAS_MOVED, &movido);
            if (!movido && (solo_lectura || !c->solo_lectura_)) return c;
        }
    }
    const QFileInfo fi(ruta);
    if (!fi.exists()) {
        if (!fi.dir().exists())
            throw ErrorTarnex(errores::RutaNoValida,
                              QStringLiteral("'%1' no es una ruta válida").arg(ruta));
        if (!crear)
            throw ErrorTarnex(errores::FicheroNoEncontrado,
                              QStringLiteral("No se encuentra el archivo '%1'").arg(ruta));
    } else if (!fi.isFile()) {
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("'%1' no es una ruta válida").arg(ruta));
    }
    bloqueo.unlock();
    std::shared_ptr<Conexion> c(new Conexion);
    c->ruta_ = ruta;
    c->hilo_ = std::this_thread::get_id();
    c->de_fondo_ = QCoreApplication::instance() &&
                   QThread::currentThread() != QCoreApplication::instance()->thread();
    c->solo_lectura_ = fi.exists() && (solo_lectura || !fi.isWritable());
    if (c->solo_lectura_ && fi.isWritable()) {
        recupera_diario_pendiente(ruta);
        devuelve_a_diario(ruta);
    }
    // The handle is used by the thread that opened it only (each thread has its own
    // connections, and the statement cache beside it is no more shared than the handle), so
    // SQLite need not lock it at every call into it.
    const int modo = SQLITE_OPEN_NOMUTEX |
                     (c->solo_lectura_ ? SQLITE_OPEN_READONLY
                                       : SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0));
    // A plain path (no URI), and a handle of this connection's own that no other code shares.
    const int rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &c->h_,
                                   modo, nullptr);
    if (rc != SQLITE_OK) {
        const QString mensaje =
            c->h_ ? QString::fromUtf8(sqlite3_errmsg(c->h_)) : QStringLiteral("sin memoria");
        sqlite3_close_v2(c->h_);
        c->h_ = nullptr;
        throw error_sqlite(rc, mensaje, ruta);
    }
    {
        std::lock_guard<std::mutex> b(cerrojo_registro());
        vivas().insert(c.get());
    }
    sqlite3_extended_result_codes(c->h_, 1);
    sqlite3_busy_handler(c->h_, &espera_ocupada, c.get());
    // A double-quoted name is always a name: a missing column is an error, never read as text.
    sqlite3_db_config(c->h_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->h_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    if (c->solo_lectura_) {
        // A file that is only read (another company's, a format file) runs no code from its
        // schema and cannot be written through it.
        sqlite3_db_config(c->h_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(c->h_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    }
    sqlite3_create_function_v2(c->h_, "tarnex_convierte", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, funcion_convierte, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(c->h_, "tarnex_textos_singulares", -1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               funcion_textos_singulares, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(c->h_, "NOCASE", SQLITE_UTF8, nullptr, compara_sin_mayusculas,
                                nullptr);
    for (int argumentos : {2, 3})
        sqlite3_create_function_v2(c->h_, "like", argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, funcion_like, nullptr, nullptr, nullptr);
    sqlite3_set_authorizer(c->h_, &Conexion::autorizador, c.get());
    if (!c->solo_lectura_) sqlite3_commit_hook(c->h_, &Conexion::al_confirmar, c.get());
    try {
        // Reading the schema tells a database from any other file, and a locked one.
        Sentencia(*c, QStringLiteral("SELECT count(*) FROM sqlite_master")).ejecuta();
        QString actual;
        {
            // Reset before the mode changes: SQLite leaves WAL mode only with no statement live.
            Sentencia modo_diario(*c, QStringLiteral("PRAGMA journal_mode"));
            if (modo_diario.paso()) actual = modo_diario.texto(0).toLower();
        }
        if (!actual.isEmpty() && actual != QLatin1String("delete") && !c->solo_lectura_)
            Sentencia(*c, QStringLiteral("PRAGMA journal_mode=DELETE")).ejecuta();
        // A worker's run keeps its changes in memory until it commits, so that it holds the file
        // exclusively only for the commit and the interface goes on reading meanwhile.
        if (c->de_fondo_ && !c->solo_lectura_)
            Sentencia(*c, QStringLiteral("PRAGMA cache_spill=OFF")).ejecuta();
    } catch (const ErrorTarnex& e) {
        if (e.numero() == errores::FicheroBloqueado)
            throw ErrorTarnex(errores::BaseDatosBloqueada,
                              QStringLiteral("No se puede usar '%1': el archivo ya está en uso")
                                  .arg(fi.fileName()));
        throw;
    }
    std::lock_guard<std::mutex> b(cerrojo_registro());
    r[clave] = c;
    return c;
}

void Conexion::cierra() {
    {
        std::lock_guard<std::mutex> b(cerrojo_registro());
        if (!vivas().count(this)) return;
        vivas().erase(this);
    }
    for (auto& [sql, e] : cache_) sqlite3_finalize(e.st);
    cache_.clear();
    olvida_recientes();
    vaciados_.clear();
    antes_de_confirmar_.clear();
    diferidas_.clear();
    pila_diferidas_.clear();
    generacion_al_comenzar_.clear();
    if (h_ && nivel_ > 0 && !sqlite3_get_autocommit(h_))
        sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Statements prepared outside the cache and still held close the handle when they go.
    sqlite3_close_v2(h_);
    h_ = nullptr;
    nivel_ = 0;
}

Conexion::~Conexion() {
    cierra();
    std::lock_guard<std::mutex> b(cerrojo_registro());
    auto& r = registro();
    if (auto it = r.find({hilo_, ruta_}); it != r.end() && it->second.expired()) r.erase(it);
}


}  // namespace detalle
}  // namespace tarnex
