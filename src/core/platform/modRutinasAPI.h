#pragma once

#include <QFont>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace tarnex {

// The few operating-system services the rest of the program needs, over Qt. Relative file names
// are taken inside the program folder; "\" and "/" both separate folders.

// Suspends the program for that many milliseconds (nothing is repainted meanwhile).
void espera(qint32 milisegundos);

// Opens a web ("http", "https", or a bare "www." address) or mail address, a folder or an
// existing document with the desktop's associated program. A program, a script or any other
// kind of file is never opened: that is refused with the standard error message. A missing file
// is passed over silently, as the desktop passes over a target it cannot open. The verb may be
// "open" (or empty, or "explore"); any other verb is refused. A mail address loses the query parts
// that would attach a file (any key holding "attach", whatever its letter case or encoding);
// subject, body, copies and the rest go as written. True when the desktop took the target; a
// caller whose user would otherwise be left with nothing can then say where the file is.
bool abre_asociado(const QString& destino, const QString& verbo = QStringLiteral("open"));

// Runs a program with the parameters text split into arguments (quotes group words); never
// through a shell. A program that cannot be started shows the standard error message.
void abre_asociado_parametros(const QString& programa, const QString& verbo,
                              const QString& parametros);

// Starts another instance of this program, with no arguments.
void abre_nueva_instancia();
// Replaces the start of the new instance (tests record it); an empty function puts it back.
void fija_nueva_instancia(std::function<void()> arranca);

// What abre_asociado would hand to the desktop: no value when it opens nothing. Throws
// ErrorTarnex for a target it refuses.
std::optional<QUrl> destino_escritorio(const QString& destino);
// Replaces the desktop opener (tests). An empty function puts QDesktopServices back.
void fija_apertura_escritorio(std::function<bool(const QUrl&)> abre);

// Private INI files in the ANSI code page with CR LF line ends. Section and key names match
// without regard to letter case; blanks around a value and one pair of enclosing quotes are
// dropped; a value comes back cut to 254 characters. A missing file, section or key, or an empty
// value, gives `defecto`.
QString lee_ini(const QString& fichero, const QString& seccion, const QString& clave,
                const QString& defecto = {});
// Writes the key, creating the file, section or key as needed; the rest of the file is kept.
// Throws ErrorTarnex when the file cannot be written.
void escribe_ini(const QString& fichero, const QString& seccion, const QString& clave,
                 const QString& valor);

// The name (without folder) of the first normal file matching the path or wildcard pattern,
// or the empty text.
QString busca_fichero(const QString& patron);
// True for an existing file (read-only and hidden included); false for a folder or nothing.
bool existe_archivo(const QString& ruta);
// The file name without its folder and without its last extension.
QString nombre_sin_extension(const QString& ruta);


// The kind of drive that holds the path, as three digits: "000" unknown, "001" no such place,
// "002" removable, "003" fixed, "004" network, "005" optical, "006" memory.
QString tipo_unidad(const QString& ruta);

// Prints a picture of the whole screen on the default printer.
void imprime_pantalla();

// Makes a font file (a name in the program folder) available to the program's windows and
// print engines for this run. True when the file gave exactly one font family. Nothing is
// written outside the program's own reach; `directo` makes no difference.
bool instala_fuente(const QString& nombre_fuente, const QString& fichero, bool directo);

// Gives the window's toolbar (its first direct QToolBar child, else the window itself) the font,
// with the size rounded to whole points. False when there is no window.
bool fuente_barra_herramientas(QWidget* ventana, const QFont& fuente);

}  // namespace tarnex
