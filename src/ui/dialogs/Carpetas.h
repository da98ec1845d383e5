#pragma once

// The folder picker's lists: the drives of the machine and, for an open folder, the folders from
// its drive down to it followed by its sub-folders. Plain C++ over QDir.

#include <QString>
#include <QStringList>
#include <vector>

namespace tarnex::carpetas {

// The drives (file-system roots), in native form ("C:\", "/").
QStringList unidades();

// The drive a folder lies on (one of `unidades()`), or the empty text.
QString unidad_de(const QString& ruta);

// The existing folder that a text names, absolute and in native form. Throws ErrorTarnex 76 ("No
// se encuentra la ruta de acceso") for an empty text or one that names no folder.
QString carpeta_existente(const QString& ruta);

struct Entrada {
    QString nombre;   // as listed: the drive for the root, else the folder's own name
    QString ruta;     // native absolute path
    int nivel = 0;    // indentation: 0 for the drive
    bool abierta = false;   // the drive, a folder on the way, or the open folder itself
};

// What the folder list shows for an open folder: the drive and every folder down to it (open),
// then its sub-folders (closed), by name.
std::vector<Entrada> entradas(const QString& carpeta);

}  // namespace tarnex::carpetas
