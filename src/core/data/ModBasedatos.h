#pragma once

// The small database routines that windows and shared routines call: open a recordset or a
// database, tell a file's format, and the company database's auxiliary connection for single
// statements (the grids and combo boxes filled from it are in core/widgets/ControlesDatos.h).

#include "core/data/BaseDatos.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace tarnex {

// The shared company database (program state `BaseDatosEmpresa`), opened on demand from
// `FicheroEmpresa` by the first routine that needs it, and kept open for the rest of the run.
// Throws ErrorTarnex when no company is chosen or its file cannot be opened.
// Called from a long run's worker thread it is that thread's own connection to the same file,
// opened on first use and kept until `suelta_base_datos_empresa_hilo` (the runner calls it when
// the work ends), so the routines a run calls share the run's transaction and never the
// interface's.
BaseDatos& base_datos_empresa();
// Lets go of the calling thread's own company connection (nothing on the interface thread).
void suelta_base_datos_empresa_hilo();

// The users database (`FicheroUsuarios`), opened on every call with the program's database key
// so that a change made elsewhere is seen at once. Throws ErrorTarnex when it cannot be opened.
std::shared_ptr<BaseDatos> base_datos_usuarios(bool solo_lectura = false);

// The table opened on its first index and the key looked up with `comparacion` ("=" or ">=");
// `NoMatch` tells whether it was found. Errors reach the caller.
std::unique_ptr<Recordset> busca_clave(BaseDatos& bd, const QString& tabla, const QVariant& clave,
                                       const QString& comparacion = QStringLiteral("="));

// A recordset of `origen` (a table name with kind 1, SQL text with kind 2, its parameters bound to
// `valores`), or nullptr when it cannot be opened; nothing is shown: the caller's use of the
// missing recordset fails in its own error handling.
std::unique_ptr<Recordset> AbrirRecordset(BaseDatos& bd, const QString& origen, qint16 tipo,
                                          const QVariantList& valores = {});

// Opens a database file named relative to the program folder. The file is never opened
// exclusively (`exclusivo` reads false afterwards). When the open fails it is tried once more with
// the same read-only flag; a second failure throws. The connect text (";PWD=") is accepted and
// ignored: SQLite files carry no password.
std::shared_ptr<BaseDatos> AbrirBaseDatos(const QString& fichero, bool& exclusivo,
                                          bool solo_lectura, const QString& conexion);

// Format of a database file: "2003" for a file of this program (the current format), "Error" for
// a file that is missing or cannot be read as a database. The mouse pointer is left at default.
QString version_access(const QString& fichero);

// The auxiliary connection to the company file, opened once. With one shared connection per file
// it is the company database's connection under another handle.
void AbrirBaseDatosAuxiliar();
// Runs a statement on it, its parameters bound to `valores` (nothing for an empty text). Errors
// reach the caller.
void EjecutarSQLAuxiliar(const QString& sql, const QVariantList& valores = {});
// Runs a statement on the company file, its parameters bound to `valores`; nothing for an empty
// text. Errors reach the caller (ErrorTarnex): a statement that failed is never taken as done.
void EjecutarSQLNuevaConexion(const QString& sql, const QVariantList& valores = {});

// The auxiliary connection, or nullptr while it is not open.
BaseDatos* base_datos_auxiliar();
// A field value as plain text, as list grids show it: numbers with "," decimals and no grouping,
// dates "dd/mm/yyyy".
QString texto_plano_rejilla(const QVariant& v);

// Closes the auxiliary connection (a new company, and the tests).
void cierra_base_datos_auxiliar();

}  // namespace tarnex
