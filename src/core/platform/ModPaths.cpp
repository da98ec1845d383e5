/*
 * Joins the system root and its subfolder, cleaning doubled separators before switching to native
 * ones.
 */
#include "core/platform/ModPaths.h"

#include <QDir>

namespace tarnex {

QString directorio_sistema() {
    const QString raiz = qEnvironmentVariable("SystemRoot");
    if (raiz.isEmpty()) return {};
    return QDir::toNativeSeparators(QDir::cleanPath(raiz + QStringLiteral("/System32")));
}

}  // namespace tarnex
