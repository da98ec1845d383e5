#include "core/widgets/MedidaTexto.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <algorithm>

namespace tarnex {

namespace {

// A surface of 1440 dots to the inch: its font metrics are twips.
const QImage& superficie_twips() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int puntos_por_metro = qRound(1440.0 / 0.0254);
        i.setDotsPerMeterX(puntos_por_metro);
        i.setDotsPerMeterY(puntos_por_metro);
        return i;
    }();
    return img;
}

}  // namespace

double ancho_impreso(const QString& texto, const QFont& fuente) {
    QImage img = superficie_twips();
    const QFontMetricsF m(fuente, &img);
    double ancho = 0;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& linea : t.split(QLatin1Char('\n')))
        ancho = std::max(ancho, m.horizontalAdvance(linea));
    return ancho;
}

double alto_linea_impresa(const QFont& fuente) {
    QImage img = superficie_twips();
    return QFontMetricsF(fuente, &img).lineSpacing();
}

}  // namespace tarnex
