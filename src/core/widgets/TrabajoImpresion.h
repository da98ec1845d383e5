#pragma once

#include "core/widgets/ColaImpresion.h"

#include <QString>
#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QTemporaryFile;

namespace tarnex {

// What the print dialog chose for the prints of the command that opened it, beyond the printer
// and its page: the copies and the print system's own options (a page range, pages per sheet).
struct EleccionTrabajo {
    int copias = 1;
    bool intercalar = false;
    QStringList cola;   // name and value in turn
};

// One print job of the program's printer, drawn on a device of its own made afresh from the
// printer's settings: a painter begun on a device that printed before starts from that job's pen,
// and the first black texts came out in the last job's colour. The job carries its name.
//
// A job for a queue of the print system is drawn to a temporary PDF and handed to the queue only
// when it ends whole, so a stopped job sends nothing; a job for a PDF file is written beside the
// file and takes its place at the end; without a print system it is drawn on Qt's own engine.
class TrabajoImpresion {
public:
    // Throws ErrorImpresion, before anything is drawn, when the printer cannot take a job now
    // (gone, refusing jobs, the print service not answering).
    TrabajoImpresion(const QPrinter& ajustes, const QString& nombre, const EleccionTrabajo& eleccion = {});
    ~TrabajoImpresion();

    QPagedPaintDevice& dispositivo();
    // The painter on the device ended whole: hands the job over and says what became of it.
    RespuestaCola entrega();
    // Throws the job away: nothing of it reaches the printer or the file.
    void descarta();
    // The printer or file the job goes to, for messages.
    const QString& destino() const { return destino_; }

private:
    enum class Tipo { Cola, Fichero, MotorQt };
    Tipo tipo_;
    QString destino_;
    QString parcial_;
    OpcionesCola opciones_;
    std::unique_ptr<QTemporaryFile> temporal_;
    std::unique_ptr<QPagedPaintDevice> dispositivo_;
    QPrinter* impresora_qt_ = nullptr;
};

}  // namespace tarnex
