#include "printing/lienzo/LienzoPintor.h"

#include "core/base/ErrorTarnex.h"
#include "core/widgets/Impresora.h"
#include "core/widgets/TrabajoImpresion.h"

#include <QPageSize>
#include <QPrinter>

namespace tarnex::impresion {

LienzoPintor::LienzoPintor(QPrinter& impresora)
    : impresora_(impresora), resolucion_(impresora.resolution()) {}

LienzoPintor::LienzoPintor(Impresora& impresora)
    : impresora_(impresora.qprinter()), programa_(&impresora),
      resolucion_(impresora.qprinter().resolution()) {}

LienzoPintor::~LienzoPintor() {
    // A job never ended is never handed over.
    if (trabajo_) trabajo_->descarta();
    if (pintor_.isActive()) pintor_.end();
}

QString LienzoPintor::fichero() const {
    return impresora_.outputFormat() == QPrinter::PdfFormat ? impresora_.outputFileName() : QString();
}

QPagedPaintDevice& LienzoPintor::destino() {
    if (trabajo_) return trabajo_->dispositivo();
    return impresora_;
}

bool LienzoPintor::necesita_impresora() const {
    return impresora_.outputFormat() == QPrinter::NativeFormat;
}

double LienzoPintor::ScaleWidth() const {
    return impresora_.pageLayout().paintRectPixels(static_cast<int>(resolucion_)).width() * 2.54 /
           resolucion_;
}

double LienzoPintor::ScaleHeight() const {
    return impresora_.pageLayout().paintRectPixels(static_cast<int>(resolucion_)).height() * 2.54 /
           resolucion_;
}

const QFont& LienzoPintor::fuente() {
    if (!fuente_valida_ || !(fuente_hecha_ == Fuente)) {
        QFont f(Fuente.nombre);
        if (Fuente.tamano > 0) f.setPointSizeF(Fuente.tamano);
        f.setBold(Fuente.negrita);
        f.setItalic(Fuente.cursiva);
        f.setUnderline(Fuente.subrayado);
        qfuente_ = f;
        fuente_hecha_ = Fuente;
        fuente_valida_ = true;
        metrica_.reset();
    }
    return qfuente_;
}

const QFontMetricsF& LienzoPintor::metrica() {
    const QFont& f = fuente();
    if (!metrica_) metrica_ = std::make_unique<QFontMetricsF>(f, &impresora_);
    return *metrica_;
}

double LienzoPintor::ancho_texto(const QString& texto) {
    return metrica().horizontalAdvance(texto) * 2.54 / resolucion_;
}

double LienzoPintor::alto_linea() {
    return metrica().lineSpacing() * 2.54 / resolucion_;
}

QPainter* LienzoPintor::pintor() {
    if (fallo_ || terminado_) return nullptr;
    if (!pintor_.isActive()) {
        if (programa_) {
            // The printer is asked before the first page is drawn.
            try {
                trabajo_ = std::make_unique<TrabajoImpresion>(impresora_, nombre_trabajo, programa_->eleccion());
            } catch (const ErrorTarnex& e) {
                fallo_ = true;
                mensaje_ = e.descripcion();
                return nullptr;
            }
        }
        if (!pintor_.begin(&destino())) {
            fallo_ = true;
            trabajo_.reset();
            return nullptr;
        }
        pintor_con_fuente_ = false;
    }
    const QFont& f = fuente();
    if (!pintor_con_fuente_ || !(f == fuente_pintor_)) {
        pintor_.setFont(f);
        fuente_pintor_ = f;
        pintor_con_fuente_ = true;
    }
    return &pintor_;
}

void LienzoPintor::escribe(double x, double y, const QString& texto) {
    QPainter* p = pintor();
    if (!p) return;
    p->setPen(color_rgb(ForeColor));
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QRectF r(px(x), px(y), 1e6, 1e6);
    p->drawText(r, Qt::AlignLeft | Qt::AlignTop, t);
}

QRectF LienzoPintor::rectangulo(double x1, double y1, double x2, double y2) const {
    return QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2))).normalized();
}

