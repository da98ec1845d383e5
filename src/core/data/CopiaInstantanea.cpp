#include "core/data/CopiaInstantanea.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>

namespace tarnex {

namespace {

// A chunk is a whole number of pages of any page size SQLite allows (at most 64 KiB), small
// enough that the shared lock it is read under lets a colleague's commit by within moments.
constexpr qint64 Trozo = 1 << 20;
constexpr qint64 TrozoEscritura = 1 << 16;

}  // namespace

// The file copied and the connection it is read through: the data layer's, or one of the copy's own.
struct CopiaInstantanea::Origen {
    BaseDatos* bd = nullptr;
    sqlite3* propio = nullptr;
    QString nombre;

    ~Origen() { sqlite3_close_v2(propio); }
    sqlite3* h() const { return bd ? bd->conexion()->h() : propio; }
    // Whether nobody else can commit into the file now: a write transaction of the data layer's
    // connection; for a connection of the copy's own, a write lock that this process holds
    // elsewhere (its own attempt at one is refused at once).
    bool retenido() const {
        if (bd) return bd->nivel_transaccion() > 0;
        sqlite3_busy_timeout(propio, 0);
        const int rc = sqlite3_exec(propio, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) sqlite3_exec(propio, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(propio, 5000);
        return (rc & 0xff) == SQLITE_BUSY;
    }
};

namespace {

using Origen = CopiaInstantanea::Origen;

// The file as SQLite itself has it open: read through its own handle, so that no second
// descriptor of this process opens and closes the file (closing one would let go of the locks
// SQLite holds on it).
sqlite3_file* fichero_de(const Origen& o) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(o.h(), "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods)
        throw ErrorTarnex(errores::ErrorDisco, QStringLiteral("No se puede leer el archivo '%1'").arg(o.nombre));
    return f;
}

void lee(sqlite3_file* f, const Origen& o, char* destino, qint64 bytes, qint64 desde) {
    const int rc = f->pMethods->xRead(f, destino, static_cast<int>(bytes), desde);
    if (rc != SQLITE_OK)
        throw ErrorTarnex(errores::ErrorDisco,
                          QStringLiteral("Error de disco o de red al leer el archivo '%1'").arg(o.nombre));
}

qint64 tamano(sqlite3_file* f, const Origen& o) {
    sqlite3_int64 t = 0;
    if (f->pMethods->xFileSize(f, &t) != SQLITE_OK)
        throw ErrorTarnex(errores::ErrorDisco,
                          QStringLiteral("Error de disco o de red al leer el archivo '%1'").arg(o.nombre));
    return t;
}

quint32 contador_en(sqlite3_file* f, const Origen& o) {
    unsigned char b[4] = {0, 0, 0, 0};
    lee(f, o, reinterpret_cast<char*>(b), 4, 24);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// A short shared lock on the file: a read transaction of the connection, with one read so that
// SQLite takes the lock (and rolls back a dead writer's journal first). Inside a transaction the
// connection holds the file already and nothing is done.
class LecturaCorta {
public:
    explicit LecturaCorta(const Origen& o) : o_(o) {
        if (o.bd) {
            l_.emplace(*o.bd);
            o.bd->valor_consulta(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
            return;
        }
        const int rc = sqlite3_exec(o.propio, "BEGIN; SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        sqlite3_exec(o.propio, "ROLLBACK", nullptr, nullptr, nullptr);
        throw ErrorTarnex((rc & 0xff) == SQLITE_BUSY ? 3050 : errores::ErrorDisco,
                          (rc & 0xff) == SQLITE_BUSY ? QStringLiteral("El archivo está bloqueado por otro usuario.")
                                                     : QStringLiteral("No se puede leer el archivo '%1'").arg(o.nombre));
    }
    ~LecturaCorta() {
        if (!o_.bd) sqlite3_exec(o_.propio, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    LecturaCorta(const LecturaCorta&) = delete;
    LecturaCorta& operator=(const LecturaCorta&) = delete;

private:
    const Origen& o_;
    std::optional<TransaccionLectura> l_;
};

}  // namespace

// The copy is written through the database engine's own file layer, as every database file of the
// program is: a disk or a folder that fails the engine's writes fails the copy's too, named.
struct CopiaInstantanea::Estado_ {
    sqlite3_vfs* vfs = nullptr;
    std::unique_ptr<char[]> memoria;
    sqlite3_file* destino = nullptr;
    bool abierto = false;
    QByteArray ruta;
    QByteArray leido, copiado;
    bool conservar = false;

    void cierra() {
        if (abierto) destino->pMethods->xClose(destino);
        abierto = false;
    }
};

namespace {

[[noreturn]] void falla_escritura(int rc, const QString& destino) {
    throw ErrorTarnex((rc & 0xff) == SQLITE_FULL ? errores::DiscoLleno : errores::ErrorDisco,
                      QStringLiteral("Error de disco o de red al escribir el archivo '%1'").arg(destino));
}

}  // namespace

CopiaInstantanea::CopiaInstantanea(BaseDatos& origen, const QString& destino)
    : origen_(std::make_unique<Origen>()), destino_(destino), e_(std::make_unique<Estado_>()) {
    origen_->bd = &origen;
    origen_->nombre = origen.Name();
    abre_destino();
}

CopiaInstantanea::CopiaInstantanea(const QString& origen, const QString& destino)
    : origen_(std::make_unique<Origen>()), destino_(destino), e_(std::make_unique<Estado_>()) {
    origen_->nombre = origen;
    // Writable, so that a journal a dead writer left is rolled back before a byte is read.
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(origen).absoluteFilePath()).constData(), &origen_->propio,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw ErrorTarnex(errores::ErrorDisco, QStringLiteral("No se puede leer el archivo '%1'").arg(origen));
    sqlite3_busy_timeout(origen_->propio, 5000);
    sqlite3_db_config(origen_->propio, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(origen_->propio, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    abre_destino();
}

void CopiaInstantanea::abre_destino() {
    const QString& destino = destino_;
    if (QFileInfo::exists(destino))
        throw ErrorTarnex(errores::BaseDatosYaExiste, QStringLiteral("La base de datos '%1' ya existe").arg(destino));
    // The change counter moves with every commit only under the rollback journal, which is the
    // layer's; a file in another mode is not copied this way.
    bool wal = false;
    if (origen_->bd) {
        wal = origen_->bd->valor_consulta(QStringLiteral("PRAGMA journal_mode")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    } else {
        sqlite3_stmt* s = nullptr;
        const LecturaCorta l(*origen_);
        if (sqlite3_prepare_v2(origen_->h(), "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            wal = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).compare("wal", Qt::CaseInsensitive) == 0;
        sqlite3_finalize(s);
    }
    if (wal)
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("El archivo '%1' no se puede copiar mientras se escribe en él").arg(origen_->nombre));
    e_->vfs = sqlite3_vfs_find(nullptr);
    e_->memoria = std::make_unique<char[]>(size_t(e_->vfs->szOsFile));
    e_->destino = reinterpret_cast<sqlite3_file*>(e_->memoria.get());
    e_->ruta = QFile::encodeName(destino);
    int salida = 0;
    const int rc = e_->vfs->xOpen(e_->vfs, e_->ruta.constData(), e_->destino,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
                                      SQLITE_OPEN_TRANSIENT_DB,
                                  &salida);
    if (rc != SQLITE_OK) {
        // A file that failed to open may still need its methods' close.
        if (e_->destino->pMethods) e_->destino->pMethods->xClose(e_->destino);
        if ((rc & 0xff) == SQLITE_FULL) falla_escritura(rc, destino);
        throw ErrorTarnex(errores::RutaNoValida, QStringLiteral("No se puede crear el archivo '%1'").arg(destino));
    }
    e_->abierto = true;
    e_->leido.resize(Trozo);
    e_->copiado.resize(Trozo);
}

CopiaInstantanea::~CopiaInstantanea() {
    e_->cierra();
    if (!e_->conservar) QFile::remove(destino_);
}

void CopiaInstantanea::asienta() {
    const int rc = e_->destino->pMethods->xSync(e_->destino, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) falla_escritura(rc, destino_);
}

void CopiaInstantanea::conserva() {
    asienta();
    e_->cierra();
    e_->conservar = true;
}

quint32 CopiaInstantanea::contador_de(BaseDatos& bd) {
    Origen o;
    o.bd = &bd;
    o.nombre = bd.Name();
    const LecturaCorta l(o);
    return contador_en(fichero_de(o), o);
}

quint32 CopiaInstantanea::contador_de(const QString& fichero) {
    Origen o;
    o.nombre = fichero;
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(fichero).absoluteFilePath()).constData(), &o.propio,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw ErrorTarnex(errores::ErrorDisco, QStringLiteral("No se puede leer el archivo '%1'").arg(fichero));
    sqlite3_busy_timeout(o.propio, 5000);
    const LecturaCorta l(o);
    return contador_en(fichero_de(o), o);
}

CopiaInstantanea::Fin CopiaInstantanea::pasada(bool dentro, const std::function<bool(qint64, qint64)>& seguimiento,
                                               bool& uniforme) {
    const bool primera = pasadas_hechas_ == 0;
    ++pasadas_hechas_;
    uniforme = true;
    bool visto = false;
    quint32 primero = 0;
    qint64 total = 0;
    sqlite3_file* d = e_->destino;
    for (qint64 desde = 0;; desde += Trozo) {
        qint64 bytes = 0;
        quint32 contador = 0;
        {
            // Dentro: the caller's write transaction holds the file; otherwise a lock per chunk.
            std::optional<LecturaCorta> l;
            if (!dentro) l.emplace(*origen_);
            sqlite3_file* f = fichero_de(*origen_);
            contador = contador_en(f, *origen_);
            total = tamano(f, *origen_);
            bytes = std::min(Trozo, total - desde);
            if (bytes > 0) lee(f, *origen_, e_->leido.data(), bytes, desde);
        }
        if (!visto) {
            primero = contador;
            visto = true;
        } else if (contador != primero) {
            uniforme = false;
        }
        if (bytes <= 0) break;
        // The chunk as the copy has it; written when it differs (or is not there yet).
        bool escribe = primera;
        if (!escribe) {
            // Past the copy's end a read comes short (and zero-filled): that chunk is written.
            const int rc = d->pMethods->xRead(d, e_->copiado.data(), int(bytes), desde);
            if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
                throw ErrorTarnex(errores::ErrorDisco,
                                  QStringLiteral("Error de disco o de red al leer el archivo '%1'").arg(destino_));
            escribe = rc != SQLITE_OK ||
                      std::memcmp(e_->copiado.constData(), e_->leido.constData(), size_t(bytes)) != 0;
            if (escribe) ++rehechos_;
        }
        // Written a page's largest size at a time: the engine's file layer writes no more at once.
        for (qint64 i = 0; escribe && i < bytes; i += TrozoEscritura) {
            const int rc = d->pMethods->xWrite(d, e_->leido.constData() + i, int(std::min(TrozoEscritura, bytes - i)),
                                               desde + i);
            if (rc != SQLITE_OK) falla_escritura(rc, destino_);
        }
        if (seguimiento && !seguimiento(desde + bytes, total)) return Fin::Detenida;
        if (bytes < Trozo) break;
    }
    // A file that shrank meanwhile leaves nothing of its old end in the copy.
    sqlite3_int64 tiene = 0;
    if (d->pMethods->xFileSize(d, &tiene) != SQLITE_OK) falla_escritura(SQLITE_IOERR, destino_);
    if (tiene > total)
        if (const int rc = d->pMethods->xTruncate(d, total); rc != SQLITE_OK) falla_escritura(rc, destino_);
    contador_ = primero;
    return Fin::Hecha;
}

CopiaInstantanea::Estado CopiaInstantanea::copia(const std::function<bool(qint64, qint64)>& seguimiento, int pasadas) {
    coherente_ = false;
    for (int i = 0; i < pasadas; ++i) {
        bool uniforme = false;
        if (pasada(false, seguimiento, uniforme) == Fin::Detenida) return Estado::Detenida;
        if (uniforme) {
            coherente_ = true;
            return Estado::Coherente;
        }
    }
    return Estado::Cambiante;
}

bool CopiaInstantanea::quieta() {
    if (!origen_->retenido())
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("La copia del archivo '%1' sólo se pone al día dentro de una transacción")
                              .arg(origen_->nombre));
    return coherente_ && contador_en(fichero_de(*origen_), *origen_) == contador_;
}

bool CopiaInstantanea::al_dia(const std::function<bool(qint64, qint64)>& seguimiento, bool* detenida) {
    if (detenida) *detenida = false;
    if (quieta()) return true;
    bool uniforme = false;
    if (pasada(true, seguimiento, uniforme) == Fin::Detenida) {
        if (detenida) *detenida = true;
        coherente_ = false;
        return false;
    }
    coherente_ = true;
    return false;
}

}  // namespace tarnex
