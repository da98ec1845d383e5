#pragma once

// Backgrounds of the program's own colours on light and dark desktops alike: a background that the
// program sets always comes with a text colour that reads on it, so that a pale data colour under a
// dark desktop theme never carries the theme's near-white text.

#include <QColor>
#include <QPalette>
#include <QString>

class QTableWidgetItem;
class QWidget;

namespace tarnex {

// The contrast ratio of two colours as WCAG 2 measures it: 1 (the same) to 21 (black on white).
double contraste(const QColor& a, const QColor& b);

// The text colour for `fondo`: `propio` when it reads there (contrast `minimo` or more, 4.5 by
// default), else black or white, whichever reads better.
QColor texto_para(const QColor& fondo, const QColor& propio, double minimo = 4.5);

// A text colour of ours (a title's blue, a warning's red) for `fondo`: `propio` where it reads
// there, else `propio` taken towards black or white just as far as it reads (contrast 4.5 or
// more), so that it keeps its hue.
QColor tono_para(const QColor& fondo, const QColor& propio);

// Gives the control's text the colour `propio`, in the tone of it that reads on the control's
// ground (its palette's background role), also while disabled.
void pon_texto(QWidget* control, const QColor& propio);

// The paler text of a disabled control over `fondo`: `texto` moved towards the background as far
// as it still reads (contrast 4.5 or more).
QColor texto_inactivo_para(const QColor& fondo, const QColor& texto);

// The text role drawn over a background role: Text over Base and AlternateBase, WindowText over
// Window, ButtonText over Button, ToolTipText over ToolTipBase, HighlightedText over Highlight.
QPalette::ColorRole rol_texto(QPalette::ColorRole fondo);

// Gives the control `fondo` as its background role `rol` together with the text colours that go
// over it (normal, disabled and placeholder): the control's own text colour where it reads there,
// black or white where it does not. With `rellena` the control paints its background itself (a
// plain widget, a frame). A window's ground (Window, painted by a window or with `rellena`) of
// the other lightness than the desktop's (a light colour of ours on a dark desktop) brings a
// whole palette of its own lightness, fields included, so that nothing inside keeps the
// desktop's colours that would not read on it; buttons keep the desktop's face and text.
void pon_fondo(QWidget* control, QPalette::ColorRole rol, const QColor& fondo, bool rellena = false);

// The same for a grid cell: `fondo` behind it and a text that reads on it.
void pon_fondo(QTableWidgetItem* celda, const QColor& fondo);

// The same for a style sheet: the rules that give `selector` the background `fondo` and a text
// that reads on it, also while disabled.
QString estilo_fondo(const QString& selector, const QColor& fondo);

}  // namespace tarnex
