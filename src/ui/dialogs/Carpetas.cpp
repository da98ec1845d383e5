/*
 * Lists drives and folders through QDir, working inside with forward slashes and turning paths to
 * native form on the way out.
 */
#include "ui/dialogs/Carpetas.h"

#include "core/base/ErrorTarnex.h"

#include <QDir>
#include <QFileInfo>

namespace tarnex::carpetas {

QStringList unidades() {
    QStringList r;
    for (const QFileInfo& u : QDir::drives()) r << QDir::toNativeSeparators(u.absoluteFilePath());
    return r;
}

QString unidad_de(const QString& ruta) {
    const QString limpia = QDir::cleanPath(QDir::fromNativeSeparators(ruta));
    QString mejor;
    for (const QFileInfo& u : QDir::drives()) {
        const QString raiz = u.absoluteFilePath();
        // Case is ignored, so "c:\datos" finds the drive "C:/"; among several matching roots the
        // longest wins.
        if (limpia.startsWith(raiz, Qt::CaseInsensitive) ||
            limpia.compare(QDir::cleanPath(raiz), Qt::CaseInsensitive) == 0)
            if (raiz.size() > mejor.size()) mejor = raiz;
    }
    return mejor.isEmpty() ? QString() : QDir::toNativeSeparators(mejor);
}

QString carpeta_existente(const QString& ruta) {
    const QFileInfo info(QDir::fromNativeSeparators(ruta));
    // A blank text is refused by itself, before the answer about the folder counts.
    if (ruta.trimmed().isEmpty() || !info.isDir())
        throw ErrorTarnex(76, QStringLiteral("No se encuentra la ruta de acceso"));
    return QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
}

std::vector<Entrada> entradas(const QString& carpeta) {
    std::vector<Entrada> r;
    QDir dir(QDir::fromNativeSeparators(carpeta));
    QStringList camino;   // from the folder up to the drive
    // Climbs from the open folder and prepends each step, so the drive ends up first. It stops at
    // the root, or where the parent cannot be entered.
    for (QDir d = dir;; ) {
        camino.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int nivel = 0;
    for (const QString& p : camino) {
        const QDir d(p);
        const QString nombre = d.isRoot() ? QDir::toNativeSeparators(p) : d.dirName();
        // For C:\a\b the levels are 0, 1 and 2, which leaves `nivel` at 3 for the sub-folders
        // below.
        r.push_back({nombre, QDir::toNativeSeparators(p), nivel++, true});
    }
    const auto subcarpetas =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& s : subcarpetas)
        r.push_back({s.fileName(), QDir::toNativeSeparators(s.absoluteFilePath()), nivel, false});
    return r;
}

}  // namespace tarnex::carpetas
