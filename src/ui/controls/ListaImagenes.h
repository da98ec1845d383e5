#pragma once

#include <QPixmap>
#include <QVector>

namespace tarnex {

// A list of pictures addressed from 1, as the ribbon and the toolbars take them.
class ListaImagenes {
public:
    ListaImagenes() = default;

    // Appends a picture; returns its index.
    int Add(const QPixmap& imagen);
    int Count() const { return static_cast<int>(imagenes_.size()); }
    void Clear() { imagenes_.clear(); }
    // The picture at `indice` (1 to Count). Throws ErrorTarnex 35600 outside the list.
    const QPixmap& ListImage(int indice) const;

private:
    QVector<QPixmap> imagenes_;
};

// The shared ribbon picture list of every window but the main window: 36 pairs of 24 x 24
// pictures, the enabled one at 2k - 1 and its paler disabled form at 2k. Made on first use and
// kept until the program ends.
const ListaImagenes& listaimagenesribbon();

// The paler form of a picture that a disabled button shows.
QPixmap imagen_desactivada(const QPixmap& imagen);

}  // namespace tarnex
