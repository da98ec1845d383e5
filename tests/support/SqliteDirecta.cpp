/*
 * Runs SQL on a raw sqlite3 handle and reports failures as non-fatal gtest failures, so the
 * calling test carries on. Reading goes through filas, which prepares, steps and finalizes one
 * statement; the other readers pick their values out of its rows. Writing goes through
 * sqlite3_exec and returns no rows. The handle lives from constructor to destructor, and waits up
 * to five seconds for a locked file unless al_esperar installs its own handler.
 */
#include "SqliteDirecta.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>

namespace tarnex::pruebas {

SqliteDirecta::SqliteDirecta(const QString& ruta, bool escritura) : ruta_(ruta) {
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &h_,
                        escritura ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << ruta.toStdString() << ": " << sqlite3_errmsg(h_);
    sqlite3_busy_timeout(h_, 5000);
}

void SqliteDirecta::ejecuta(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql.toStdString() << " in " << ruta_.toStdString() << ": " << (error ? error : "");
    // SQLite allocates the message, so SQLite frees it; after a success the pointer is null and
    // this does nothing.
    sqlite3_free(error);
}

SqliteDirecta::~SqliteDirecta() { sqlite3_close(h_); }

void SqliteDirecta::al_esperar(std::function<void()> aviso) {
    aviso_ = std::move(aviso);
    // A connection has a single busy handler, so this one displaces the timeout set by the
    // constructor. It keeps a raw pointer to this object.
    sqlite3_busy_handler(
        h_,
        [](void* p, int veces) -> int {
            auto* self = static_cast<SqliteDirecta*>(p);
            // The count restarts at 0 with each new wait, so the callback is emptied before it
            // runs; a later wait then finds nothing to call.
            if (veces == 0 && self->aviso_) std::exchange(self->aviso_, {})();
            // As the busy timeout it replaces: a few thousand short waits, then SQLITE_BUSY.
            if (veces >= 5000) return 0;
            sqlite3_sleep(1);
            return 1;
        },
        this);
}

std::vector<QVariantList> SqliteDirecta::filas(const QString& sql) {
    std::vector<QVariantList> r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << " in " << ruta_.toStdString() << ": "
                      << sqlite3_errmsg(h_);
        sqlite3_finalize(st);
        return r;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList f;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: f << QVariant(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: f << QVariant(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    // The byte count comes from SQLite, so text with a NUL inside is not cut
                    // short.
                    f << QVariant(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                        sqlite3_column_bytes(st, c)));
                    break;
                case SQLITE_BLOB:
                    f << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)),
                                             sqlite3_column_bytes(st, c)));
                    break;
                default: f << QVariant(); break;
            }
        }
        r.push_back(std::move(f));
    }
    // Any result but SQLITE_DONE means the rows ended early; those already read are still
    // returned.
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sql.toStdString() << " in " << ruta_.toStdString() << ": "
                      << sqlite3_errmsg(h_);
    sqlite3_finalize(st);
    return r;
}

QStringList SqliteDirecta::columna(const QString& sql) {
    QStringList r;
    for (const QVariantList& f : filas(sql)) r << f.value(0).toString();
    return r;
}

QVariant SqliteDirecta::valor(const QString& sql) {
    const std::vector<QVariantList> r = filas(sql);
    if (r.empty()) {
        ADD_FAILURE() << "no row: " << sql.toStdString();
        return {};
    }
    // A stored NULL comes back as an invalid QVariant too, but without failing the test.
    return r.front().value(0);
}

QStringList SqliteDirecta::columnas(const QString& tabla) {
    QString nombre = tabla;
    // Doubled quotes keep the name one quoted identifier: a"b is sent as "a""b".
    nombre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    QStringList r;
    for (const QVariantList& f : filas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(nombre)))
        r << f.value(1).toString() + QLatin1Char(' ') + f.value(2).toString();
    return r;
}

}  // namespace tarnex::pruebas
