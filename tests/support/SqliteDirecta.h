#pragma once

// A plain SQLite connection of the test's own, beside the program's: the file as SQLite itself
// stores it (its catalogue, declared types, stored values), not the data layer's view of it.
// Read-only unless opened for writing, as another copy of the program on the same file. A statement that fails, or a value asked of a query that finds no row, fails the
// running test with the reason; it never stops the test program.

#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct sqlite3;

namespace tarnex::pruebas {

class SqliteDirecta {
public:
    explicit SqliteDirecta(const QString& ruta, bool escritura = false);
    ~SqliteDirecta();
    SqliteDirecta(const SqliteDirecta&) = delete;
    SqliteDirecta& operator=(const SqliteDirecta&) = delete;

    // Every row, each value as SQLite stored it (whole number, double, text, blob or null).
    std::vector<QVariantList> filas(const QString& sql);
    // The first column of every row, as text.
    QStringList columna(const QString& sql);
    // The first column of the first row; a query without rows fails the test (invalid value).
    QVariant valor(const QString& sql);
    // A writing statement (a connection opened for writing), waiting for the file as the
    // program does.
    void ejecuta(const QString& sql);
    // "name TYPE" of each column of a table, in order; empty for a table that does not exist.
    QStringList columnas(const QString& tabla);
    // `aviso` is called once, the first time this connection has to wait for the file (another
    // connection holds it); it then goes on waiting as before. A test that needs "the other one
    // now waits for the lock" waits for this instead of sleeping.
    void al_esperar(std::function<void()> aviso);

private:
    QString ruta_;
    sqlite3* h_ = nullptr;
    std::function<void()> aviso_;
};

}  // namespace tarnex::pruebas
