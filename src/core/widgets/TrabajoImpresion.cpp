/*
 * Carries one print job from a configured QPrinter to its destination, by one of three routes
 * chosen in the constructor: a PDF file, a temporary PDF sent to the system queue, or Qt's own
 * print engine. The caller paints on dispositivo() and then calls entrega(), which destroys the
 * device to complete the output before renaming or sending it. Problems found while preparing the
 * job, and a failed rename, are thrown; the queue's answer to a sent PDF is returned. A job
 * destroyed without entrega() leaves the old destination file as it was.
 */
#include "core/widgets/TrabajoImpresion.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>

namespace tarnex {

namespace {

const QString NoAceptado = QStringLiteral("La impresora no ha aceptado el trabajo de impresión.");

std::unique_ptr<QPdfWriter> pdf(const QString& ruta, const QPrinter& a, const QString& nombre) {
    auto w = std::make_unique<QPdfWriter>(ruta);
    w->setResolution(a.resolution());
    w->setPageLayout(a.pageLayout());
    w->setTitle(nombre);
    w->setCreator(titulo_programa());
    return w;
}

}  // namespace

TrabajoImpresion::TrabajoImpresion(const QPrinter& a, const QString& nombre, const EleccionTrabajo& e) {
    opciones_.nombre = nombre.isEmpty() ? titulo_programa() : nombre;
    // At least one copy is asked for: 0 or a negative number becomes 1.
    opciones_.copias = std::max(1, e.copias);
    opciones_.intercalar = e.intercalar;
    opciones_.otras = e.cola;
    opciones_.papel = a.pageLayout().pageSize().key();
    opciones_.horizontal = a.pageLayout().orientation() == QPageLayout::Landscape;
    // 1 is long-edge binding, 2 short-edge and 0 one-sided. Automatic duplex is settled by
    // orientation: a landscape page gives 2, a portrait one 1.
    opciones_.doble_cara = a.duplex() == QPrinter::DuplexLongSide   ? 1
                           : a.duplex() == QPrinter::DuplexShortSide ? 2
                           : a.duplex() == QPrinter::DuplexAuto
                               ? (a.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1)
                               : 0;
    opciones_.grises = a.colorMode() == QPrinter::GrayScale;

    if (a.outputFormat() == QPrinter::PdfFormat) {
        tipo_ = Tipo::Fichero;
        destino_ = a.outputFileName();
        if (destino_.isEmpty()) throw ErrorImpresion(NoAceptado);
        // The new file goes beside the old one until it is whole.
        parcial_ = destino_ + QStringLiteral(".parcial");
        QFile::remove(parcial_);
        dispositivo_ = pdf(parcial_, a, opciones_.nombre);
        return;
    }

    destino_ = a.printerName();
    const RespuestaCola r = comprueba_impresora(destino_);
    if (!r.aceptado()) throw ErrorImpresion(texto_cola(r, destino_));
    if (cola_del_sistema()) {
        tipo_ = Tipo::Cola;
        temporal_ = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                     QStringLiteral("/tarnex-trabajo-XXXXXX.pdf"));
        if (!temporal_->open())
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("No se puede escribir el fichero \"%1\"")
                                  .arg(temporal_->fileTemplate()));
        // Closing keeps the file on disk and its unique name reserved, so the PDF writer can open
        // it by path; it is deleted when temporal_ is destroyed.
        temporal_->close();
        dispositivo_ = pdf(temporal_->fileName(), a, opciones_.nombre);
        return;
    }

    tipo_ = Tipo::MotorQt;
    auto p = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(destino_), QPrinter::HighResolution);
    p->setResolution(a.resolution());
    p->setPageLayout(a.pageLayout());
    p->setDuplex(a.duplex());
    p->setColorMode(a.colorMode());
    p->setCopyCount(opciones_.copias);
    p->setCollateCopies(opciones_.intercalar);
    p->setDocName(opciones_.nombre);
    // A second, non-owning pointer, kept for descarta(); dispositivo_ owns the printer.
    impresora_qt_ = p.get();
    dispositivo_ = std::move(p);
}

TrabajoImpresion::~TrabajoImpresion() {
    dispositivo_.reset();
    // Still set only if the rename never succeeded, so a delivered file is not touched. The device
    // goes first because it may still be writing here.
    if (!parcial_.isEmpty()) QFile::remove(parcial_);
}

QPagedPaintDevice& TrabajoImpresion::dispositivo() {
    // Not to be called after entrega(), which leaves no device; any painter on it must have ended
    // by then.
    return *dispositivo_;
}

RespuestaCola TrabajoImpresion::entrega() {
    dispositivo_.reset();
    impresora_qt_ = nullptr;
    switch (tipo_) {
        case Tipo::Fichero: {
            // One rename replaces the old file: there is never a moment without one.
            std::error_code ec;
            // On failure parcial_ keeps its name, so the destructor removes the unfinished copy.
            std::filesystem::rename(std::filesystem::path(parcial_.toStdU16String()),
                                    std::filesystem::path(destino_.toStdU16String()), ec);
            if (ec)
                throw ErrorTarnex(errores::ErrorEntradaSalida,
                                  QStringLiteral("No se puede escribir el fichero \"%1\"").arg(destino_));
            parcial_.clear();
            return {};
        }
        case Tipo::Cola: {
            const RespuestaCola r = envia_pdf(destino_, temporal_->fileName(), opciones_);
            temporal_.reset();
            return r;
        }
        case Tipo::MotorQt: return {};
    }
    return {};
}

// Has no effect on the two PDF routes, where impresora_qt_ is never set, nor after entrega(),
// which clears it.
void TrabajoImpresion::descarta() {
    // Qt's engine can only be asked to drop what it holds; the PDFs are removed with the job.
    if (impresora_qt_ && impresora_qt_->paintingActive()) impresora_qt_->abort();
}

}  // namespace tarnex
