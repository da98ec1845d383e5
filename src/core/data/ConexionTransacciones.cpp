#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"

#include "core/data/ErroresDatos.h"

// Transactions, nested as savepoints.

namespace tarnex {
namespace detalle {

void Conexion::comprueba_transaccion() const {
    if (nivel_ > 0 && h_ && sqlite3_get_autocommit(h_))
        throw ErrorTarnex(errores::ErrorBaseDatos,
                          QStringLiteral("La transacción se ha cancelado por un error anterior: "
                                         "no se ha guardado ninguno de sus cambios"));
}

void Conexion::comienza() {
    // A writer takes the file at once; a read-only file cannot be taken for writing.
    if (nivel_ == 0)
        ejecuta(solo_lectura_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        ejecuta(QStringLiteral("SAVEPOINT tarnex_%1").arg(nivel_));
    ++nivel_;
}

bool Conexion::comienza_lectura() {
    if (nivel_ > 0 || !h_ || !sqlite3_get_autocommit(h_)) return false;
    ejecuta(QStringLiteral("BEGIN"));
    return true;
}

void Conexion::termina_lectura() {
    // Nothing was written: ending it only lets the shared lock go.
    if (h_ && !sqlite3_get_autocommit(h_)) ejecuta(QStringLiteral("COMMIT"));
}

void Conexion::confirma() {
    if (nivel_ <= 0)
        throw ErrorTarnex(
            3034, QStringLiteral("Se intentó confirmar una transacción que no se había iniciado"));
    if (nivel_ == 1) {
        // A transaction that SQLite cancelled is no confirmation; the caller still rolls back.
        comprueba_transaccion();
        ejecuta(QStringLiteral("COMMIT"));
    } else {
        ejecuta(QStringLiteral("RELEASE tarnex_%1").arg(nivel_ - 1));
    }
    --nivel_;
}

void Conexion::deshace() {
    if (nivel_ <= 0)
        throw ErrorTarnex(
            3034, QStringLiteral("Se intentó deshacer una transacción que no se había iniciado"));
    --nivel_;
    if (nivel_ == 0) {
        if (!sqlite3_get_autocommit(h_)) ejecuta(QStringLiteral("ROLLBACK"));
    } else if (!sqlite3_get_autocommit(h_)) {
        ejecuta(QStringLiteral("ROLLBACK TO tarnex_%1").arg(nivel_));
        ejecuta(QStringLiteral("RELEASE tarnex_%1").arg(nivel_));
    }
    olvida_definiciones();
}


}  // namespace detalle

void BaseDatos::BeginTrans() {
    conexion()->comienza();
}
void BaseDatos::CommitTrans() {
    conexion()->confirma();
}
void BaseDatos::Rollback() {
    conexion()->deshace();
}
int BaseDatos::nivel_transaccion() const {
    return conexion()->nivel();
}

Transaccion::Transaccion(BaseDatos& bd) : bd_(bd) {
    bd_.BeginTrans();
}

Transaccion::~Transaccion() {
    if (!abierta_) return;
    try {
        bd_.Rollback();
    } catch (const std::exception&) {
        // Left by an error already on its way up; a failed rollback ends with the connection.
    }
}

TransaccionLectura::TransaccionLectura(BaseDatos& bd) : bd_(bd) {
    propia_ = bd_.conexion()->comienza_lectura();
}

TransaccionLectura::~TransaccionLectura() {
    if (!propia_) return;
    try {
        bd_.conexion()->termina_lectura();
    } catch (const std::exception&) {
        // Nothing was written under it: a read that cannot be closed ends with the connection.
    }
}

void Transaccion::confirma() {
    bd_.CommitTrans();
    abierta_ = false;
}

}  // namespace tarnex
