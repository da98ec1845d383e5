#pragma once

// Column widths of the lists of the analysis tabs: widths given in twips, and captions and
// figures that are never cut.

class QTreeWidget;

namespace tarnex {

// Twips in pixels at the usual 96 dots per inch.
constexpr int twips(int t) { return t * 96 / 1440; }
// Every column at least as wide as its caption.
void ajusta_cabeceras(QTreeWidget* lista);
// Every column at least as wide as its caption and what it shows; the widths given stay a minimum.
void ajusta_columnas(QTreeWidget* lista);

}  // namespace tarnex
