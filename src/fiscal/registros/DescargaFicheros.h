#pragma once

// Files fetched into the program folder and programs or documents handed to the desktop.

#include <QString>
#include <QStringList>

namespace tarnex {

// Downloads `direccion` (https only) into the program folder as `nombre`, a bare file name. True
// at once, with no request, when that file exists. The download lands in a temporary file that
// takes the name only when complete and its SHA-256 is `sha256` (hexadecimal); otherwise nothing
// is left and the result is false. Each wait is bounded by its step, as every download of the
// program folder is (`descarga_fichero`); called on the interface thread it runs off it, under the run's
// panel with «Cancelar». No message: `motivo`, when given, gets why it failed in the program's
// words. `ca`: certificates to trust instead of the system's.
bool DescargarFichero(const QString& nombre, const QString& direccion, const QString& sha256,
                      const QString& ca = {}, QString* motivo = nullptr);

// Starts a program with its arguments as given (never through a shell), or opens a document by
// the desktop's rules (abre_asociado). Does not wait. A failure shows the standard error message.
void AbrirConShell(const QString& programa, const QString& verbo, const QStringList& argumentos,
                   bool oculta);

}  // namespace tarnex
