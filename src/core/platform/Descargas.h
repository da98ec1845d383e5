#pragma once

#include "core/services/PeticionHttp.h"

#include <QString>
#include <functional>

class QWidget;

namespace tarnex {

// Downloads the program makes by itself into the program folder. Every address and every
// expected digest is an installation setting (section "Instalación") without a built-in value:
//   "DireccionFondos"            folder address of the background pictures (the name is appended)
//   "DireccionAsistenciaRemota"  the remote-assistance program, "HuellaAsistenciaRemota" its SHA-256
//   "DireccionMultipuesto"       the multi-workstation installer, "HuellaMultipuesto" its SHA-256
//   "DireccionVideoPuestoRed"    the explanatory video of the network workstation
// Only http and https are fetched, certificates verified, and a download replaces its file only
// once it is whole and has passed its check: an interrupted, stopped or refused one leaves the old
// file (or no file) as it was. Each wait is bounded by its step: to connect and ask
// ("EsperaDescargaConexion" of "Opciones", 30 s), and between two blocks of the file
// ("EsperaDescargaDatos", 60 s). The commands that wait for a download do it off the interface
// thread, under the run's panel with its «Cancelar».

// Fetches `direccion` into `destino` (absolute). `acepta` sees the fetched file under a passing
// name before it takes the place of `destino`; false throws it away. True when `destino` was
// replaced. `parar`, asked every tenth of a second, ends it. `ca`: the authorities the server's
// certificate must chain to (empty: the system's). Failures report nothing but what `http` gets:
// how the request ended (untouched when the passing file could not even be written).
bool descarga_fichero(const QString& direccion, const QString& destino,
                      const std::function<bool(const QString& temporal)>& acepta = {},
                      const std::function<bool()>& parar = {}, const QString& ca = {},
                      ResultadoHttp* http = nullptr);

// The SHA-256 of a file in lower-case hexadecimal, or empty when it cannot be read.
QString huella_sha256(const QString& fichero);
// The file's SHA-256 equals `huella` (hexadecimal, any case); an empty `huella` matches nothing.
bool coincide_huella(const QString& fichero, const QString& huella);

// The main window's background picture `ImagenFondo`: fetched when there is a connection and the
// file is missing from the program folder or today is the first of a month. Kept only when it is a
// picture. Reports nothing; true when the picture was replaced. It only waits on the network: the
// main window calls it on a worker and `parar` ends it.
bool DescargarFondo(const std::function<bool()>& parar = {});

// "REMOTO.exe" into the program folder, kept only when its SHA-256 matches "HuellaAsistenciaRemota".
// Reports nothing.
void DescargarAsistenciaRemota(const std::function<bool()>& parar = {});

// The remote-assistance command: "REMOTO.exe" is fetched when it is missing, then started (no
// arguments, not waited for) only while its SHA-256 matches "HuellaAsistenciaRemota". A program
// that is not there after that, or that this desktop cannot start, gives the not-available
// message; one whose digest does not match the standard error message, and it is not started. The
// download runs off the interface thread as a run of `ventana`; a stop says so and starts nothing.
void AsistenciaRemota(QWidget* ventana = nullptr);

// The installer "tarnex_Multipuesto.exe", with its own messages: the notice before the download,
// then "Fichero Descargado" when the installer is there (kept only when its digest matches
// "HuellaMultipuesto"). The download runs off the interface thread as a run of `ventana`; a stop
// says that nothing was kept.
void DescargarMultipuesto(QWidget* ventana = nullptr);

// Names of the downloaded programs in the program folder.
QString fichero_asistencia_remota();
QString fichero_multipuesto();

}  // namespace tarnex
