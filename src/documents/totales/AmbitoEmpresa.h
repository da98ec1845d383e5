#pragma once

// Where the totals and computed fields read: the open company, or another company file of the
// program folder ATTACHed to the open company's connection for as long as the scope lives. The
// file name is checked (a two-character company file of the program folder that may be read in
// this run) and only ever travels as a bound path; table names come from the program's own lists.

#include <QString>

namespace tarnex {

class BaseDatos;

class AmbitoEmpresa {
public:
    // The open company.
    AmbitoEmpresa();
    // A company file ("02.MDB", or the old clause text " IN 02.MDB "); the open company's own file
    // is the open company. Throws ErrorTarnex for a name that is not a company file of the program
    // folder, for a file whose password was not given in this run, or one that cannot be opened.
    explicit AmbitoEmpresa(const QString& fichero);
    // The company file of `propia` itself, read through its own connection (a file about to be
    // put in place, or one read as it stands).
    explicit AmbitoEmpresa(BaseDatos& propia);
    ~AmbitoEmpresa();
    AmbitoEmpresa(const AmbitoEmpresa&) = delete;
    AmbitoEmpresa& operator=(const AmbitoEmpresa&) = delete;

    BaseDatos& bd() const;
    // A table of this scope as it is written in SQL ("[Gastos]" or "emp1.[Gastos]").
    QString tabla(const QString& nombre) const;
    bool externo() const { return !alias_.isEmpty(); }
    // The company file read ("02.MDB"); the open company's name for the open company.
    const QString& fichero() const { return fichero_; }
    // Whether a table exists in this scope.
    bool existe_tabla(const QString& nombre) const;

private:
    QString alias_;
    QString fichero_;
    BaseDatos* propia_ = nullptr;
};

// The file name held by an old clause text (" IN 02.MDB " gives "02.MDB"); empty text stays empty.
QString fichero_de_clausula(const QString& clausula);

}  // namespace tarnex
