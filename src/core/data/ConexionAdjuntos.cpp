#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <optional>

// Another company's file ATTACHed by a bound path, and compaction into a new file.

namespace tarnex {

using detalle::Sentencia;

namespace {

// An alias goes into the SQL text as it is: letters, digits and "_" only.
void comprueba_alias(const QString& alias) {
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valido.match(alias).hasMatch())
        throw ErrorTarnex(errores::ValorNoValido,
                          QStringLiteral("Alias no válido: '%1'").arg(alias));
}

}  // namespace

void BaseDatos::adjunta(const QString& fichero, const QString& alias) {
    const auto& c = conexion();
    comprueba_alias(alias);
    const QString ruta = ruta_base_datos(fichero);
    if (!QFileInfo(ruta).isFile())
        throw ErrorTarnex(errores::FicheroNoEncontrado,
                          QStringLiteral("No se encuentra el archivo '%1'").arg(ruta));
    c->ejecuta(QStringLiteral("ATTACH DATABASE ?1 AS ") + alias, {ruta});
    try {
        Sentencia(*c, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias)).ejecuta();
    } catch (...) {
        try {
            c->ejecuta(QStringLiteral("DETACH DATABASE ") + alias);
        } catch (const ErrorTarnex&) {
            // The unreadable file's own error is the one that goes up.
        }
        throw;
    }
}

void BaseDatos::desadjunta(const QString& alias) {
    comprueba_alias(alias);
    conexion()->ejecuta(QStringLiteral("DETACH DATABASE ") + alias);
    conexion()->quita_diferido(alias);
}

void BaseDatos::adjunta_diferido(const QString& fichero, const QString& alias, const QString& reserva) {
    adjunta(fichero, alias);
    conexion()->anota_diferido(alias, reserva);
}

bool BaseDatos::adjuntada(const QString& alias) const {
    comprueba_alias(alias);
    const QByteArray a = alias.toUtf8();
    return sqlite3_db_filename(conexion()->h(), a.constData()) != nullptr;
}

bool BaseDatos::escribe_en(const QString& alias) const {
    comprueba_alias(alias);
    const QByteArray a = alias.toUtf8();
    return sqlite3_txn_state(conexion()->h(), a.constData()) == SQLITE_TXN_WRITE;
}

void BaseDatos::compacta_en(const QString& destino) {
    compacta_en(destino, {});
}

namespace {

// Follows a compaction from inside SQLite: every few thousand instructions it looks, at most
// every 20 ms, at how far the new file has grown, and interrupts the statement on a stop.
struct SeguimientoCompactacion {
    const std::function<bool(qint64, qint64)>& seguimiento;
    QString fichero;
    qint64 total = 0;
    QElapsedTimer reloj;
    bool detenida = false;

    static int paso(void* d) {
        auto* s = static_cast<SeguimientoCompactacion*>(d);
        if (s->reloj.isValid() && s->reloj.elapsed() < 20) return 0;
        s->reloj.start();
        if (!s->seguimiento(std::min(QFileInfo(s->fichero).size(), s->total), s->total)) s->detenida = true;
        return s->detenida ? 1 : 0;
    }
};

}  // namespace

bool BaseDatos::compacta_en(const QString& destino, const std::function<bool(qint64, qint64)>& seguimiento) {
    const auto& c = conexion();
    const QString ruta = ruta_base_datos(destino);
    if (QFileInfo::exists(ruta))
        throw ErrorTarnex(errores::BaseDatosYaExiste,
                          QStringLiteral("La base de datos '%1' ya existe").arg(ruta));
    if (!QFileInfo(ruta).absoluteDir().exists())
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("'%1' no es una ruta válida").arg(ruta));
    // Written under a passing name and renamed when whole, so that no half copy carries the name.
    const QString temporal = ruta + QStringLiteral(".") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) +
                             QStringLiteral(".tmp");
    std::optional<SeguimientoCompactacion> s;
    if (seguimiento) {
        s.emplace(SeguimientoCompactacion{seguimiento, temporal, 0, {}, false});
        // The compacted file is at most as big as the file.
        s->total = QFileInfo(c->ruta()).size();
        if (!seguimiento(0, s->total)) return false;
        sqlite3_progress_handler(c->h(), 4000, &SeguimientoCompactacion::paso, &*s);
    }
    try {
        c->ejecuta(QStringLiteral("VACUUM INTO ?1"), {temporal});
    } catch (const ErrorTarnex& e) {
        // A disk error is the copy's when it was not reading this file: the message names the
        // file being written, not this connection's.
        const int extendido = sqlite3_extended_errcode(c->h());
        if (s) sqlite3_progress_handler(c->h(), 0, nullptr, nullptr);
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        if (s && s->detenida) return false;
        if (e.numero() == errores::ErrorDisco && extendido != SQLITE_IOERR_READ && extendido != SQLITE_IOERR_SHORT_READ)
            throw ErrorTarnex(errores::ErrorDisco,
                              QStringLiteral("Error de disco o de red al escribir el archivo '%1'").arg(ruta));
        throw;
    } catch (...) {
        if (s) sqlite3_progress_handler(c->h(), 0, nullptr, nullptr);
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        if (s && s->detenida) return false;
        throw;
    }
    if (s) sqlite3_progress_handler(c->h(), 0, nullptr, nullptr);
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        throw ErrorTarnex(errores::ErrorDisco,
                          QStringLiteral("No se puede crear el archivo '%1'").arg(ruta));
    }
    if (s) seguimiento(s->total, s->total);
    return true;
}

bool BaseDatos::lee_en(const QString& alias) const {
    comprueba_alias(alias);
    const QByteArray a = alias.toUtf8();
    return sqlite3_txn_state(conexion()->h(), a.constData()) == SQLITE_TXN_READ;
}

bool BaseDatos::movida(const QString& alias) const {
    comprueba_alias(alias);
    const QByteArray a = alias.toUtf8();
    int movido = 0;
    if (sqlite3_file_control(conexion()->h(), a.constData(), SQLITE_FCNTL_HAS_MOVED, &movido) != SQLITE_OK) return false;
    return movido != 0;
}

void BaseDatos::pide_preparacion() { conexion()->preparacion = 2; }

}  // namespace tarnex
