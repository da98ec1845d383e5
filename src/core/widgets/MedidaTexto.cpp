/*
 * Measures printed text in twips without a printer, by taking font metrics from a one-pixel image
 * set to 1440 dots to the inch. MedidaImpresa keeps its metrics for repeated measuring, while
 * ancho_impreso builds one for a single text.
 */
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
        // Qt takes dots per metre: 1440 / 0.0254 is 56692.9, rounded to 56693.
        const int puntos_por_metro = qRound(1440.0 / 0.0254);
        i.setDotsPerMeterX(puntos_por_metro);
        i.setDotsPerMeterY(puntos_por_metro);
        return i;
    }();
    return img;
}

}  // namespace

MedidaImpresa::MedidaImpresa(const QFont& fuente) : superficie_(superficie_twips()), metricas_(fuente, &superficie_) {}

double MedidaImpresa::ancho(const QString& texto) const {
    // One line, the common case, without its copy and split.
    if (!texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r'))) return std::max(0.0, metricas_.horizontalAdvance(texto));
    // The widest line wins, and starting at 0 keeps a negative advance from being returned.
    double ancho = 0;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& linea : t.split(QLatin1Char('\n')))
        ancho = std::max(ancho, metricas_.horizontalAdvance(linea));
    return ancho;
}

double ancho_impreso(const QString& texto, const QFont& fuente) {
    return MedidaImpresa(fuente).ancho(texto);
}

double alto_linea_impresa(const QFont& fuente) {
    QImage img = superficie_twips();
    return QFontMetricsF(fuente, &img).lineSpacing();
}

}  // namespace tarnex