void LienzoPintor::Line(double x1, double y1, double x2, double y2, qint32 color) {
    CurrentX = x2;
    CurrentY = y2;
    QPainter* p = pintor();
    if (!p) return;
    p->setPen(QPen(color_rgb(color), resolucion_ / 96.0));
    p->drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void LienzoPintor::Cuadro(double x1, double y1, double x2, double y2, qint32 color) {
    CurrentX = x2;
    CurrentY = y2;
    QPainter* p = pintor();
    if (!p) return;
    p->setPen(QPen(color_rgb(color), resolucion_ / 96.0));
    p->setBrush(Qt::NoBrush);
    p->drawRect(rectangulo(x1, y1, x2, y2));
}

void LienzoPintor::CuadroRelleno(double x1, double y1, double x2, double y2, qint32 color) {
    CurrentX = x2;
    CurrentY = y2;
    QPainter* p = pintor();
    if (!p) return;
    p->setPen(QPen(color_rgb(color), resolucion_ / 96.0));
    p->setBrush(color_rgb(color));
    p->drawRect(rectangulo(x1, y1, x2, y2));
    p->setBrush(Qt::NoBrush);
}

double LienzoPintor::PaintPicture(const QImage& imagen, double x, double y) {
    if (imagen.isNull()) return 0;
    const double ancho = imagen.width() * 2.54 / 96.0, alto = imagen.height() * 2.54 / 96.0;
    if (QPainter* p = pintor())
        p->drawImage(QRectF(px(x), px(y), px(ancho), px(alto)), imagen);
    return alto;
}

void LienzoPintor::PintaImagen(const QImage& imagen, double x, double y, double ancho, double alto) {
    if (imagen.isNull()) return;
    QPainter* p = pintor();
    if (!p) return;
    // Scaled pictures are the codes a reader decodes: kept lossless in a PDF, never as a JPEG.
    p->save();
    p->setRenderHint(QPainter::LosslessImageRendering);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRectF(px(x), px(y), px(ancho), px(alto)), imagen);
    p->restore();
}

void LienzoPintor::NewPage() {
    if (pintor() && !destino().newPage()) fallo_ = true;
    CurrentX = CurrentY = 0;
}

bool LienzoPintor::EndDoc() {
    if (terminado_) return !fallo_;
    // A job that drew nothing still hands over its one (empty) page.
    pintor();
    if (pintor_.isActive() && !pintor_.end()) fallo_ = true;
    terminado_ = true;
    CurrentX = CurrentY = 0;
    if (trabajo_) {
        std::unique_ptr<TrabajoImpresion> t = std::move(trabajo_);
        if (fallo_) {
            t->descarta();
        } else {
            try {
                const RespuestaCola r = t->entrega();
                if (!r.aceptado()) {
                    fallo_ = true;
                    mensaje_ = texto_cola(r, t->destino());
                }
            } catch (const ErrorTarnex& e) {
                fallo_ = true;
                mensaje_ = e.descripcion();
            }
        }
    }
    return !fallo_;
}

void LienzoPintor::descarta() {
    if (pintor_.isActive()) {
        if (trabajo_)
            trabajo_->descarta();
        else
            impresora_.abort();
        pintor_.end();
    }
    trabajo_.reset();
    terminado_ = true;
    CurrentX = CurrentY = 0;
}

void LienzoPintor::fija_pagina(std::optional<QSizeF> twips, bool horizontal) {
    if (pintor_.isActive()) return;   // the job has begun: too late for this one
    if (!guardado_) guardado_ = impresora_.pageLayout();
    if (twips && twips->width() > 0 && twips->height() > 0) {
        const QSizeF mm(twips->width() / 56.7, twips->height() / 56.7);
        impresora_.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(),
                                         QPageSize::ExactMatch));
    }
    if (horizontal) impresora_.setPageOrientation(QPageLayout::Landscape);
}

void LienzoPintor::restaura() {
    if (pintor_.isActive()) return;
    if (guardado_) impresora_.setPageLayout(*guardado_);
    guardado_.reset();
}

}  // namespace tarnex::impresion
