#include "core/platform/CerrojosEjecucion.h"

#include "core/base/ErrorTarnex.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace tarnex {

namespace {

// A lock that names no owner was cut short while being written (its owner killed at its first
// write). Qt holds the file's native lock from the moment it makes the file, before it writes it,
// and the system lets it go when its process dies: the removal asks for that lock, so it takes only
// the lock of a dead owner, at once, and never a live one's still being written.
bool quita_cortado(QLockFile& l, const QString& ruta) {
    if (l.getLockInfo(nullptr, nullptr, nullptr)) return false;
    return QFileInfo::exists(ruta) && l.removeStaleLockFile();
}

// Anything at `ruta` but a plain file (a FIFO, a device, a folder, a link) is no lock: reading it
// would hold the caller for good.
bool no_es_fichero(const QString& ruta) {
    const QFileInfo fi(ruta);
    return fi.isSymLink() || (fi.exists() && !fi.isFile());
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

[[noreturn]] void no_escrito(const QString& ruta) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("No se puede escribir el fichero ") + QDir::toNativeSeparators(ruta));
}

}  // namespace

void sin_caducidad(QLockFile& l) { l.setStaleLockTime(0); }

bool toma_cerrojo_libre(QLockFile& l, const QString& ruta) {
    if (no_es_fichero(ruta)) return false;
    return l.tryLock(0) || (quita_cortado(l, ruta) && l.tryLock(0)) || (quita_rmlock_cortado(ruta) && l.tryLock(0));
}

namespace {

std::function<void()>& aviso_espera() {
    static std::function<void()> a;
    return a;
}

}  // namespace

void fija_aviso_espera_turno(std::function<void()> aviso) { aviso_espera() = std::move(aviso); }

std::unique_ptr<QLockFile> espera_turno_cadena(const QString& ruta, const QString& ocupado) {
    const QString carpeta = QDir::toNativeSeparators(QFileInfo(ruta).absolutePath());
    // A lock that cannot be made is no colleague's turn: the folder is told at once, with why.
    const auto no_escribe = [&](const QString& por) {
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir en la carpeta %1, donde se lleva el turno del "
                                         "encadenamiento de los registros fiscales de todos los puestos%2")
                              .arg(carpeta, por));
    };
    const QString sin_permiso = QStringLiteral(". Pida que den permiso de escritura en ella a este usuario.");
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) no_escribe(sin_permiso);
    const auto comprueba_fichero = [&] {
        if (no_es_fichero(ruta))
            throw ErrorTarnex(errores::ErrorEntradaSalida,
                              QStringLiteral("«%1», donde se lleva el turno del encadenamiento de los registros fiscales "
                                             "de todos los puestos, no es un fichero normal. Pida que lo quiten de la "
                                             "carpeta %2.")
                                  .arg(QDir::toNativeSeparators(ruta), carpeta));
    };
    comprueba_fichero();
    auto cerrojo = std::make_unique<QLockFile>(ruta);
    sin_caducidad(*cerrojo);
    const QDeadlineTimer fin(60000);
    bool avisado = false;
    while (!toma_cerrojo_libre(*cerrojo, ruta)) {
        if (cerrojo->error() == QLockFile::PermissionError) no_escribe(sin_permiso);
        if (cerrojo->error() == QLockFile::UnknownError) {
            // Not held by anyone: the file could not be made or written (a full disk, a folder
            // that refuses new files).
            const QStorageInfo disco(QFileInfo(ruta).absolutePath());
            if (disco.isValid() && disco.bytesAvailable() < 64 * 1024)
                no_escribe(QStringLiteral(": su disco está lleno. Libere espacio en él y vuelva a intentarlo."));
            no_escribe(QStringLiteral(": el sistema no deja crear en ella el fichero «%1». Compruebe ese disco y esa "
                                      "carpeta y vuelva a intentarlo.")
                           .arg(QFileInfo(ruta).fileName()));
        }
        comprueba_fichero();
        if (fin.hasExpired()) throw ErrorTarnex(errores::BaseDatosBloqueada, ocupado);
        if (!avisado) {
            avisado = true;
            if (aviso_espera()) aviso_espera()();
        }
        QThread::msleep(5);
    }
    return cerrojo;
}

