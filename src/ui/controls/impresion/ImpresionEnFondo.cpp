#include "ui/controls/impresion/ImpresionEnFondo.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Mensajes.h"
#include "core/widgets/EjecucionFondo.h"
#include "core/widgets/Impresora.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>
#include <QThread>
#include <QApplication>
#include <QWidget>
#include <filesystem>

namespace tarnex {

void aviso_impresion_cancelada(const QString& fichero, const QString& que, QWidget* ventana) {
    const QString hecho = !fichero.isEmpty()
                              ? QStringLiteral("No se ha generado el fichero ") + QFileInfo(fichero).fileName() +
                                    QLatin1Char('.')
                              : QStringLiteral("No se ha impreso ") + que + QLatin1Char('.');
    MsgBox(mensaje_cancelado(hecho), Botones::Aceptar, Icono::Informacion,
           ventana && !ventana->windowTitle().isEmpty() ? ventana->windowTitle() : titulo_programa());
}

bool ejecuta_impresion(QWidget* ventana, const std::function<void(Avance&)>& trabajo,
                       const OpcionesEjecucion& opciones) {
    if (QThread::currentThread() == qApp->thread()) return ejecuta_en_fondo(ventana, trabajo, opciones);
    Avance avance;
    try {
        trabajo(avance);
    } catch (const ProcesoCancelado&) {
        return false;
    }
    return !avance.detenida();
}

bool imprime_en_fondo(QPrinter* impresora, const ImpresionFondo& o, const std::function<void(Avance&)>& trabajo,
                      const std::function<void()>& descarta) {
    // The new PDF goes beside the old one until it is whole.
    QString destino, parcial;
    if (impresora && o.termina && !impresora->paintingActive() &&
        impresora->outputFormat() == QPrinter::PdfFormat && !impresora->outputFileName().isEmpty()) {
        destino = impresora->outputFileName();
        parcial = destino + QStringLiteral(".parcial");
        QFile::remove(parcial);
        impresora->setOutputFileName(parcial);
    }
    const auto devuelve = qScopeGuard([&] {
        if (!destino.isEmpty() && !impresora->paintingActive()) impresora->setOutputFileName(destino);
    });

    OpcionesEjecucion opciones;
    opciones.texto = o.texto;
    bool completo = false;
    try {
        completo = ejecuta_impresion(
            o.ventana,
            [&](Avance& a) {
                try {
                    trabajo(a);
                } catch (...) {
                    descarta();
                    throw;
                }
                if (a.detenida()) descarta();
            },
            opciones);
    } catch (...) {
        if (!parcial.isEmpty()) QFile::remove(parcial);
        throw;
    }
    if (!completo) {
        if (!parcial.isEmpty()) QFile::remove(parcial);
        aviso_impresion_cancelada(destino, o.que, o.ventana);
        return false;
    }
    if (!parcial.isEmpty() && QFile::exists(parcial)) {
        // One rename replaces the old file: there is never a moment without one.
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(parcial.toStdU16String()),
                                std::filesystem::path(destino.toStdU16String()), ec);
        if (ec) {
            QFile::remove(parcial);
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("No se puede escribir el fichero \"%1\"").arg(destino));
        }
    }
    return true;
}

bool imprime_en_fondo(const ImpresionFondo& opciones, const std::function<void(Avance&)>& trabajo) {
    Impresora& p = Printer();
    return imprime_en_fondo(&p.qprinter(), opciones, trabajo, [&p] { p.KillDoc(); });
}

}  // namespace tarnex
