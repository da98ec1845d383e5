#pragma once

#include <QColor>
#include <QWidget>

namespace tarnex {

// A skin for the tab controls of the windows: their page and tabs take a background of the
// program's choosing (by default the window colour ColorVentana) instead of the system's button
// face, with captions and borders left as they are. Every window does, at load:
//     pestanas_poner_estilo(tab, estilo_pestanas::Color);
//     pestanas_poner_color(tab, estado().ColorVentana);
//     pestanas_enganchar(tab);
// The settings are properties of the control, read whenever they change: "Hooked", "MyStyle",
// "MySolidColor", and for the other styles "MyPicture" (QPixmap, QImage or file name),
// "MyGradientColor1", "MyGradientColor2" (0xBBGGRR), "MyGradientDir" (0 left to right, 1 top to
// bottom) and "MyFadeTime" (brightness step per tick of the fade).
namespace estilo_pestanas {
constexpr qint32 Color = 0;
constexpr qint32 Imagen = 1;        // tiled picture
constexpr qint32 Degradado = 2;     // two-colour gradient
constexpr qint32 Desvanecido = 3;   // gradient that fades to white and back
}  // namespace estilo_pestanas

void pestanas_poner_estilo(QWidget* control, qint32 estilo);
// A colour 0xBBGGRR, or a system colour (high bit set, the rest its index), which is stored as
// the colour the system gives for it now.
void pestanas_poner_color(QWidget* control, qint32 color);
// Hooks the control once; a second call does nothing.
void pestanas_enganchar(QWidget* control);

// Colours as the program keeps them (0xBBGGRR).
QColor qcolor_de(qint32 color);
// The 0xBBGGRR value of a system colour (negative value: the high bit marks a system colour
// index); other values are returned as they are, and an unknown index gives 0.
qint32 traduce_color(qint32 color);
// Brightens a colour by a level 0 to 255: red + L, green + L, blue + blue * L / 192, each within
// 0 to 255.
qint32 aclara_color(qint32 color, int nivel);

// The fade shared by every control of style 3 (kept in the program state): the current level, and
// one tick of its timer (which the timer runs every millisecond; exposed so that it can be stepped
// by hand).
int pestanas_nivel_desvanecido();
void pestanas_avanza_desvanecido(QWidget* control);

}  // namespace tarnex
