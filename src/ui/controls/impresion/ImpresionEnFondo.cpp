/*
 * Runs a print or export job that the user can stop, and cleans up when it does not reach its end.
 * The general imprime_en_fondo wraps the work so that the discard callback runs on the thread that
 * did the work, and passes it to ejecuta_impresion. The short overload takes the destination from
 * Printer() and discards with KillDoc.
 */
#include "ui/controls/impresion/ImpresionEnFondo.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"

#include <QFileInfo>
#include <QPrinter>
#include <QThread>
#include <QApplication>
#include <QWidget>

namespace tarnex {

void aviso_impresion_cancelada(const QString& fichero, const QString& que, QWidget* ventana) {
    const QString hecho = !fichero.isEmpty()
                              ? QStringLiteral("No se ha generado el fichero ") + QFileInfo(fichero).fileName() +
                                    QLatin1Char('.')
                              : QStringLiteral("No se ha impreso ") + que + QLatin1Char('.');
    MsgBox(mensaje_cancelado(hecho), Botones::Aceptar, Icono::Informacion,
           ventana && !ventana->windowTitle().isEmpty() ? ventana->windowTitle() : titulo_programa());
}

void aviso_impresora_ocupada() {
    MsgBox(texto_impresora_ocupada(), Botones::Aceptar, Icono::Informacion);
}

void aviso_sin_campos() {
    MsgBox(QStringLiteral("No hay ningún campo que imprimir."), Botones::Aceptar, Icono::Informacion);
}

bool ejecuta_impresion(QWidget* ventana, const std::function<void(Avance&)>& trabajo,
                       const OpcionesEjecucion& opciones) {
    // On any other thread the work runs here with an Avance of its own and no panel.
    // ProcesoCancelado and a stop noted in that Avance both come back as false, while other
    // exceptions go on to the caller.
    if (QThread::currentThread() == qApp->thread()) return ejecuta_en_fondo(ventana, trabajo, opciones);
    Avance avance;
    try {
        trabajo(avance);
    } catch (const ProcesoCancelado&) {
        return false;
    }
    return !avance.detenida();
}

bool imprime_en_fondo(const QString& fichero, const ImpresionFondo& o,
                      const std::function<void(Avance&)>& trabajo, const std::function<void()>& descarta) {
    OpcionesEjecucion opciones;
    opciones.texto = o.texto;
    const bool completo = ejecuta_impresion(
        o.ventana,
        [&](Avance& a) {
            try {
                trabajo(a);
            } catch (...) {
                descarta();
                throw;
            }
            // Work that notices the stop may return normally instead of throwing, so its job has
            // to be discarded here too.
            if (a.detenida()) descarta();
        },
        opciones);
    if (!completo) {
        if (o.turno) o.turno->deja();
        aviso_impresion_cancelada(fichero, o.que, o.ventana);
        return false;
    }
    return true;
}

bool imprime_en_fondo(const ImpresionFondo& opciones, const std::function<void(Avance&)>& trabajo) {
    Impresora& p = Printer();
    const QPrinter& q = p.qprinter();
    // The name is kept only for PDF output; left empty, it makes the stop message say "No se ha
    // impreso".
    const QString fichero = q.outputFormat() == QPrinter::PdfFormat ? q.outputFileName() : QString();
    return imprime_en_fondo(fichero, opciones, trabajo, [&p] { p.KillDoc(); });
}

}  // namespace tarnex
