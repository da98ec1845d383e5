/*
 * Gives a ribbon theme its set name, its colours and its pictures. A picture goes from an SVG in
 * the program's resources to a temporary file, from there through the SVG renderer into an image,
 * and comes back as a pixmap once the file is deleted. The temporary-file helpers serve that path,
 * and their failures carry a source that starts with the program's name.
 */
#include "ui/controls/TemasRibbon.h"

#include "ui/controls/ErroresControles.h"
#include "ui/controls/RecursosControles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryFile>
#include <QVector>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnex {

QString conjunto_tema(int tema) {
    switch (tema) {
        case 0: return QStringLiteral("BLACK");
        case 1: return QStringLiteral("BLUE");
        case 2: return QStringLiteral("SILVER");
        default: return {};
    }
}

ColoresTema colores_tema(int tema) {
    switch (tema) {
        case 1: return {0xB86A3E, 0x8B4215, 0x8B4215, 0x8B4215, 0xDAB08E, 0x8B4215};
        case 2: return {0x6A625C, 0x6A625C, 0x6A625C, 0x6A625C, 0xDDD4D0, 0x6A625C};
        default:
            // The cast is needed because 0x80000008 does not fit a signed 32-bit integer and
            // braces refuse a narrowing conversion; the stored value is negative, unlike the
            // 0xBBGGRR ones.
            return {0xFFFFFF, 0xFFFFFF, 0x000000, static_cast<qint32>(0x80000008), 0x464646,
                    0xFFFFFF};
    }
}

const QVector<int>& numeros_piezas_tema() {
    // Built on the first call and kept, so the returned reference stays valid: 3 numbers plus the
    // 23 from 118 to 140, 26 in total.
    static const QVector<int> numeros = [] {
        QVector<int> n{101, 102, 103};
        for (int i = 118; i <= 140; ++i) n.append(i);
        return n;
    }();
    return numeros;
}

QString nombre_programa() {
    QString n = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (n.isEmpty()) n = QCoreApplication::applicationName();
    return n;
}

QString SystemErrorText(long codigo) {
    if (codigo == 0) return {};
    const QString t = QString::fromLocal8Bit(std::strerror(static_cast<int>(codigo)));
    // The C library names codes it does not know instead of giving nothing.
    if (t.startsWith(QStringLiteral("Unknown error"))) return {};
    return t;
}

namespace {

ErrorConOrigen error_sistema(int codigo, const QString& origen) {
    // A bitwise or, not a sum: code 2 gives 10002, but 16 gives 10000 because 10000 already has
    // that bit.
    return ErrorConOrigen(static_cast<long>(codigo) | 10000L, SystemErrorText(codigo),
                          nombre_programa() + origen);
}

}  // namespace

QString TempFolder() {
    const QString t = QDir::tempPath();
    if (t.isEmpty()) throw error_sistema(ENOENT, QStringLiteral(".cAniCursor"));
    return t;
}

QString TempFileName(const QString& prefijo, const QString& carpeta) {
    const QString dir = carpeta.isEmpty() ? TempFolder() : carpeta;
    QTemporaryFile f(QDir(dir).filePath(prefijo + QStringLiteral("XXXXXX.tmp")));
    // The file must outlive this object, whose destructor would otherwise delete it; the caller
    // has to remove it.
    f.setAutoRemove(false);
    // Cleared so that an older failure is not taken for this one; if opening fails and errno is
    // still 0, EACCES is reported.
    errno = 0;
    if (!f.open()) throw error_sistema(errno ? errno : EACCES, QStringLiteral(".cAniCursor"));
    const QString ruta = f.fileName();
    f.close();
    return ruta;
}

void DeleteFileQuietly(const QString& ruta) {
    if (ruta.isEmpty()) return;
    QFile::remove(ruta);
}

QPixmap LoadThemePicture(int numero, const QString& conjunto, qreal escala) {
    inicia_recursos_controles();
    // Declared outside the try so that the handler can delete the file; it is still empty if the
    // failure came before the file existed, and then nothing is deleted.
    QString ruta;
    try {
        // The bytes first: a picture the set lacks creates no file.
        QByteArray datos;
        // With an empty set name no resource is read: an empty file is written, the renderer finds
        // it invalid and the call ends in ImagenNoValida.
        if (!conjunto.isEmpty()) {
            QFile recurso(QStringLiteral(":/controles/temas/%1/%2.svg").arg(conjunto).arg(numero));
            if (!recurso.open(QIODevice::ReadOnly))
                throw ErrorTarnex(errores_controles::RecursoNoEncontrado,
                                  QStringLiteral("No se encuentra el recurso con identificador %1 del tipo %2")
                                      .arg(numero)
                                      .arg(conjunto));
            datos = recurso.readAll();
        }
        ruta = TempFileName(QStringLiteral("LRP"), QString());
        {
            // Leaving this block closes the file, which flushes the buffered bytes before the
            // renderer opens it by its path.
            QFile f(ruta);
            if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
                throw ErrorTarnex(errores::ErrorEntradaSalida,
                                  QStringLiteral("Error de entrada/salida en el archivo %1").arg(ruta));
        }
        QSvgRenderer dibujo(ruta);
        if (!dibujo.isValid() || dibujo.defaultSize().isEmpty())
            throw ErrorTarnex(errores_controles::ImagenNoValida, QStringLiteral("Imagen no válida"));
        // Written as a negation so that NaN falls back to 1 too, as zero and negatives do.
        if (!(escala > 0)) escala = 1.0;
        // Whole pixels, filled edge to edge: a piece stretched along a band shows no seam.
        const QSizeF exacto = QSizeF(dibujo.defaultSize()) * escala;
        const QSize tamano(std::max(1, qRound(exacto.width())), std::max(1, qRound(exacto.height())));
        QImage img(tamano, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            dibujo.render(&p, QRectF(QPointF(0, 0), QSizeF(tamano)));
        }
        DeleteFileQuietly(ruta);
        QPixmap r = QPixmap::fromImage(img);
        // A 20 x 10 drawing at scale 1.5 has 30 x 15 pixels and, with this ratio, still measures
        // 20 x 10 in a layout.
        r.setDevicePixelRatio(escala);
        return r;
    } catch (const ErrorTarnex& e) {
        DeleteFileQuietly(ruta);
        throw ErrorConOrigen(e.numero(), e.descripcion(),
                             nombre_programa() + QStringLiteral(".cLoadResPicture"));
    }
}

}  // namespace tarnex
