/*
 * Draws the embedded SVG into one icon of eight square bitmaps and gives the application that icon
 * and its desktop file name.
 */
#include "app/IdentidadEscritorio.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void inicia_recursos_escritorio() { Q_INIT_RESOURCE(escritorio); }

namespace tarnex {

QIcon icono_programa() {
    inicia_recursos_escritorio();
    // Drawn here rather than left to Qt's SVG icon plugin, which an installation may lack.
    QSvgRenderer dibujo(QStringLiteral(":/escritorio/tarnex.svg"));
    QIcon icono;
    // An SVG that fails to load gives a null icon, not an error.
    if (!dibujo.isValid()) return icono;
    for (const int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before drawing.
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        dibujo.render(&p);
        p.end();
        icono.addPixmap(QPixmap::fromImage(imagen));
    }
    return icono;
}

void instala_identidad_escritorio() {
    QGuiApplication::setDesktopFileName(QStringLiteral("tarnex"));
    QGuiApplication::setWindowIcon(icono_programa());
}

}  // namespace tarnex
