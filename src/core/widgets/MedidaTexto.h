#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

namespace tarnex {

// The printed width of a text in a font, in twips (1440 to the inch), measured at the printer's
// scale rather than the screen's, so that the print engines lay out what they print. Several
// lines give the width of the widest. The same text and font always give the same width.
double ancho_impreso(const QString& texto, const QFont& fuente);

// ancho_impreso for many texts in one font, the surface and the font's metrics made once: the
// same width for the same text.
class MedidaImpresa {
public:
    explicit MedidaImpresa(const QFont& fuente);
    double ancho(const QString& texto) const;

private:
    QImage superficie_;
    QFontMetricsF metricas_;
};

// The printed height of one line of the font, in twips.
double alto_linea_impresa(const QFont& fuente);

}  // namespace tarnex
