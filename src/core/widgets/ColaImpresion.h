#pragma once

// The print system behind the program's printer: whether a printer can take a job, and the
// handing of a whole job to its queue, with the system's answer. Where CUPS runs (built with
// libcups), a job is a PDF given to the queue through CUPS's own API, so the program learns
// whether the queue took it; elsewhere Qt's engine prints and says nothing of the queue, and
// these routines answer for what Qt knows (the printer is installed).

#include <QString>
#include <QStringList>

namespace tarnex {

enum class EstadoCola {
    Aceptado,      // the queue took the job (or can take one)
    SinServicio,   // the print service does not answer
    NoExiste,      // no printer of that name
    NoAcepta,      // the printer refuses jobs
    Fallido,       // the job could not be made
};

struct RespuestaCola {
    EstadoCola estado = EstadoCola::Aceptado;
    int trabajo = 0;     // the job's number in the queue, when one was made
    QString detalle;     // the print system's own words
    bool aceptado() const { return estado == EstadoCola::Aceptado; }
};

// The user's message for an answer that is not Aceptado (empty for Aceptado).
QString texto_cola(const RespuestaCola& r, const QString& impresora);

struct OpcionesCola {
    QString nombre;         // the job's name in the queue
    int copias = 1;
    bool intercalar = false;
    int doble_cara = 0;     // 0 one side, 1 long edge, 2 short edge
    bool grises = false;
    bool horizontal = false;
    QString papel;          // the paper's key ("A4")
    // Further options of the print system, name and value in turn (a page range, pages per
    // sheet), as its print dialog sets them.
    QStringList otras;
};

// Whether jobs go to the queues through the print system's API (else through Qt's engine).
bool cola_del_sistema();
// Whether the print service answers.
bool servicio_impresion_responde();
// Whether the printer exists and accepts jobs now.
RespuestaCola comprueba_impresora(const QString& impresora);
// Hands a whole PDF to the printer's queue. Only with cola_del_sistema().
RespuestaCola envia_pdf(const QString& impresora, const QString& pdf, const OpcionesCola& o);

// Makes the desktop's printers the installed ones (hay_impresoras), and the print service's
// silence what the notice of an empty list says.
void instala_impresoras_del_sistema();

}  // namespace tarnex
