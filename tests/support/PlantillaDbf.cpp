#include "PlantillaDbf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <shapefil.h>

namespace tarnex::pruebas {

bool escribe_plantilla_dbf(const QString& fichero,
                           const std::vector<std::tuple<const char*, char, int, int>>& columnas) {
    const QString base = QFileInfo(fichero).dir().filePath(QFileInfo(fichero).completeBaseName());
    DBFHandle h = DBFCreateEx(QFile::encodeName(base).constData(), "LDID/87");
    if (!h) return false;
    for (const auto& [nombre, tipo, ancho, decimales] : columnas)
        if (DBFAddNativeFieldType(h, nombre, tipo, ancho, decimales) < 0) {
            DBFClose(h);
            return false;
        }
    DBFClose(h);
    QFile::remove(fichero);
    return QFile::rename(base + QStringLiteral(".dbf"), fichero);
}

}  // namespace tarnex::pruebas
