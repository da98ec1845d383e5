#pragma once

#include "core/data/SentenciaDirecta.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tarnex {

class BaseDatos;

// What the SQL viewer does with one database file, without widgets: its tables, a table's rows,
// and the statements typed against it.
class ContenidoBase {
public:
    // Opens the file for reading and writing, shared with every other user of it; throws
    // ErrorTarnex when it cannot be opened.
    explicit ContenidoBase(const QString& fichero);

    // The file's own tables, sorted by name.
    const QStringList& tablas() const { return tablas_; }
    // "Articulos" when the file has it, else the first table; empty for a file without tables.
    QString tabla_inicial() const;
    std::unique_ptr<LectorFilas> abre_tabla(const QString& tabla) const;
    // Runs one typed statement (ejecuta_sentencia_directa). A change writes one line into the
    // activity log: the file, the statement's kind, the tables and the rows it changed.
    ResultadoDirecto ejecuta(const QString& sql);

private:
    std::shared_ptr<BaseDatos> bd_;
    QString nombre_;
    QStringList tablas_;
};

}  // namespace tarnex
