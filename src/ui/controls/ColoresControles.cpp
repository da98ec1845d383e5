/*
 * Converts between the integers in which the controls keep colours and QColor, looking system
 * colours up in a palette.
 */
#include "ui/controls/ColoresControles.h"

#include <QGuiApplication>

namespace tarnex {

QColor color_control(qint32 valor, const QPalette& paleta) {
    const quint32 v = static_cast<quint32>(valor);
    // The top bit marks a system colour and the low byte is its index: 0x8000000F gives 15, the
    // Button role. An index without a case takes the Window colour.
    if (v & 0x80000000u) {
        switch (v & 0xFFu) {
            case 5: return paleta.color(QPalette::Base);
            case 8: return paleta.color(QPalette::WindowText);
            case 13: return paleta.color(QPalette::Highlight);
            case 14: return paleta.color(QPalette::HighlightedText);
            case 15: return paleta.color(QPalette::Button);
            case 16: return paleta.color(QPalette::Mid);
            case 18: return paleta.color(QPalette::ButtonText);
            case 20: return paleta.color(QPalette::Light);
            case 21: return paleta.color(QPalette::Shadow);
            case 22: return paleta.color(QPalette::Midlight);
            default: return paleta.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte, so 0x0000FF is pure red.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QColor color_control(qint32 valor) { return color_control(valor, QGuiApplication::palette()); }

// Alpha is dropped.
qint32 bbggrr(const QColor& color) {
    return (color.blue() << 16) | (color.green() << 8) | color.red();
}

}  // namespace tarnex
