// Build-time tool: draws the program's SVG icon as the PNG sizes of the desktop's icon theme,
// <salida>/<n>x<n>/apps/tarnex.png for each size given.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exit code 2 means bad arguments, 1 that the SVG could not be read or a PNG not written, and 0
// that each size was written. Sizes are handled one at a time, so the files already written stay
// when a later size fails.
int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: pinta_icono <icono.svg> <carpeta de salida> <tamaño>...\n");
        return 2;
    }
    QSvgRenderer dibujo(QString::fromLocal8Bit(argv[1]));
    if (!dibujo.isValid()) {
        std::fprintf(stderr, "pinta_icono: no se puede leer %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int lado = QByteArray(argv[i]).toInt();
        // toInt gives 0 for text that is no number, so "abc", "0" and "-16" are all refused here.
        if (lado <= 0) {
            std::fprintf(stderr, "pinta_icono: tamaño no válido: %s\n", argv[i]);
            return 2;
        }
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        dibujo.render(&p);
        p.end();
        const QString carpeta = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(lado);
        // mkpath also succeeds when the folder already exists, so a second run overwrites the
        // earlier PNG.
        if (!QDir().mkpath(carpeta) || !imagen.save(carpeta + QStringLiteral("/tarnex.png"), "PNG")) {
            std::fprintf(stderr, "pinta_icono: no se puede escribir en %s\n", qPrintable(carpeta));
            return 1;
        }
    }
    return 0;
}
