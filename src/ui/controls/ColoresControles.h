#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace tarnex {

// Colours as the controls keep them: 0xBBGGRR, or 0x80000000 + a system colour index, which is
// taken from the matching role of the palette.
namespace colores_sistema {
constexpr qint32 Ventana = static_cast<qint32>(0x80000005);
constexpr qint32 TextoVentana = static_cast<qint32>(0x80000008);
constexpr qint32 Resaltado = static_cast<qint32>(0x8000000D);
constexpr qint32 TextoResaltado = static_cast<qint32>(0x8000000E);
constexpr qint32 CaraBoton = static_cast<qint32>(0x8000000F);
constexpr qint32 SombraBoton = static_cast<qint32>(0x80000010);
constexpr qint32 TextoBoton = static_cast<qint32>(0x80000012);
constexpr qint32 LuzBoton = static_cast<qint32>(0x80000014);
constexpr qint32 SombraOscura3D = static_cast<qint32>(0x80000015);
constexpr qint32 Luz3D = static_cast<qint32>(0x80000016);
}  // namespace colores_sistema

QColor color_control(qint32 valor, const QPalette& paleta);
QColor color_control(qint32 valor);
// The colour back as 0xBBGGRR.
qint32 bbggrr(const QColor& color);

}  // namespace tarnex
