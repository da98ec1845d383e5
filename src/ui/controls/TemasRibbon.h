#pragma once

#include <QPixmap>
#include <QString>
#include <QtGlobal>

namespace tarnex {

// The colours a ribbon theme sets, in 0xBBGGRR (or a system colour).
struct ColoresTema {
    qint32 CatCaption;
    qint32 TabCaptionColor;
    qint32 TabCaptionColorSelected;
    qint32 ButtonCaption;
    qint32 BackColor;
    qint32 ForeColor;
};

// 0 "BLACK", 1 "BLUE", 2 "SILVER"; any other number has no set (empty text).
QString conjunto_tema(int tema);
// The colours of theme 0 to 2 (others give theme 0's).
ColoresTema colores_tema(int tema);
// The picture numbers a theme puts on the ribbon's pieces, in the order it applies them.
const QVector<int>& numeros_piezas_tema();

// One theme picture: its bytes are copied from the program's resources into a new temporary
// "LRP" file, the picture is read from that file and the file is deleted, on success and on
// failure alike. Errors come back with their own number and description and the source
// <program>.cLoadResPicture. The picture is drawn at `escala` (the screen's pixel ratio): its
// size in pixels at scale 1 stays the drawing's own.
QPixmap LoadThemePicture(int numero, const QString& conjunto, qreal escala = 1.0);

// The system's temporary folder.
QString TempFolder();
// A new, uniquely named empty file in `carpeta` (the temporary folder when empty), named from
// `prefijo`. Fails with number code | 10000 and source <program>.cAniCursor.
QString TempFileName(const QString& prefijo, const QString& carpeta);
// The system's text for an error code; empty for a code it does not know.
QString SystemErrorText(long codigo);
// Deletes a file; nothing is reported.
void DeleteFileQuietly(const QString& ruta);

// The program's file name without extension, the first part of an error source.
QString nombre_programa();

}  // namespace tarnex
