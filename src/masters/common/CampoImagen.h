#pragma once

// The picture field of the master windows: choosing its file, its preview, opening it with the
// desktop's program and clearing it are the same whatever the record.

#include <QString>
#include <optional>

class QPixmap;
class QWidget;

namespace tarnex {

// The file dialog "Abrir imagen" on the field's current file; no value when cancelled.
std::optional<QString> elige_imagen(QWidget* ventana, const QString& actual);
// The file a stored name stands for: "\" read as "/", a relative name inside the program folder.
QString ruta_imagen(const QString& nombre);
// Loads the picture of a stored name; only a regular file is read (a folder, device or pipe
// named in a record never blocks the window). False when there is none to show.
bool carga_imagen(const QString& nombre, QPixmap& imagen);
// Opens the picture with the desktop's program; an empty name opens nothing.
void abre_imagen(const QString& nombre);

}  // namespace tarnex
