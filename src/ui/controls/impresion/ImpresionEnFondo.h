#pragma once

// A print job of many pages made off the interface thread: the pages are painted on a worker
// (a QPainter on a printer or a PDF file may be used there), the window stays alive with its
// «Cancelar» and Escape, and a job that stops is thrown away whole: the job of a printer goes to
// its queue only when it ends, and one printed to a PDF file takes the file's place only then
// (TrabajoImpresion), so a stop or a failure sends nothing and leaves the file that was there.

#include "core/base/Avance.h"
#include "core/widgets/EjecucionFondo.h"

#include <QString>
#include <functional>

class QWidget;

namespace tarnex {

class TurnoImpresora;

struct ImpresionFondo {
    QWidget* ventana = nullptr;   // the window the run belongs to
    QString texto;                // the panel's label ("Imprimiendo...")
    QString que;                  // what is printed, for the stop's message ("el listado")
    TurnoImpresora* turno = nullptr;   // the print's turn: given back, the job thrown away, before
                                       // the stop's message
};

// Runs `trabajo` on a worker, drawing through whatever painter it uses, and `descarta` (on the
// worker) when the work stops or fails. True when it ran to its end. A stop says what was not
// done ("Proceso cancelado. No se ha generado el fichero X." for the PDF file `fichero`, empty
// for a printer); a failure of the work is thrown again here, after the job was thrown away.
bool imprime_en_fondo(const QString& fichero, const ImpresionFondo& opciones,
                      const std::function<void(Avance&)>& trabajo, const std::function<void()>& descarta);

// The same on the program's printer (Printer()), whose KillDoc throws the job away.
bool imprime_en_fondo(const ImpresionFondo& opciones, const std::function<void(Avance&)>& trabajo);

// ejecuta_en_fondo for a print or an export; called by a run that is already on a worker, the
// work runs there, in place.
bool ejecuta_impresion(QWidget* ventana, const std::function<void(Avance&)>& trabajo,
                       const OpcionesEjecucion& opciones);

// A print refused because another one is still on the printer (texto_impresora_ocupada).
void aviso_impresora_ocupada();

// A list or grid with no column to print: "No hay ningún campo que imprimir."
void aviso_sin_campos();

// The message of a print or a file stopped by the user: the file not made, or the job not printed.
void aviso_impresion_cancelada(const QString& fichero, const QString& que, QWidget* ventana = nullptr);

}  // namespace tarnex
