#include "core/platform/CerrojosEjecucion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

namespace tarnex {

namespace {

// A lock that names no owner was cut short while being written, so its run died at once; one
// that is not a minute old may still be being written.
bool cortado(QLockFile& l, const QString& ruta) {
    qint64 pid = 0;
    QString maquina, programa;
    if (l.getLockInfo(&pid, &maquina, &programa)) return false;
    const QFileInfo fi(ruta);
    return fi.exists() && fi.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
}

// Qt takes a dead owner's lock under a second lock, "<lock>.rmlock", made and let go around the
// removal. A clean-up killed in between leaves it, and one killed while making it leaves it naming
// no owner: Qt then keeps it half a minute by its age, and the dead run's files with it. No live
// clean-up can be behind such a one (each holds its lock file's native lock from the moment it
// makes it, which the removal asks for), so it goes at once.
bool quita_rmlock_cortado(const QString& cerrojo) {
    const QString ruta = cerrojo + QStringLiteral(".rmlock");
    if (!QFileInfo::exists(ruta)) return false;
    QLockFile rm(ruta);
    if (rm.getLockInfo(nullptr, nullptr, nullptr)) return false;
    return rm.removeStaleLockFile();
}

}  // namespace

void sin_caducidad(QLockFile& l) { l.setStaleLockTime(0); }

bool toma_cerrojo_libre(QLockFile& l, const QString& ruta) {
    return l.tryLock(0) || (cortado(l, ruta) && l.removeStaleLockFile() && l.tryLock(0)) ||
           (quita_rmlock_cortado(ruta) && l.tryLock(0));
}

}  // namespace tarnex
