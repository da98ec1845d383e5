#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>

namespace tarnex {

// A list of pictures addressed from 1, as the ribbon and the toolbars take them.
class ListaImagenes {
public:
    ListaImagenes() = default;

    // Appends a picture; returns its index.
    int Add(const QPixmap& imagen);
    // Appends a drawing, drawn at `tamano` (pixels at scale 1) at every screen's pixel ratio;
    // returns its index.
    int Add(const QIcon& dibujo, const QSize& tamano);
    int Count() const { return static_cast<int>(imagenes_.size()); }
    void Clear() {
        imagenes_.clear();
        dibujos_.clear();
    }
    // The picture at `indice` (1 to Count) at scale 1. Throws ErrorTarnex 35600 outside the list.
    const QPixmap& ListImage(int indice) const;
    // The same picture as a drawing for any pixel ratio (a picture added as pixels: those).
    QIcon ListIcon(int indice) const;

private:
    QVector<QPixmap> imagenes_;
    QVector<QIcon> dibujos_;
};

// A drawing from an SVG file, drawn at the size and pixel ratio it is asked for; `desactivada`
// gives the paler form of a disabled button.
QIcon dibujo_svg(const QString& ruta, bool desactivada = false);

// The shared ribbon picture list of every window but the main window: 36 pairs of 24 x 24
// drawings, the enabled one at 2k - 1 and its paler disabled form at 2k. Made on first use and
// kept until the program ends.
const ListaImagenes& listaimagenesribbon();

// The paler form of a picture that a disabled button shows.
QPixmap imagen_desactivada(const QPixmap& imagen);

}  // namespace tarnex
