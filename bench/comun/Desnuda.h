#pragma once

// The yardsticks: the same reads and writes as the program, straight on the sqlite3 C API, on the
// same file, with the journal mode and `synchronous` setting that the program's own connection uses
// (rollback journal, the library's default synchronous).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <sqlite3.h>
#include <vector>

namespace tarnex::medida {

class Desnuda {
public:
    explicit Desnuda(const QString& ruta);
    ~Desnuda();
    Desnuda(const Desnuda&) = delete;
    Desnuda& operator=(const Desnuda&) = delete;

    // Runs `sql` (several statements allowed); a failure throws std::runtime_error with SQLite's text.
    void ejecuta(const char* sql);
    void ejecuta(const QString& sql) { ejecuta(sql.toUtf8().constData()); }
    // A prepared statement owned by the connection, finalized when it closes.
    sqlite3_stmt* prepara(const QString& sql);
    // Steps `st` to its end and resets it; throws on failure.
    void paso(sqlite3_stmt* st);
    // Steps `st` to its end taking every column of every row, as a reader of its rows does, and
    // resets it; the rows read.
    int lee_todo(sqlite3_stmt* st);
    // The first column of the first row as a whole number.
    qint64 entero(const QString& sql);
    int synchronous();
    sqlite3* h = nullptr;

private:
    std::vector<sqlite3_stmt*> sentencias_;
};

// Rows of one table copied into memory, grouped by the value of a key column, for writing back bare
// with one prepared INSERT and bound values, as the program binds them.
class FilasCopiadas {
public:
    FilasCopiadas(Desnuda& bd, const QString& tabla, const QString& clave, const QString& donde = {});
    ~FilasCopiadas();
    FilasCopiadas(const FilasCopiadas&) = delete;
    FilasCopiadas& operator=(const FilasCopiadas&) = delete;
    // Inserts the rows of `clave` through the connection's statement; the number written.
    int escribe(Desnuda& bd, qint64 clave);
    qint64 filas() const { return filas_; }
    const std::map<qint64, std::vector<std::vector<sqlite3_value*>>>& grupos() const { return grupos_; }

private:
    QString insercion_;
    std::map<qint64, std::vector<std::vector<sqlite3_value*>>> grupos_;
    qint64 filas_ = 0;
    Desnuda* de_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// Every table of the file, its rows as text (a multiset a table): two of them tell which tables a
// run changed.
using Instantanea = std::map<QString, std::multiset<QByteArray>>;
Instantanea instantanea(Desnuda& d);
// The tables whose rows differ between two pictures of the file, sorted.
QStringList cambiadas(const Instantanea& antes, const Instantanea& despues);

// CPU time of the whole process so far, in milliseconds.
double cpu_proceso_ms();
// The part of it spent in the kernel (file writes and syncs), in milliseconds.
double cpu_sistema_proceso_ms();
// CPU time of the calling thread so far, and its part in the kernel, in milliseconds.
double cpu_hilo_ms();
double cpu_sistema_hilo_ms();

}  // namespace tarnex::medida
