#include "core/data/ReemplazoBase.h"

#include "core/base/ErrorTarnex.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/CopiaInstantanea.h"
#include "core/data/EnviosEnCurso.h"
#include "core/data/ErroresDatos.h"
#include "core/data/LecturaAcotada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <optional>

#include <sqlite3.h>

namespace tarnex {

namespace {

constexpr long ArchivoBloqueado = 3050;

// An owned handle, closed on every path.
struct Handle {
    sqlite3* h = nullptr;
    ~Handle() { cierra(); }
    void cierra() {
        sqlite3_close_v2(h);
        h = nullptr;
    }
};

bool es_entrada_salida(int r) {
    return (r & 0xff) == SQLITE_IOERR;
}

// A file the disk fails to read (or write) is told as that, never as a damaged file: the user
// knows then to look at the disk, and that the file itself may be sound.
ErrorTarnex error_entrada_salida(const QString& fichero) {
    return ErrorTarnex(errores::ErrorEntradaSalida,
                       QStringLiteral("Error de entrada/salida en el archivo %1").arg(QDir::toNativeSeparators(fichero)));
}

[[noreturn]] void no_valida(const QString& fichero) {
    throw ErrorTarnex(errores::BaseDatosNoValida,
                      QStringLiteral("No se reconoce el formato de base de datos '%1'.").arg(fichero));
}

// `nombre`: the file as the user knows it, for the messages.
void abre(Handle& c, const QString& fichero, int modo, const QString& nombre = {}) {
    if (sqlite3_open_v2(QFile::encodeName(fichero).constData(), &c.h, modo, nullptr) != SQLITE_OK) {
        const int r = c.h ? sqlite3_extended_errcode(c.h) : SQLITE_NOMEM;
        if (es_entrada_salida(r)) throw error_entrada_salida(nombre.isEmpty() ? fichero : nombre);
        no_valida(nombre.isEmpty() ? fichero : nombre);
    }
    sqlite3_busy_timeout(c.h, 5000);
}

// A file only checked and copied runs no code from its schema and cannot be written
// through it, as the layer's read-only connections.
void sin_codigo_del_fichero(sqlite3* h) {
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// The open database's file as SQLite reads it, and its size; null when it cannot be had.
sqlite3_file* fichero_de(sqlite3* h, sqlite3_int64& total) {
    sqlite3_file* f = nullptr;
    total = 0;
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
        f->pMethods->xFileSize(f, &total) != SQLITE_OK)
        return nullptr;
    return f;
}

// Whether every byte of the open database's file reads from its disk.
bool se_lee_entero(sqlite3* h) {
    sqlite3_int64 total = 0;
    sqlite3_file* f = fichero_de(h, total);
    if (!f) return false;
    QByteArray bloque(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 hecho = 0; hecho < total;) {
        const int n = static_cast<int>(std::min<sqlite3_int64>(total - hecho, bloque.size()));
        if (f->pMethods->xRead(f, bloque.data(), n, hecho) != SQLITE_OK) return false;
        hecho += n;
    }
    return true;
}

// The whole file is sound and holds the company's own data. Without `entera`, the company's data
// alone: for a file checked whole before and written since only by the caller's own transactions.
void comprueba(sqlite3* h, const QString& fichero, bool entera = true) {
    sqlite3_stmt* s = nullptr;
    bool bien = !entera || (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
                            sqlite3_step(s) == SQLITE_ROW &&
                            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == QLatin1String("ok") &&
                            sqlite3_step(s) == SQLITE_DONE);
    sqlite3_finalize(s);
    s = nullptr;
    // A company record that is a view or carries a trigger would hang this read, or leave a
    // company that fails everywhere once restored; so would any table that opening it reads.
    bien = bien && detalle::tablas_llanas(h, tablas_apertura_empresa());
    if (bien) {
        detalle::PlazoSqlite plazo(h, 2000, 16 << 20);
        bien = sqlite3_prepare_v2(h, "SELECT * FROM [Datos Empresa] LIMIT 1", -1, &s, nullptr) == SQLITE_OK;
        const int r = bien ? sqlite3_step(s) : SQLITE_ERROR;
        bien = bien && (r == SQLITE_ROW || r == SQLITE_DONE);
        sqlite3_finalize(s);
    }
    if (bien) return;
    // The check reads a page the disk cannot give as a damaged one: the file is read first.
    if (!se_lee_entero(h)) throw error_entrada_salida(fichero);
    no_valida(fichero);
}

// Pages a slice of a copy takes (1 MB at the default page size): short enough for a stop to be
// felt at once and for the progress to move, long enough to cost nothing against one step.
constexpr int PaginasPorTramo = 256;

qint64 paginas(sqlite3* h) {
    sqlite3_stmt* s = nullptr;
    qint64 n = 0;
    if (sqlite3_prepare_v2(h, "PRAGMA page_count", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return n;
}

// Where a copy stands among the copies of one run: the pages of the copies before it and of all.
struct Tramos {
    const SeguimientoCopia* seguimiento = nullptr;
    qint64 antes = 0;
    qint64 total = 0;
    bool sigue(qint64 copiadas) const {
        return !seguimiento || !*seguimiento || (*seguimiento)(antes + copiadas, total);
    }
};

// Copies one open database into another through the backup API, a slice of pages at a time; the
// SQLite result. A stop between slices ends the copy with `detenida` set; the destination's
// writing is then rolled back.
int copia(sqlite3* de, sqlite3* a, const Tramos& tramos, bool& detenida) {
    detenida = false;
    if (!tramos.sigue(0)) {
        detenida = true;
        return SQLITE_OK;
    }
    sqlite3_backup* b = sqlite3_backup_init(a, "main", de, "main");
    if (!b) return sqlite3_errcode(a);
    int r = SQLITE_OK;
    while ((r = sqlite3_backup_step(b, PaginasPorTramo)) == SQLITE_OK) {
        const qint64 hechas = sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b);
        if (!tramos.sigue(hechas)) {
            detenida = true;
            break;
        }
    }
    if (r == SQLITE_DONE) tramos.sigue(sqlite3_backup_pagecount(b));
    const int fin = sqlite3_backup_finish(b);
    if (detenida) return SQLITE_OK;
    return r == SQLITE_DONE ? fin : r;
}

// A read transaction on the source for the whole copy, so that its slices make one snapshot (no
// other connection commits meanwhile; one that tries waits, and the copy is never restarted).
struct Lectura {
    sqlite3* h;
    int r = SQLITE_OK;
    explicit Lectura(sqlite3* c) : h(c) {
        r = sqlite3_exec(h, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    ~Lectura() { sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr); }
};

// A new file that is only written here and takes its name when whole needs no journal.
void sin_diario(sqlite3* h) {
    sqlite3_exec(h, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
}

void borra_temporal(const QString& f) {
    QFile::remove(f);
    QFile::remove(f + QStringLiteral("-journal"));
}

// A failure of SQLite, told by the connection it happened on: a copy's writing fails on its
// destination, its reading on its source. In the program's words, never SQLite's own.
ErrorTarnex error_de(int r, sqlite3* h, const QString& fichero) {
    const int primario = r & 0xff;
    if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED)
        return ErrorTarnex(ArchivoBloqueado, QStringLiteral("El archivo está bloqueado por otro usuario."));
    // As the restore tells a full disk.
    if (primario == SQLITE_FULL) return ErrorTarnex(errores::DiscoLleno, QStringLiteral("Disco lleno."));
    if (primario == SQLITE_IOERR) return error_entrada_salida(fichero);
    ErrorTarnex e = detalle::error_sqlite(r, QString::fromUtf8(sqlite3_errmsg(h)), fichero);
    if (e.numero() != errores::ErrorBaseDatos) return e;
    return ErrorTarnex(errores::ErrorBaseDatos, QStringLiteral("No se ha podido copiar el archivo %1 (error %2 de la base de datos)")
                                                    .arg(QDir::toNativeSeparators(fichero))
                                                    .arg(r));
}

[[noreturn]] void falla(int r, sqlite3* h, const QString& fichero) {
    throw error_de(r, h, fichero);
}

// A copy's failure. The backup API leaves no message of its own on either connection for a disk
// that fails, so an I/O error is told as one, of the file it happened on: a read is of the file
// copied, anything else of the copy being written.
ErrorTarnex error_copia(int r, const QString& origen, const QString& destino, sqlite3* escrita) {
    if (!es_entrada_salida(r)) return error_de(r, escrita, destino);
    const bool lectura = r == SQLITE_IOERR_READ || r == SQLITE_IOERR_SHORT_READ;
    return error_entrada_salida(lectura ? origen : destino);
}

}  // namespace

void comprueba_base_empresa(const QString& fichero, const QString& nombre) {
    const QString visto = nombre.isEmpty() ? fichero : nombre;
    Handle h;
    abre(h, fichero, SQLITE_OPEN_READONLY, visto);
    sin_codigo_del_fichero(h.h);
    comprueba(h.h, visto);
}

struct ReservaEscritura::Estado {
    // The agencies' passes of this program leave the file first, and start no other while it is held.
    std::shared_ptr<void> envios;
    Handle h;
};

ReservaEscritura::ReservaEscritura(const QString& fichero) : e_(new Estado) {
    try {
        e_->envios = detiene_envios(QFileInfo(fichero).absoluteFilePath());
        abre(e_->h, QFileInfo(fichero).absoluteFilePath(), SQLITE_OPEN_READWRITE);
        const int r = sqlite3_exec(e_->h.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (r != SQLITE_OK) falla(r, e_->h.h, fichero);
        // Once the lock is held, the connection keeps its locks when its transaction ends, so that
        // the writing it is handed to (`pasa_escritura`) starts under that lock: no writer gets in
        // between. (Set before, it would keep the read lock while waiting for the write lock, and
        // a writer finishing its commit would wait for it in turn.)
        sqlite3_exec(e_->h.h, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    } catch (...) {
        delete e_;
        throw;
    }
}

ReservaEscritura::~ReservaEscritura() {
    libera();
    delete e_;
}

sqlite3* ReservaEscritura::pasa_escritura() {
    if (!e_->h.h) return nullptr;
    // Ending the transaction keeps the write lock (the connection's locking mode): the backup
    // that writes through this connection takes its transaction under that same lock.
    sqlite3_exec(e_->h.h, "ROLLBACK", nullptr, nullptr, nullptr);
    return e_->h.h;
}

void ReservaEscritura::libera() {
    if (!e_->h.h) return;
    // Nothing was written under it: ending it only lets the lock go.
    sqlite3_exec(e_->h.h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(e_->h.h);
    e_->h.h = nullptr;
    e_->envios.reset();
}

CopiaPrevia::CopiaPrevia(const QString& destino) {
    const QFileInfo info(destino);
    if (!info.isFile()) throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo."));
    nombre_ = info.absoluteDir().filePath(QStringLiteral("COPIA_") + info.fileName());
    temporal_ = nombre_ + QStringLiteral(".tmp");
    borra_temporal(temporal_);
    copia_ = std::make_unique<CopiaInstantanea>(info.absoluteFilePath(), temporal_);
}

CopiaPrevia::~CopiaPrevia() = default;

bool CopiaPrevia::toma(const SeguimientoCopia& seguimiento) {
    // Two passes at most: a file a colleague keeps writing is never quiet for a whole pass, and
    // the hold's pass costs the same however far behind the copy is.
    const CopiaInstantanea::Estado e = copia_->copia(seguimiento, 2);
    if (e == CopiaInstantanea::Estado::Detenida) {
        copia_.reset();
        return false;
    }
    // Flushed now, so that the hold has only what it writes again to put on the disk.
    copia_->asienta();
    tomada_ = true;
    return true;
}

void CopiaPrevia::pon_en_su_sitio() {
    if (!copia_ || !tomada_)
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir la copia ") + nombre_);
    const qint64 antes = copia_->trozos_rehechos();
    copia_->al_dia({});
    en_retencion_ = copia_->trozos_rehechos() - antes;
    copia_->conserva();
    copia_.reset();
    QFile::remove(nombre_);
    if (!QFile::rename(temporal_, nombre_)) {
        QFile::remove(temporal_);
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir la copia ") + nombre_);
    }
}

bool reemplaza_contenido_base(const QString& destino, const QString& nuevo, ReservaEscritura* reserva,
                              const SeguimientoCopia& seguimiento, const QString& nombre_nuevo, CopiaPrevia* previa,
                              bool nuevo_comprobado) {
    const QString visto = nombre_nuevo.isEmpty() ? QFileInfo(nuevo).absoluteFilePath() : nombre_nuevo;
    Handle origen;
    abre(origen, nuevo, SQLITE_OPEN_READONLY, visto);
    sin_codigo_del_fichero(origen.h);
    comprueba(origen.h, visto, !nuevo_comprobado);

    const QFileInfo info(destino);
    if (!info.isFile()) throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo."));
    // No answer of an agency lands in the new content by what the old one was.
    const std::shared_ptr<void> envios = detiene_envios(info.absoluteFilePath());
    Handle vivo;
    abre(vivo, info.absoluteFilePath(), SQLITE_OPEN_READWRITE);
    bool detenida = false;
    std::unique_ptr<ReservaEscritura> propia;
    if (previa) {
        // The hold starts before the copy is brought up to date: nobody commits between that and
        // the writing, so the copy is what the writing replaces.
        if (!reserva) reserva = (propia = std::make_unique<ReservaEscritura>(info.absoluteFilePath())).get();
        previa->pon_en_su_sitio();
    }
    Tramos tramos{&seguimiento, 0, (previa ? 0 : paginas(vivo.h)) + paginas(origen.h)};

    // The safety copy is a consistent snapshot, taken under a temporary name and put in place whole.
    const QDir dir = info.absoluteDir();
    const QString nombre_copia = dir.filePath(QStringLiteral("COPIA_") + info.fileName());
    const QString temporal = nombre_copia + QStringLiteral(".tmp");
    if (!previa) borra_temporal(temporal);
    if (!previa) {
        Handle c;
        abre(c, temporal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nombre_copia);
        sin_diario(c.h);
        int r = SQLITE_OK;
        std::optional<ErrorTarnex> error;
        {
            Lectura lectura(vivo.h);
            if (lectura.r == SQLITE_OK) {
                r = copia(vivo.h, c.h, tramos, detenida);
                if (r != SQLITE_OK) error = error_copia(r, info.absoluteFilePath(), nombre_copia, c.h);
            } else {
                r = lectura.r;
                error = error_copia(r, info.absoluteFilePath(), info.absoluteFilePath(), vivo.h);
            }
        }
        if (r != SQLITE_OK || detenida) {
            c.cierra();
            borra_temporal(temporal);
            if (detenida) return false;
            throw *error;
        }
        tramos.antes = paginas(c.h);
        c.cierra();
        QFile::remove(nombre_copia);
        if (!QFile::rename(temporal, nombre_copia)) {
            QFile::remove(temporal);
            throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir la copia ") + nombre_copia);
        }
    }

    // The backup writes the pages inside one write transaction of the live file, rolled back
    // whole by a stop. Under a reservation it writes through the reservation's own connection,
    // which never lets the lock go: a row another program saved between the reading and the
    // writing would be lost. The lock goes when the reservation closes, at the end.
    sqlite3* escritor = reserva ? reserva->pasa_escritura() : nullptr;
    if (!escritor) escritor = vivo.h;
    const int r = copia(origen.h, escritor, tramos, detenida);
    // Read before the reservation's connection, which may hold the message, is closed.
    const std::optional<ErrorTarnex> error =
        r != SQLITE_OK ? std::optional(error_copia(r, visto, info.absoluteFilePath(), escritor))
                       : std::nullopt;
    if (reserva) reserva->libera();
    if (error) throw *error;
    return !detenida;
}

bool copia_exacta_fichero(const QString& origen, const QString& destino, const SeguimientoCopia& seguimiento) {
    const QFileInfo info(origen);
    if (!info.isFile()) throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo."));
    const auto e_s = [] {
        return ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("Error de entrada/salida de archivo"));
    };
    // Writable, so that a journal a crash left is rolled back before the bytes are read.
    Handle de;
    abre(de, info.absoluteFilePath(), info.isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    sin_codigo_del_fichero(de.h);
    Lectura lectura(de.h);
    // Any other failure is a file that is no sound database: nobody writes it through SQLite.
    if ((lectura.r & 0xff) == SQLITE_BUSY || (lectura.r & 0xff) == SQLITE_LOCKED) falla(lectura.r, de.h, origen);
    sqlite3_int64 total = 0;
    sqlite3_file* f = fichero_de(de.h, total);
    if (!f) throw e_s();

    const QString temporal = destino + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + QStringLiteral(".tmp");
    QFile a(temporal);
    if (!a.open(QIODevice::WriteOnly)) throw e_s();
    const auto deja = [&] {
        a.close();
        QFile::remove(temporal);
    };
    QByteArray bloque;
    for (sqlite3_int64 hecho = 0;;) {
        if (seguimiento && !seguimiento(hecho, total)) {
            deja();
            return false;
        }
        if (hecho >= total) break;
        bloque.resize(static_cast<qsizetype>(std::min<sqlite3_int64>(total - hecho, 1 << 20)));
        if (f->pMethods->xRead(f, bloque.data(), static_cast<int>(bloque.size()), hecho) != SQLITE_OK ||
            a.write(bloque) != bloque.size()) {
            deja();
            throw e_s();
        }
        hecho += bloque.size();
    }
    if (!a.flush()) {
        deja();
        throw e_s();
    }
    a.close();
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino)) {
        QFile::remove(temporal);
        throw e_s();
    }
    return true;
}

bool copia_base_datos(const QString& origen, const QString& destino, const SeguimientoCopia& seguimiento,
                      const QString& nombre_destino) {
    const QString visto = nombre_destino.isEmpty() ? destino : nombre_destino;
    const QFileInfo info(origen);
    if (!info.isFile()) throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo."));
    if (QFileInfo::exists(destino))
        throw ErrorTarnex(errores::BaseDatosYaExiste, QStringLiteral("La base de datos '%1' ya existe").arg(destino));
    if (!QFileInfo(destino).absoluteDir().exists())
        throw ErrorTarnex(errores::RutaNoValida, QStringLiteral("'%1' no es una ruta válida").arg(destino));
    // A writable source is opened for writing, so that a journal a crash left is rolled back
    // before anything is read.
    Handle de;
    abre(de, info.absoluteFilePath(), info.isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    const QString temporal = destino + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + QStringLiteral(".tmp");
    bool detenida = false;
    {
        Handle a;
        abre(a, temporal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, visto);
        sin_diario(a.h);
        int r = SQLITE_OK;
        std::optional<ErrorTarnex> error;
        {
            Lectura lectura(de.h);
            if (lectura.r == SQLITE_OK) {
                r = copia(de.h, a.h, Tramos{&seguimiento, 0, paginas(de.h)}, detenida);
                if (r != SQLITE_OK) error = error_copia(r, info.absoluteFilePath(), visto, a.h);
            } else {
                r = lectura.r;
                error = error_copia(r, info.absoluteFilePath(), info.absoluteFilePath(), de.h);
            }
        }
        if (r != SQLITE_OK || detenida) {
            a.cierra();
            borra_temporal(temporal);
            if (detenida) return false;
            throw *error;
        }
    }
    if (!QFile::rename(temporal, destino)) {
        borra_temporal(temporal);
        throw ErrorTarnex(errores::ErrorDisco, QStringLiteral("No se puede crear el archivo '%1'").arg(visto));
    }
    return true;
}

}  // namespace tarnex
