/*
 * Keeps each picture twice, as pixels at scale 1 and as an icon that can be drawn again at other
 * sizes, and builds the shared ribbon list from SVG resources. The two vectors grow together, so
 * one index serves both. An SVG icon carries an engine that renders when asked and remembers the
 * result for each pixel size.
 */
#include "ui/controls/ListaImagenes.h"

#include "ui/controls/ErroresControles.h"
#include "ui/controls/RecursosControles.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace tarnex {

namespace {

// Draws the SVG at the very size asked for: on a screen of pixel ratio 2 a 24 x 24 picture is
// drawn on 48 x 48 pixels, never as the small picture blown up.
class MotorSvg : public QIconEngine {
public:
    MotorSvg(QString ruta, bool desactivada) : ruta_(std::move(ruta)), desactivada_(desactivada) {}

    void paint(QPainter* p, const QRect& r, QIcon::Mode modo, QIcon::State estado) override {
        // The rectangle is in logical units. At ratio 2 a 24 x 24 one asks for 48 x 48 pixels, and
        // marking the result with the same ratio makes it cover 24 x 24 again.
        const qreal ratio = p->device() ? p->device()->devicePixelRatio() : 1.0;
        QPixmap px = pixmap((QSizeF(r.size()) * ratio).toSize(), modo, estado);
        px.setDevicePixelRatio(ratio);
        p->drawPixmap(r, px);
    }

    QPixmap pixmap(const QSize& tamano, QIcon::Mode, QIcon::State) override {
        if (tamano.isEmpty()) return {};
        // Width and height share one key. Mode and state are left out because the engine's look is
        // fixed when it is made.
        const quint64 clave = (quint64(tamano.width()) << 32) | quint32(tamano.height());
        const auto it = hechas_.constFind(clave);
        if (it != hechas_.constEnd()) return *it;
        QImage img(tamano, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QSvgRenderer dibujo(ruta_);
        // A file that cannot be read leaves the picture transparent; that result is remembered as
        // well, so it is not tried again at this size.
        if (dibujo.isValid()) {
            QPainter p(&img);
            dibujo.render(&p, QRectF(QPointF(0, 0), QSizeF(tamano)));
        }
        QPixmap px = QPixmap::fromImage(img);
        if (desactivada_) px = imagen_desactivada(px);
        hechas_.insert(clave, px);
        return px;
    }

    QSize actualSize(const QSize& tamano, QIcon::Mode, QIcon::State) override { return tamano; }
    QIconEngine* clone() const override { return new MotorSvg(ruta_, desactivada_); }
    QString key() const override { return QStringLiteral("tarnex-svg"); }

private:
    QString ruta_;
    bool desactivada_;
    QHash<quint64, QPixmap> hechas_;
};

}  // namespace

QIcon dibujo_svg(const QString& ruta, bool desactivada) {
    return QIcon(new MotorSvg(ruta, desactivada));
}

int ListaImagenes::Add(const QPixmap& imagen) {
    imagenes_.append(imagen);
    dibujos_.append(QIcon(imagen));
    return Count();
}

int ListaImagenes::Add(const QIcon& dibujo, const QSize& tamano) {
    // The ratio is fixed at 1.0 so that ListImage gives the same pixel size on any screen.
    imagenes_.append(dibujo.pixmap(tamano, 1.0));
    dibujos_.append(dibujo);
    return Count();
}

const QPixmap& ListaImagenes::ListImage(int indice) const {
    if (indice < 1 || indice > Count())
        throw ErrorTarnex(errores_controles::IndiceFueraLimites,
                          QStringLiteral("El índice %1 está fuera de los límites de la lista de imágenes")
                              .arg(indice));
    return imagenes_.at(indice - 1);
}

QIcon ListaImagenes::ListIcon(int indice) const {
    // Called for its range check: it throws before the icon vector is touched.
    ListImage(indice);
    return dibujos_.at(indice - 1);
}

QPixmap imagen_desactivada(const QPixmap& imagen) {
    if (imagen.isNull()) return imagen;
    // In this format colour is not multiplied by alpha, so the two can be changed independently
    // below.
    QImage img = imagen.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = fila[x];
            // Grey, lifted towards white, so the drawing stays readable but plainly inactive.
            const int gris = qGray(p);
            // Black becomes 110 and white 235; an opaque pixel drops to alpha 191.
            const int claro = 110 + gris * 125 / 255;
            fila[x] = qRgba(claro, claro, claro, qAlpha(p) * 3 / 4);
        }
    }
    return QPixmap::fromImage(img);
}

const ListaImagenes& listaimagenesribbon() {
    static const ListaImagenes lista = [] {
        // Must run before the first Add, which renders its SVG from the resources at once.
        inicia_recursos_controles();
        ListaImagenes l;
        for (int k = 1; k <= 36; ++k) {
            // k = 7 reads 07.svg and fills indexes 13 and 14.
            const QString ruta = QStringLiteral(":/controles/iconos/%1.svg").arg(k, 2, 10, QLatin1Char('0'));
            l.Add(dibujo_svg(ruta), QSize(24, 24));
            l.Add(dibujo_svg(ruta, true), QSize(24, 24));
        }
        return l;
    }();
    return lista;
}

}  // namespace tarnex
