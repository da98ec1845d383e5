#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tarnex {

enum class Icono { Ninguno, Informacion, Pregunta, Exclamacion, Critico };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No, Reintentar };
enum class Puntero { Normal, Espera };

// Everything the program says to the user or asks of them passes through this one interface: the
// program shows Qt dialogs, tests script the answers and read back what was shown.
class InterfazMensajes {
public:
    virtual ~InterfazMensajes() = default;

    // A message box; returns the button pressed.
    virtual Respuesta mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo) = 0;

    // A one-value question. `oculto` masks what is typed (passwords). No value when cancelled.
    virtual std::optional<QString> pide_texto(const QString& pregunta, const QString& titulo,
                                              const QString& defecto, bool oculto) = 0;

    // A series and number question for a new document of the kind `documento`; gives the two
    // texts joined when accepted.
    virtual std::optional<QString> pide_serie_numero(const QString& pregunta,
                                                     const QString& documento,
                                                     const QString& serie,
                                                     const QString& numero) = 0;

    // Where to save a file: the save dialog, proposing `propuesto` (a full path) and offering the
    // file types of `filtro` ("Ficheros XML (*.xml)"). The full path chosen; no value when
    // cancelled. Answered as cancelled where nothing can be asked.
    virtual std::optional<QString> pide_fichero_guardar(const QString& titulo, const QString& propuesto,
                                                        const QString& filtro) {
        (void)titulo, (void)propuesto, (void)filtro;
        return std::nullopt;
    }

    // A message box whose `resumen` is shown whole and whose `detalle` (a list however long) is
    // shown below it in a box that scrolls, so that the message fits the screen with its
    // buttons; returns the button pressed. Where an interface has no such box the detail follows
    // the summary.
    virtual Respuesta mensaje_con_detalle(const QString& resumen, const QString& detalle, Botones botones, Icono icono,
                                          const QString& titulo) {
        return mensaje(detalle.isEmpty() ? resumen : resumen + QStringLiteral("\n\n") + detalle, botones, icono, titulo);
    }

    // The shared wait window; a second call replaces the text of the one shown.
    virtual void muestra_espera(const QString& texto) = 0;
    virtual void oculta_espera() = 0;

    // The screen's mouse pointer.
    virtual void puntero(Puntero p) = 0;
};

// The interface in use: the one a test installed, else the desktop's (installed by the program at
// start-up), else a silent one that writes each message to the debug output and answers Cancel.
// Called from a long run's worker thread, every message is shown by the interface thread and the
// worker waits for its answer.
InterfazMensajes& mensajes();

// Runs `accion` on the interface thread, waiting for it (at once when called there).
void en_interfaz(const std::function<void()>& accion);
// Installs `m` (not owned) over the desktop's; nullptr takes it away again.
void fija_interfaz_mensajes(InterfazMensajes* m);
// Installs the desktop's interface (not owned).
void fija_interfaz_escritorio(InterfazMensajes* m);

// A message box with the program title unless another title is given.
Respuesta MsgBox(const QString& texto, Botones botones = Botones::Aceptar,
                 Icono icono = Icono::Ninguno, const QString& titulo = {});
// The same with a detail that scrolls below the summary (`mensaje_con_detalle`).
Respuesta MsgBoxDetalle(const QString& resumen, const QString& detalle, Botones botones = Botones::Aceptar,
                        Icono icono = Icono::Ninguno, const QString& titulo = {});

}  // namespace tarnex
