#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace tarnex {

// Width in twips that a grid column needs for `texto`: the text's width in the label font plus
// `margen` centimetres (567 twips to the centimetre). A column only ever widens: a narrower text
// gives `actual` back.
qint32 AnchoTexto(const QString& texto, qint32 actual, double margen);
// The same, measured in another font (the grid's own).
qint32 AnchoTexto(const QString& texto, qint32 actual, double margen, const QFont& fuente);

// Repaints every control of a window and the window itself. A ribbon is put back to its plain
// theme (3, which it takes as 0) before repainting, as every window has always done on activation.
void RefrescarControles(QWidget* ventana);

// Sends keystrokes to the control that has the focus, in the usual key notation: plain characters,
// "{TAB}", "{ENTER}" or "~", "{ESC}", "{F1}".."{F12}", arrows and paging keys, "{TAB 3}" for a
// repeat, and the prefixes "+" (shift), "^" (control) and "%" (alt). With `esperar` the keys have
// been handled when it returns; otherwise they are queued and run with the pending events.
// Throws ErrorTarnex for a key name it does not know.
void EnviarTeclas(const QString& teclas, bool esperar = false);

}  // namespace tarnex
