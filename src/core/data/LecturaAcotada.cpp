#include "core/data/LecturaAcotada.h"

#include "core/data/BaseDatos.h"
#include "core/data/ConexionSqlite.h"
#include "core/data/ErroresDatos.h"

#include <QFileInfo>

namespace tarnex {

namespace detalle {

bool tablas_llanas(sqlite3* h, const QStringList& tablas) {
    // Views and virtual tables run code the file brings; a trigger runs it on the program's
    // own writes. The program's files keep these tables plain.
    static const char* const sql =
        "SELECT m.type, m.sql, (SELECT count(*) FROM sqlite_master AS t "
        "WHERE t.type = 'trigger' AND t.tbl_name = m.name COLLATE NOCASE) "
        "FROM sqlite_master AS m WHERE m.name = ?1 COLLATE NOCASE AND m.type IN ('table', 'view')";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;
    }
    bool bien = true;
    for (const QString& tabla : tablas) {
        const QByteArray nombre = tabla.toUtf8();
        sqlite3_bind_text(s, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        int r;
        while ((r = sqlite3_step(s)) == SQLITE_ROW) {
            const QByteArray tipo(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            const QString texto =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))).simplified();
            if (tipo != "table" || texto.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) ||
                sqlite3_column_int64(s, 2) != 0)
                bien = false;
        }
        if (r != SQLITE_DONE) bien = false;
        sqlite3_reset(s);
        if (!bien) break;
    }
    sqlite3_finalize(s);
    return bien;
}

// The deadline counts the statement's own work, not the time it waits for another program's
// lock: a file another workstation is writing to is busy, not damaged. About 100,000 of
// SQLite's steps go by in a millisecond here.
constexpr qint64 PasosPorMilisegundo = 100;  // calls of the handler, each 1,000 steps

PlazoSqlite::PlazoSqlite(sqlite3* h, int milisegundos, int bytes)
    : h_(h), bytes_antes_(sqlite3_limit(h, SQLITE_LIMIT_LENGTH, bytes)),
      quedan_(qint64(milisegundos) * PasosPorMilisegundo) {
    sqlite3_progress_handler(h_, 1000, &PlazoSqlite::paso, this);
}

PlazoSqlite::~PlazoSqlite() {
    sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    sqlite3_limit(h_, SQLITE_LIMIT_LENGTH, bytes_antes_);
}

int PlazoSqlite::paso(void* yo) {
    auto* p = static_cast<PlazoSqlite*>(yo);
    if (--p->quedan_ > 0) return 0;
    p->vencido_ = true;
    return 1;
}

}  // namespace detalle

namespace {

[[noreturn]] void danada(const BaseDatos& bd) {
    throw ErrorTarnex(errores::BaseDatosNoValida,
                      QStringLiteral("Formato de base de datos no reconocido o archivo dañado '%1'")
                          .arg(QFileInfo(bd.Name()).fileName()));
}

}  // namespace

const QStringList& tablas_apertura_empresa() {
    static const QStringList tablas{QStringLiteral("Datos Empresa"), QStringLiteral("Actualizaciones")};
    return tablas;
}

void comprueba_tablas_llanas(BaseDatos& bd, const QStringList& tablas) {
    const bool llanas = detalle::tablas_llanas(bd.conexion()->h(), tablas);
    // Its statement ran: a name left while it waited for the file goes.
    bd.conexion()->deja_turno();
    if (!llanas) danada(bd);
}

struct LecturaAcotada::Estado {
    detalle::PlazoSqlite plazo;
};

LecturaAcotada::LecturaAcotada(BaseDatos& bd, int milisegundos, int bytes)
    : e_(new Estado{detalle::PlazoSqlite(bd.conexion()->h(), milisegundos, bytes)}) {}

LecturaAcotada::~LecturaAcotada() {
    delete e_;
}

}  // namespace tarnex