EjecucionRegistrada::EjecucionRegistrada(const QString& prefijo)
    : prefijo_(prefijo), id_(QUuid::createUuid().toString(QUuid::Id128).left(12)) {
    QDir().mkpath(QFileInfo(prefijo_).absolutePath());
    cerrojo_ = std::make_unique<QLockFile>(cerrojo());
    sin_caducidad(*cerrojo_);
    if (!cerrojo_->tryLock(0)) no_escrito(cerrojo());
    registro_ = prefijo_ + id_ + QStringLiteral(".fuera");
}

EjecucionRegistrada::~EjecucionRegistrada() {
    QFile::remove(registro_);
    if (!objeto_.isEmpty()) QFile::remove(objeto_);
    cerrojo_->unlock();
}

QString EjecucionRegistrada::temporal(const QString& destino) const {
    const QString t = QFileInfo(destino).absoluteFilePath() + QLatin1Char('.') + id_ + QStringLiteral(".tmp");
    QFile r(registro_);
    if (!r.open(QIODevice::WriteOnly | QIODevice::Append) || r.write((t + QLatin1Char('\n')).toUtf8()) < 0 ||
        !r.flush())
        no_escrito(registro_);
    return t;
}

namespace {

const QString kObjeto = QStringLiteral(".objeto");

QString nombre_objeto(const QString& fichero) { return QFileInfo(fichero).fileName(); }

}  // namespace

void EjecucionRegistrada::anota_objeto(const QString& fichero) {
    objeto_ = prefijo_ + id_ + kObjeto;
    QFile f(objeto_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(nombre_objeto(fichero).toUtf8()) < 0 ||
        !f.flush())
        no_escrito(objeto_);
}

namespace {

QString puesto_de(QLockFile& cerrojo) {
    qint64 pid = 0;
    QString maquina, programa;
    return cerrojo.getLockInfo(&pid, &maquina, &programa) ? maquina : QString();
}

}  // namespace

bool cerrojo_vivo(const QString& ruta, QString* puesto) {
    const QFileInfo fi(ruta);
    if (!fi.exists() || fi.isSymLink() || !fi.isFile()) return false;
    QLockFile cerrojo(ruta);
    sin_caducidad(cerrojo);
    // Taken: its owner is dead (on this computer Qt tells a dead process), and so is the run.
    if (toma_cerrojo_libre(cerrojo, ruta)) {
        cerrojo.unlock();
        return false;
    }
    if (puesto) *puesto = puesto_de(cerrojo);
    return true;
}

std::optional<QString> puesto_ejecucion_viva_sobre(const QString& prefijo, const QString& fichero) {
    const QFileInfo fi(prefijo);
    const QDir dir(fi.absolutePath());
    const QString inicio = fi.fileName();
    const QString buscado = nombre_objeto(fichero);
    for (const QString& n : dir.entryList({inicio + QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden)) {
        const QString id = n.mid(inicio.size(), n.size() - inicio.size() - 5);
        if (id.isEmpty() || id.contains(QLatin1Char('.'))) continue;
        QString puesto;
        if (!cerrojo_vivo(dir.filePath(n), &puesto)) continue;
        QFile nota(dir.filePath(inicio + id + kObjeto));
        if (!nota.open(QIODevice::ReadOnly)) return puesto;
        const QString nombre = QString::fromUtf8(nota.readAll()).trimmed();
        if (nombre.isEmpty() || nombre.compare(buscado, Qt::CaseInsensitive) == 0) return puesto;
    }
    return std::nullopt;
}

QString cerrojo_registrado(const QString& prefijo, const QString& registrado, QString* id) {
    const QFileInfo fi(prefijo);
    const qsizetype barra = std::max(registrado.lastIndexOf(QLatin1Char('/')), registrado.lastIndexOf(QLatin1Char('\\')));
    const QString nombre = registrado.mid(barra + 1);
    static const QRegularExpression forma(QStringLiteral("^([^./\\\\]+)\\.lock$"));
    if (!nombre.startsWith(fi.fileName())) return {};
    const QRegularExpressionMatch m = forma.match(nombre.mid(fi.fileName().size()));
    if (!m.hasMatch()) return {};
    if (id) *id = m.captured(1);
    return QDir(fi.absolutePath()).filePath(nombre);
}

}  // namespace tarnex
