#pragma once

// Statements typed by an administrator, and the rows of a table or query read page by page: a
// table of a million rows shows its first rows at once, and no statement stays open between two
// pages, so the file is never kept locked for other users while the rows are on screen.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace tarnex {

class BaseDatos;

// The rows of a table or of a query, read when asked for.
class LectorFilas {
public:
    virtual ~LectorFilas() = default;
    const QStringList& columnas() const { return columnas_; }
    // Up to `cuantas` rows from row `desde` (0-based); fewer at the end. Values come typed as the
    // recordsets give them.
    virtual std::vector<QVariantList> lee(qint64 desde, int cuantas) = 0;

protected:
    QStringList columnas_;
};

// A table of the file, by a name that its schema holds, in stored order.
std::unique_ptr<LectorFilas> lector_tabla(const std::shared_ptr<BaseDatos>& bd, const QString& tabla);

// What one typed statement did.
struct ResultadoDirecto {
    std::unique_ptr<LectorFilas> filas;  // the rows it gives; null when it gives none
    bool cambio = false;                 // it wrote on the file
    QString orden;                       // its first word: "SELECT", "UPDATE", "CREATE"...
    QStringList tablas;                  // the tables it wrote, as named in the statement
    long registros = 0;                  // rows changed
};

// Checks and runs one statement typed by a user. Refused (3251) before anything runs: more than
// one statement; ATTACH and DETACH; VACUUM (INTO included); transaction control, which belongs to
// the program; a PRAGMA that sets anything (reading ones pass); a write into SQLite's own tables;
// virtual tables; functions that reach files. A query is not run here: its rows are read when
// asked for. A change runs whole or not at all; a failure throws ErrorTarnex with the file as it
// was. An empty text (or only comments) gives an empty result.
ResultadoDirecto ejecuta_sentencia_directa(const std::shared_ptr<BaseDatos>& bd, const QString& sql);

}  // namespace tarnex
