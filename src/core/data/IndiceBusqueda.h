#pragma once

// The search index of a table: an FTS5 table of trigrams over some of its text columns, kept by
// triggers, so that every write, import and repair keeps it without the writers knowing of it.
// The triggers only note the rows changed; the runs that change many rows (bulk changes, imports,
// restores) bring the index up to date before they end, a search brings up what another copy of
// the program noted, and until then the noted rows are read as candidates too.
// A search asks it for the few rows that can hold the text and checks only those;
// the LIKE of the search still decides, so the rows found are the same as without it.
//
// The index is named "<table>.busqueda"; SQLite adds shadow tables beside it
// ("<table>.busqueda_data"...) and the notes live in "<table>.busqueda_pendientes"; `TableDefs`
// lists none of them.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace tarnex {

class Avance;
class BaseDatos;
struct DefIndice;
struct DefTabla;

namespace detalle {
class Conexion;
// The columns of a table's search index (empty: it has none).
QStringList columnas_indice_busqueda(Conexion& c, const QString& tabla);
// Drops the index and its triggers, if any.
void borra_indice_busqueda(Conexion& c, const QString& tabla);
// Gives the table an index over those columns, replacing any it had, and fills it.
void crea_indice_busqueda(Conexion& c, const QString& tabla, const QStringList& columnas);
}  // namespace detalle

QString nombre_indice_busqueda(const QString& tabla);
// Whether a table is a search index or one of the tables kept for it.
bool es_tabla_indice_busqueda(const QString& nombre);
// Kept for the connection while the table's definition and the connection's own schema changes
// stay as they were (a search asks at every keystroke).
QStringList columnas_indice_busqueda(BaseDatos& bd, const QString& tabla);
// One transaction: the table has the index over `columnas` afterwards, or is as it was.
void crea_indice_busqueda(BaseDatos& bd, const QString& tabla, const QStringList& columnas);
// Fills every search index of the file again from its table (repair).
void rehace_indices_busqueda(BaseDatos& bd);
// A query of one parameter (the MATCH text of `consulta_indice_busqueda`) giving every row of
// the table that may match in that column: the index's answer and the rows changed since it was
// last brought up to date (the search's own LIKE then decides).
QString filas_indice_busqueda(const QString& tabla, const QString& columna);
// Its two halves apart, each a query of one column, "fila": the index's answer in the order of
// the row identities (one parameter, the MATCH text), and the rows changed since.
QString filas_indice_busqueda_en_orden(const QString& tabla, const QString& columna);
QString filas_pendientes_indice_busqueda(const QString& tabla);
// How far a catch-up of the search indexes has gone: rows done and rows to do, told before the
// first batch and after each. False stops it there.
using SeguimientoIndice = std::function<bool(qint64 hechas, qint64 total)>;
// Applies the rows noted as changed to the indexes of `tablas` (every index of the file when
// empty), a batch of rows at a time: each batch in a transaction of its own, or inside the
// caller's when one is open (whose rollback then undoes it all). A table most of whose rows
// changed has its index emptied and filled anew. False when stopped: the rows not reached stay
// noted, and the searches read them as candidates until a later catch-up takes them. Nothing
// when the file is read-only or nothing is noted. A failure is thrown.
bool pon_al_dia_indices_busqueda(BaseDatos& bd, const QStringList& tablas = {},
                                 const SeguimientoIndice& seguimiento = {});
// The same as a part of a run's bar: `avance` moves from `desde` by `parte` (with `parte` 0 the
// catch-up takes the whole bar), and its stop stops the catch-up.
bool pon_al_dia_indices_busqueda(BaseDatos& bd, const QStringList& tablas, Avance& avance, qint64 desde = 0,
                                 qint64 parte = 0);
// Every noted row of one table's index.
void pon_al_dia_indice_busqueda(BaseDatos& bd, const QString& tabla);
// The search's own catch-up, on the interface thread, for rows another running copy of the
// program noted: one short batch, in a transaction of its own; nothing when the file is
// read-only, a transaction is open or nothing is noted. Whether anything is noted is asked again
// only once the file has changed since the connection last found nothing. A failure is thrown.
void adelanta_indice_busqueda(BaseDatos& bd, const QString& tabla);
// The table's highest row identity, which a search's plan takes for its number of rows: read
// again only once the file has changed (or inside a transaction), a guess for a plan, never a
// count.
qint64 filas_busqueda(BaseDatos& bd, const QString& tabla);
// The key at place `posicion` of the key column `clave`'s order (rows without a key left out),
// Null past the last: kept as `filas_busqueda` is, a bound for a plan.
QVariant clave_busqueda_en(BaseDatos& bd, const QString& tabla, const QString& clave, qint64 posicion);

// Whether the index folds the letter case of the character as the program's LIKE does (the
// index may only narrow a search by characters it folds alike).
bool caracter_indexable(char32_t c);
// The MATCH text that finds, in the index, every row a LIKE pattern (escape "\") can match: the
// trigrams of its literal runs of at least three indexable characters. Empty when it has none,
// and the index cannot help.
QString consulta_indice_busqueda(const QString& patron_like);

// Beside an index of a text field followed by the table's one-field key, the field's first
// `LargoInicio` characters in its own collation followed by the key: the rows whose field starts
// with a text of that length come from it in key order, with no sort of every match. Built-in
// functions only, so that any program can still write the table. Named "<table>.<index>.inicio";
// it goes with that index (made, dropped and rebuilt with it) and is no part of the definition.
constexpr int LargoInicio = 4;
QString nombre_indice_inicio(const QString& tabla, const QString& indice);
// Its CREATE INDEX statement, empty when the index is not of that kind.
QString sql_indice_inicio(const DefTabla& t, const DefIndice& i);

}  // namespace tarnex
