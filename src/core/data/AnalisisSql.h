#pragma once

// The few facts about a query's text that its prepared statement cannot tell: whether it groups
// or drops duplicate rows, where its select list starts, and which result columns are aggregates
// of a single column. Read from SQLite's tokens (strings, quoted names and comments are skipped
// whole), never by searching the text. Only the data layer uses it.

#include <QString>
#include <vector>

namespace tarnex::detalle::analisis_sql {

// Offset in `sql` where a column can be put first in the select list of a plain selection: a
// SELECT (or SELECT ALL) with no DISTINCT, GROUP BY, HAVING, window or compound part at its own
// level. -1 for any other statement.
int inicio_lista_seleccion(const QString& sql);
// The same selection with the row identity put first, its outer ORDER BY positions moved on by
// one so that they still name the columns they named; empty where `inicio_lista_seleccion` is -1.
QString con_rowid_delante(const QString& sql);

// The word a statement starts with, in upper case, past EXPLAIN [QUERY PLAN] (empty when it
// starts with no word): what kind of statement it is, where no authorizer code tells (VACUUM).
QString palabra_inicial(const QString& sql);

// A result column that is SUM, TOTAL, AVG, MIN or MAX of a bare column reference.
struct Agregado {
    int columna = 0;     // position in the select list
    QString argumento;   // the column reference, as written
};
// The aggregates of the select list, and in `resto` its FROM clause (up to WHERE, GROUP BY...).
// Nothing when the statement has no FROM or the list holds a "*", whose columns cannot be counted
// from the text.
std::vector<Agregado> agregados(const QString& sql, QString& resto);

}  // namespace tarnex::detalle::analisis_sql
