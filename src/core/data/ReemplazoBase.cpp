#include "core/data/ReemplazoBase.h"

#include "core/base/ErrorTarnex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace tarnex {

namespace {

constexpr long ArchivoBloqueado = 3050;

// An owned handle, closed on every path.
struct Handle {
    sqlite3* h = nullptr;
    ~Handle() { sqlite3_close_v2(h); }
};

void abre(Handle& c, const QString& fichero, int modo) {
    if (sqlite3_open_v2(QFile::encodeName(fichero).constData(), &c.h, modo, nullptr) != SQLITE_OK)
        throw ErrorTarnex(errores::BaseDatosNoValida,
                          QStringLiteral("No se reconoce el formato de base de datos '%1'.").arg(fichero));
    sqlite3_busy_timeout(c.h, 5000);
}

[[noreturn]] void no_valida(const QString& fichero) {
    throw ErrorTarnex(errores::BaseDatosNoValida,
                      QStringLiteral("No se reconoce el formato de base de datos '%1'.").arg(fichero));
}

// The whole file is sound and holds the company's own data.
void comprueba(sqlite3* h, const QString& fichero) {
    sqlite3_stmt* s = nullptr;
    bool bien = sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW &&
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == QLatin1String("ok") &&
                sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    s = nullptr;
    bien = bien && sqlite3_prepare_v2(h, "SELECT * FROM [Datos Empresa] LIMIT 1", -1, &s, nullptr) == SQLITE_OK &&
           sqlite3_step(s) != SQLITE_ERROR;
    sqlite3_finalize(s);
    if (!bien) no_valida(fichero);
}

// Copies one open database into another through the backup API; the SQLite result.
int copia(sqlite3* de, sqlite3* a) {
    sqlite3_backup* b = sqlite3_backup_init(a, "main", de, "main");
    if (!b) return sqlite3_errcode(a);
    const int r = sqlite3_backup_step(b, -1);
    const int fin = sqlite3_backup_finish(b);
    return r == SQLITE_DONE ? fin : r;
}

[[noreturn]] void falla(int r, sqlite3* h) {
    if (r == SQLITE_BUSY || r == SQLITE_LOCKED)
        throw ErrorTarnex(ArchivoBloqueado, QStringLiteral("El archivo está bloqueado por otro usuario."));
    throw ErrorTarnex(errores::ErrorBaseDatos, QString::fromUtf8(sqlite3_errmsg(h)));
}

}  // namespace

void comprueba_base_empresa(const QString& fichero) {
    Handle h;
    abre(h, fichero, SQLITE_OPEN_READONLY);
    comprueba(h.h, fichero);
}

struct ReservaEscritura::Estado {
    Handle h;
};

ReservaEscritura::ReservaEscritura(const QString& fichero) : e_(new Estado) {
    try {
        abre(e_->h, QFileInfo(fichero).absoluteFilePath(), SQLITE_OPEN_READWRITE);
        const int r = sqlite3_exec(e_->h.h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (r != SQLITE_OK) falla(r, e_->h.h);
    } catch (...) {
        delete e_;
        throw;
    }
}

ReservaEscritura::~ReservaEscritura() {
    libera();
    delete e_;
}

void ReservaEscritura::libera() {
    if (!e_->h.h) return;
    // Nothing was written under it: ending it only lets the lock go.
    sqlite3_exec(e_->h.h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(e_->h.h);
    e_->h.h = nullptr;
}

void reemplaza_contenido_base(const QString& destino, const QString& nuevo, ReservaEscritura* reserva) {
    Handle origen;
    abre(origen, nuevo, SQLITE_OPEN_READONLY);
    comprueba(origen.h, nuevo);

    const QFileInfo info(destino);
    if (!info.isFile()) throw ErrorTarnex(errores::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo."));
    Handle vivo;
    abre(vivo, info.absoluteFilePath(), SQLITE_OPEN_READWRITE);

    // The safety copy is a consistent snapshot, taken under a temporary name and put in place whole.
    const QDir dir = info.absoluteDir();
    const QString nombre_copia = dir.filePath(QStringLiteral("COPIA_") + info.fileName());
    const QString temporal = nombre_copia + QStringLiteral(".tmp");
    QFile::remove(temporal);
    {
        Handle c;
        abre(c, temporal, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        const int r = copia(vivo.h, c.h);
        if (r != SQLITE_OK) {
            QFile::remove(temporal);
            falla(r, vivo.h);
        }
    }
    QFile::remove(nombre_copia);
    if (!QFile::rename(temporal, nombre_copia)) {
        QFile::remove(temporal);
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir la copia ") + nombre_copia);
    }

    // The backup writes the pages inside one write transaction of the live file, taken at once
    // after the reservation ends.
    if (reserva) reserva->libera();
    const int r = copia(origen.h, vivo.h);
    if (r != SQLITE_OK) falla(r, vivo.h);
}

}  // namespace tarnex
