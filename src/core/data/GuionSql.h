#pragma once

// A script of the program's own SQL statements run on a database: for files that the program
// writes from SQL it carries (the template company), never for text from a user or from a file.

#include <QByteArray>
#include <QVariantMap>

namespace tarnex {

class BaseDatos;

// Runs every statement of `guion` in order on the database's connection, inside the caller's
// transaction: each one prepared, given the named parameters it uses from `parametros` (":hoy"
// takes parametros["hoy"], converted as a bound value is), and run to its end. The first failure
// throws; the definitions of tables are read again afterwards.
void ejecuta_guion(BaseDatos& bd, const QByteArray& guion, const QVariantMap& parametros = {});

}  // namespace tarnex
