#include "admin/RestosEjecuciones.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QUuid>

namespace tarnex {

namespace {

const QString kCerrojo = QStringLiteral(".lock");

// Never stale by age: only a dead owner frees a lock, however long its run takes.
void sin_caducidad(QLockFile& l) { l.setStaleLockTime(0); }

// A lock that names no owner was cut short while being written, so its run died at once; one
// that is not a minute old may still be being written.
bool cortado(QLockFile& l, const QString& ruta) {
    qint64 pid = 0;
    QString maquina, programa;
    if (l.getLockInfo(&pid, &maquina, &programa)) return false;
    const QFileInfo fi(ruta);
    return fi.exists() && fi.lastModified().secsTo(QDateTime::currentDateTime()) > 60;
}

}  // namespace

EjecucionConRestos::EjecucionConRestos(const QString& prefijo)
    : prefijo_(prefijo), id_(QUuid::createUuid().toString(QUuid::Id128).left(12)) {
    QDir().mkpath(QFileInfo(prefijo_).absolutePath());
    cerrojo_ = std::make_unique<QLockFile>(prefijo_ + id_ + kCerrojo);
    sin_caducidad(*cerrojo_);
    if (!cerrojo_->tryLock(0))
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir en ") + QFileInfo(prefijo_).absolutePath());
}

EjecucionConRestos::~EjecucionConRestos() = default;

QString EjecucionConRestos::nombre(const QString& resto) const { return prefijo_ + id_ + resto; }

QString prefijo_reparacion() { return ruta_programa(QStringLiteral("REPARA.MDB.")); }

QString prefijo_restauracion() { return ruta_programa(QStringLiteral("tmp/restaura-")); }

int limpia_restos(const QString& prefijo) {
    const QFileInfo fi(prefijo);
    const QDir dir(fi.absolutePath());
    const QString inicio = fi.fileName();
    if (!dir.exists()) return 0;
    // The run's id ends at the first "." or "-" after the prefix.
    QMap<QString, QStringList> por_id;
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!n.startsWith(inicio, Qt::CaseInsensitive)) continue;
        const QString resto = n.mid(inicio.size());
        qsizetype fin = 0;
        while (fin < resto.size() && resto.at(fin) != QLatin1Char('.') && resto.at(fin) != QLatin1Char('-')) ++fin;
        if (fin == 0) continue;
        por_id[resto.left(fin)] << n;
    }
    int quitados = 0;
    for (auto it = por_id.cbegin(); it != por_id.cend(); ++it) {
        const QString cerrojo = inicio + it.key() + kCerrojo;
        QLockFile l(dir.filePath(cerrojo));
        sin_caducidad(l);
        // Held: its run lives (here or in another copy of the program), and so do its files.
        if (!l.tryLock(0) && !(cortado(l, dir.filePath(cerrojo)) && l.removeStaleLockFile() && l.tryLock(0)))
            continue;
        for (const QString& n : it.value())
            if (n.compare(cerrojo, Qt::CaseInsensitive) != 0 && QFile::remove(dir.filePath(n))) ++quitados;
        l.unlock();
    }
    return quitados;
}

int limpia_restos_ejecuciones() {
    int quitados = limpia_restos(prefijo_reparacion()) + limpia_restos(prefijo_restauracion());
    // Repairs used to compact into this one name, which then blocked every later repair.
    const QString antiguo = ruta_programa(QStringLiteral("REPARA.MDB"));
    if (QFileInfo(antiguo).isFile() && QFile::remove(antiguo)) ++quitados;
    return quitados;
}

bool es_resto_ejecucion(const QString& nombre_en_tmp) {
    return nombre_en_tmp.startsWith(QFileInfo(prefijo_restauracion()).fileName(), Qt::CaseInsensitive);
}

}  // namespace tarnex
