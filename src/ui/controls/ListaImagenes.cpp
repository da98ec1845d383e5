#include "ui/controls/ListaImagenes.h"

#include "ui/controls/ErroresControles.h"
#include "ui/controls/RecursosControles.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace tarnex {

int ListaImagenes::Add(const QPixmap& imagen) {
    imagenes_.append(imagen);
    return Count();
}

const QPixmap& ListaImagenes::ListImage(int indice) const {
    if (indice < 1 || indice > Count())
        throw ErrorTarnex(errores_controles::IndiceFueraLimites,
                          QStringLiteral("El índice %1 está fuera de los límites de la lista de imágenes")
                              .arg(indice));
    return imagenes_.at(indice - 1);
}

QPixmap imagen_desactivada(const QPixmap& imagen) {
    if (imagen.isNull()) return imagen;
    QImage img = imagen.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = fila[x];
            // Grey, lifted towards white, so the drawing stays readable but plainly inactive.
            const int gris = qGray(p);
            const int claro = 110 + gris * 125 / 255;
            fila[x] = qRgba(claro, claro, claro, qAlpha(p) * 3 / 4);
        }
    }
    return QPixmap::fromImage(img);
}

const ListaImagenes& listaimagenesribbon() {
    static const ListaImagenes lista = [] {
        inicia_recursos_controles();
        ListaImagenes l;
        for (int k = 1; k <= 36; ++k) {
            QSvgRenderer dibujo(QStringLiteral(":/controles/iconos/%1.svg").arg(k, 2, 10, QLatin1Char('0')));
            QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            if (dibujo.isValid()) {
                QPainter p(&img);
                dibujo.render(&p);
            }
            const QPixmap activa = QPixmap::fromImage(img);
            l.Add(activa);
            l.Add(imagen_desactivada(activa));
        }
        return l;
    }();
    return lista;
}

}  // namespace tarnex
