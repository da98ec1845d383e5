#include "core/base/TurnoSistema.h"

#include "core/base/ErrorTarnex.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnex {

namespace {

// The locks lie past what the file holds, where no system that locks what it reads (Windows)
// keeps an earlier version from reading the owner it names.
constexpr quint64 Base = quint64(1) << 30;

// The owner that an earlier version reads in the file: no process of any computer (no computer
// is named with blanks, no machine identity is this), so it never judges the lock dead, never
// removes it and never takes the turn while this version can.
const QByteArray& valla() {
    static const QByteArray v = QByteArrayLiteral("1\ntarnex\nturno del sistema (Tarnex Gestion)\ntarnex-turno-del-sistema\n\n");
    return v;
}

std::function<void(const char*, const QString&)>& pausa_prueba() {
    static auto* p = new std::function<void(const char*, const QString&)>;
    return *p;
}

void pausa(const char* punto, const QString& ruta) {
    if (pausa_prueba()) pausa_prueba()(punto, ruta);
}

QString carpeta_de(const QString& ruta) { return QDir::toNativeSeparators(QFileInfo(ruta).absolutePath()); }

[[noreturn]] void no_escribe(const QString& ruta, const QString& uso, const QString& por) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("No se puede escribir en la carpeta %1, %2%3").arg(carpeta_de(ruta), uso, por));
}

[[noreturn]] void sin_permiso(const QString& ruta, const QString& uso) {
    no_escribe(ruta, uso, QStringLiteral(". Pida que den permiso de escritura en ella a este usuario."));
}

[[noreturn]] void disco_lleno(const QString& ruta, const QString& uso) {
    no_escribe(ruta, uso, QStringLiteral(": su disco está lleno. Libere espacio en él y vuelva a intentarlo."));
}

[[noreturn]] void rehusado(const QString& ruta, const QString& uso) {
    no_escribe(ruta, uso,
               QStringLiteral(": el sistema no deja crear en ella el fichero «%1». Compruebe ese disco y esa carpeta y "
                              "vuelva a intentarlo.")
                   .arg(QFileInfo(ruta).fileName()));
}

[[noreturn]] void sin_cerrojos(const QString& ruta, const QString& uso) {
    no_escribe(ruta, uso,
               QStringLiteral(": el sistema no lleva en ella cerrojos del fichero «%1». Compruebe ese disco y esa "
                              "carpeta y vuelva a intentarlo.")
                   .arg(QFileInfo(ruta).fileName()));
}

// Anything but a plain file is no lock: opening it could hold the program for good (a FIFO).
[[noreturn]] void no_es_fichero(const QString& ruta, const QString& uso) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("«%1», %2, no es un fichero normal. Pida que lo quiten de la carpeta %3.")
                          .arg(QDir::toNativeSeparators(QFileInfo(ruta).absoluteFilePath()), uso, carpeta_de(ruta)));
}

QString normaliza(const QString& ruta) { return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()); }

// What a lock file earlier versions made names of its owner ("pid\nprogram\ncomputer\nmachine\nboot").
struct DuenoAntiguo {
    qint64 pid = 0;
    QByteArray maquina, id_maquina, arranque;
};

std::optional<DuenoAntiguo> dueno_antiguo(const QByteArray& contenido) {
    const QList<QByteArray> l = contenido.split('\n');
    if (l.size() < 3) return std::nullopt;
    bool ok = false;
    const qint64 pid = l[0].toLongLong(&ok);
    if (!ok || pid <= 0) return std::nullopt;
    return DuenoAntiguo{pid, l[2], l.size() > 3 ? l[3] : QByteArray(), l.size() > 4 ? l[4] : QByteArray()};
}

// Where a lock cannot tell whether its owner lives: one named on this computer, since its start,
// that still runs.
bool dueno_corre_aqui(const QByteArray& contenido);

}  // namespace

namespace detalle {

struct FicheroTurnos {
    QString ruta;
#ifdef Q_OS_WIN
    HANDLE h = INVALID_HANDLE_VALUE;
    ~FicheroTurnos() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
#else
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    // Its locks are record locks (a system or a network folder without open-file-description
    // locks): every lock of the file is asked for the same way, so that its release finds it.
    bool sin_ofd = false;
    ~FicheroTurnos() {
        if (fd >= 0) ::close(fd);
    }
#endif
    // The turns that this process holds on it.
    std::set<quint64> tomadas;
};

}  // namespace detalle

namespace {

using detalle::FicheroTurnos;

std::mutex& cerrojo_registro() {
    static auto* m = new std::mutex;
    return *m;
}

// Each lock file open in the process, by its path: opened once, never closed while a turn of the
// process stands on it.
std::map<QString, std::shared_ptr<FicheroTurnos>>& abiertos() {
    static auto* r = new std::map<QString, std::shared_ptr<FicheroTurnos>>;
    return *r;
}

bool dueno_corre_aqui(const QByteArray& contenido) {
    const std::optional<DuenoAntiguo> d = dueno_antiguo(contenido);
    if (!d || QString::fromUtf8(d->maquina) != QSysInfo::machineHostName()) return false;
    if (!d->id_maquina.isEmpty() && d->id_maquina != QSysInfo::machineUniqueId()) return false;
    if (!d->arranque.isEmpty() && d->arranque != QSysInfo::bootUniqueId()) return false;
#ifdef Q_OS_WIN
    const HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, DWORD(d->pid));
    if (!p) return false;
    const bool vivo = WaitForSingleObject(p, 0) == WAIT_TIMEOUT;
    CloseHandle(p);
    return vivo;
#else
    return ::kill(pid_t(d->pid), 0) == 0 || errno == EPERM;
#endif
}

// What was found at a lock's path: the registry's lock file, nothing yet (to be made), a file this
// routine did not make, nothing any more (to be looked at again), an earlier version's live lock.
enum class Hallado { Listo, Crear, Antiguo, Otra, Ocupado };

#ifdef Q_OS_WIN

// A file open here, and none.
using Abierto = HANDLE;
const Abierto Ninguno = INVALID_HANDLE_VALUE;

std::wstring nativo(const QString& ruta) { return QDir::toNativeSeparators(ruta).toStdWString(); }

[[noreturn]] void falla(DWORD e, const QString& ruta, const QString& uso) {
    if (e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT) sin_permiso(ruta, uso);
    if (e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL) disco_lleno(ruta, uso);
    rehusado(ruta, uso);
}

OVERLAPPED en(quint64 posicion) {
    OVERLAPPED o{};
    const quint64 d = Base + posicion;
    o.Offset = DWORD(d & 0xFFFFFFFFu);
    o.OffsetHigh = DWORD(d >> 32);
    return o;
}

bool bloquea(FicheroTurnos& f, quint64 posicion, quint64 largo = 1) {
    OVERLAPPED o = en(posicion);
    return LockFileEx(f.h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, DWORD(largo & 0xFFFFFFFFu),
                      DWORD(largo >> 32), &o) != 0;
}

void desbloquea(FicheroTurnos& f, quint64 posicion, quint64 largo = 1) {
    OVERLAPPED o = en(posicion);
    UnlockFileEx(f.h, 0, DWORD(largo & 0xFFFFFFFFu), DWORD(largo >> 32), &o);
}

QByteArray lee(HANDLE h) {
    QByteArray b(512, '\0');
    DWORD leidos = 0;
    OVERLAPPED o{};
    if (!ReadFile(h, b.data(), DWORD(b.size()), &leidos, &o)) return {};
    b.resize(int(leidos));
    return b;
}

// A lock file is opened without letting anyone remove it while it is open: the path keeps the
// file every process locks. An earlier version's lock of a live owner refuses to be opened for
// writing at all.
Hallado busca(const QString& ruta, const QString& uso, std::shared_ptr<FicheroTurnos>* f, HANDLE* antiguo,
              QByteArray* contenido) {
    const DWORD a = GetFileAttributesW(nativo(ruta).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) falla(e, ruta, uso);
        if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) sin_permiso(ruta, uso);
        return Hallado::Crear;
    }
    if (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) no_es_fichero(ruta, uso);
    std::shared_ptr<FicheroTurnos>& e = abiertos()[ruta];
    if (e) {
        *f = e;
        return Hallado::Listo;
    }
    const HANDLE h = CreateFileW(nativo(ruta).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_SHARING_VIOLATION) return Hallado::Ocupado;
        if (err == ERROR_FILE_NOT_FOUND) return Hallado::Otra;
        falla(err, ruta, uso);
    }
    *contenido = lee(h);
    if (*contenido == valla()) {
        auto n = std::make_shared<FicheroTurnos>();
        n->ruta = ruta;
        n->h = h;
        e = n;
        *f = n;
        return Hallado::Listo;
    }
    *antiguo = h;
    return Hallado::Antiguo;
}

// An earlier version's lock file that opened for writing has no live owner (its owner keeps
// others from writing it while it lives).
bool antiguo_vivo(HANDLE, const QByteArray&) { return false; }

void crea_valla(const QString& ruta, const QString& uso, HANDLE antiguo) {
    const QString temporal = ruta + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                             QStringLiteral(".nuevo");
    const HANDLE t = CreateFileW(nativo(temporal).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (t == INVALID_HANDLE_VALUE) falla(GetLastError(), ruta, uso);
    DWORD escritos = 0;
    const bool bien = WriteFile(t, valla().constData(), DWORD(valla().size()), &escritos, nullptr) &&
                      escritos == DWORD(valla().size());
    const DWORD error = GetLastError();
    CloseHandle(t);
    if (!bien) {
        DeleteFileW(nativo(temporal).c_str());
        falla(error, ruta, uso);
    }
    pausa("hecho", ruta);
    if (antiguo != INVALID_HANDLE_VALUE) CloseHandle(antiguo);
    const bool puesto = MoveFileExW(nativo(temporal).c_str(), nativo(ruta).c_str(),
                                    antiguo != INVALID_HANDLE_VALUE ? MOVEFILE_REPLACE_EXISTING : 0) != 0;
    const DWORD e = GetLastError();
    DeleteFileW(nativo(temporal).c_str());
    if (!puesto && e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS && e != ERROR_SHARING_VIOLATION &&
        e != ERROR_ACCESS_DENIED)
        falla(e, ruta, uso);
}

void cierra_antiguo(HANDLE h) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

bool sigue_en_su_sitio(const FicheroTurnos&) { return true; }

std::vector<quint64> ocupados_fuera(FicheroTurnos& f, quint64 desde, quint64 hasta) {
    std::vector<quint64> r;
    if (desde >= hasta) return r;
    if (bloquea(f, desde, hasta - desde)) {
        desbloquea(f, desde, hasta - desde);
        return r;
    }
    if (hasta - desde == 1) return {desde};
    const quint64 medio = desde + (hasta - desde) / 2;
    r = ocupados_fuera(f, desde, medio);
    const std::vector<quint64> s = ocupados_fuera(f, medio, hasta);
    r.insert(r.end(), s.begin(), s.end());
    return r;
}

#else

using Abierto = int;
constexpr Abierto Ninguno = -1;

std::string nativo(const QString& ruta) { return QFile::encodeName(ruta).toStdString(); }

[[noreturn]] void falla(int e, const QString& ruta, const QString& uso) {
    if (e == EACCES || e == EPERM || e == EROFS) sin_permiso(ruta, uso);
    if (e == ENOSPC || e == EDQUOT) disco_lleno(ruta, uso);
    rehusado(ruta, uso);
}

// Open-file-description locks where the system has them: another descriptor of the file closed
// elsewhere in the process never lets them go. Elsewhere, record locks, which the registry
// keeps safe by never closing a file that holds one.
struct flock cerrojo(short tipo, quint64 posicion, quint64 largo) {
    struct flock c {};
    c.l_type = tipo;
    c.l_whence = SEEK_SET;
    c.l_start = off_t(Base + posicion);
    c.l_len = off_t(largo);
    return c;
}

int pide(FicheroTurnos& f, bool mira, struct flock& c) {
    for (;;) {
#ifdef F_OFD_SETLK
        const int orden = f.sin_ofd ? (mira ? F_GETLK : F_SETLK) : (mira ? F_OFD_GETLK : F_OFD_SETLK);
#else
        const int orden = mira ? F_GETLK : F_SETLK;
#endif
        int r;
        do r = ::fcntl(f.fd, orden, &c);
        while (r < 0 && errno == EINTR);
#ifdef F_OFD_SETLK
        // Asked before any lock of the file is held, so no lock of it is ever of the other kind.
        if (r < 0 && !f.sin_ofd && f.tomadas.empty() && (errno == EINVAL || errno == EOPNOTSUPP || errno == ENOLCK)) {
            f.sin_ofd = true;
            continue;
        }
#endif
        return r;
    }
}

// False while someone else holds it.
bool bloquea(FicheroTurnos& f, quint64 posicion, const QString& uso) {
    struct flock c = cerrojo(F_WRLCK, posicion, 1);
    if (pide(f, false, c) == 0) return true;
    if (errno == EAGAIN || errno == EACCES) return false;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) sin_cerrojos(f.ruta, uso);
    falla(errno, f.ruta, uso);
}

void desbloquea(FicheroTurnos& f, quint64 posicion) {
    struct flock c = cerrojo(F_UNLCK, posicion, 1);
    pide(f, false, c);
}

QByteArray lee(int fd) {
    QByteArray b(512, '\0');
    ssize_t n;
    do n = ::pread(fd, b.data(), size_t(b.size()), 0);
    while (n < 0 && errno == EINTR);
    b.resize(n > 0 ? int(n) : 0);
    return b;
}

// What is at the path now: the lock file of the registry (`f`), none yet (its folder made), or a
// file this routine did not make (`antiguo`, open, with its `contenido`).
Hallado busca(const QString& ruta, const QString& uso, std::shared_ptr<FicheroTurnos>* f, int* antiguo,
              QByteArray* contenido) {
    const std::string n = nativo(ruta);
    struct stat st {};
    if (::lstat(n.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            if (errno == ENOTDIR) sin_permiso(ruta, uso);
            falla(errno, ruta, uso);
        }
        if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) sin_permiso(ruta, uso);
        return Hallado::Crear;
    }
    if (!S_ISREG(st.st_mode)) no_es_fichero(ruta, uso);
    std::shared_ptr<FicheroTurnos>& e = abiertos()[ruta];
    if (e && e->dev == st.st_dev && e->ino == st.st_ino) {
        *f = e;
        return Hallado::Listo;
    }
    const int fd = ::open(n.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return Hallado::Otra;
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR) no_es_fichero(ruta, uso);
        falla(errno, ruta, uso);
    }
    struct stat fs {};
    if (::fstat(fd, &fs) != 0 || !S_ISREG(fs.st_mode)) {
        ::close(fd);
        no_es_fichero(ruta, uso);
    }
    *contenido = lee(fd);
    if (*contenido == valla()) {
        // A file put in place of the one the process had open: the old one stays open for the
        // turns still held on it, and goes with the last.
        auto nuevo = std::make_shared<FicheroTurnos>();
        nuevo->ruta = ruta;
        nuevo->fd = fd;
        nuevo->dev = fs.st_dev;
        nuevo->ino = fs.st_ino;
        e = nuevo;
        *f = nuevo;
        return Hallado::Listo;
    }
    *antiguo = fd;
    return Hallado::Antiguo;
}

// Whether a lock file this routine did not make (an earlier version's) may be held: earlier
// versions hold its native lock from the moment they make it (bar the instant between the two)
// until they remove it, and the system lets it go when they die. While it is free, this process
// holds it, so that no other can judge or replace the file meanwhile.
bool antiguo_vivo(int fd, const QByteArray& contenido) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;
    if (errno == EWOULDBLOCK || errno == EAGAIN) return true;
    // A system that cannot tell: an owner named on this computer that still runs.
    return dueno_corre_aqui(contenido);
}

void escribe_todo(int fd, const QByteArray& b) {
    qsizetype hecho = 0;
    while (hecho < b.size()) {
        const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            throw errno;
        }
        hecho += n;
    }
}

// The lock file made whole under a temporary name, then given its own in one step: no program
// ever finds it empty. Over `antiguo` (a dead owner's file of an earlier version, its native
// lock held here) only while the path still names that file.
void crea_valla(const QString& ruta, const QString& uso, int antiguo) {
    const QString temporal = ruta + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                             QStringLiteral(".nuevo");
    const std::string t = nativo(temporal), n = nativo(ruta);
    const int fd = ::open(t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) falla(errno, ruta, uso);
    try {
        escribe_todo(fd, valla());
    } catch (int e) {
        ::close(fd);
        ::unlink(t.c_str());
        falla(e, ruta, uso);
    }
    ::close(fd);
    pausa("hecho", ruta);
    int r = 0;
    if (antiguo >= 0) {
        struct stat a {}, p {};
        if (::fstat(antiguo, &a) == 0 && ::lstat(n.c_str(), &p) == 0 && a.st_dev == p.st_dev && a.st_ino == p.st_ino)
            r = ::rename(t.c_str(), n.c_str());
    } else {
        r = ::link(t.c_str(), n.c_str());
        // A system without hard links: the file is made in place, and written at once.
        if (r != 0 && errno != EEXIST && errno != ENOENT) {
            const int d = ::open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            r = d < 0 ? -1 : 0;
            if (d >= 0) {
                try {
                    escribe_todo(d, valla());
                } catch (int e) {
                    ::close(d);
                    ::unlink(t.c_str());
                    falla(e, ruta, uso);
                }
                ::close(d);
            }
        }
    }
    const int e = errno;
    ::unlink(t.c_str());
    if (r != 0 && e != EEXIST && e != ENOENT) falla(e, ruta, uso);
}

void cierra_antiguo(int fd) {
    if (fd >= 0) ::close(fd);
}

// Whether the path still names the file locked: one removed or replaced meanwhile holds no turn
// anyone else can see.
bool sigue_en_su_sitio(const FicheroTurnos& f) {
    struct stat st {};
    return ::lstat(nativo(f.ruta).c_str(), &st) == 0 && st.st_dev == f.dev && st.st_ino == f.ino;
}

// The turns in [desde, hasta) that another process (or open file) holds, one question per lock
// found and per gap between them.
void ocupados_fuera(FicheroTurnos& f, quint64 desde, quint64 hasta, std::vector<quint64>& r) {
    if (desde >= hasta) return;
    struct flock c = cerrojo(F_WRLCK, desde, hasta - desde);
    if (pide(f, true, c) != 0 || c.l_type == F_UNLCK) return;
    const quint64 inicio = std::max<quint64>(quint64(c.l_start), Base + desde) - Base;
    const quint64 fin = c.l_len == 0 ? hasta : std::min<quint64>(quint64(c.l_start + c.l_len) - Base, hasta);
    for (quint64 p = inicio; p < fin && r.size() < 4096; ++p) r.push_back(p);
    ocupados_fuera(f, desde, inicio, r);
    ocupados_fuera(f, fin, hasta, r);
}

std::vector<quint64> ocupados_fuera(FicheroTurnos& f, quint64 desde, quint64 hasta) {
    std::vector<quint64> r;
    ocupados_fuera(f, desde, hasta, r);
    return r;
}

bool ocupado_fuera(FicheroTurnos& f, quint64 posicion) {
    struct flock c = cerrojo(F_WRLCK, posicion, 1);
    return pide(f, true, c) == 0 && c.l_type != F_UNLCK;
}

#endif

// The registry's file of `ruta` as it stands, for a question: none when nothing is there, or
// what is there is no lock of this routine's (then `antiguo` says whether that may be held).
std::shared_ptr<FicheroTurnos> para_mirar(const QString& ruta, bool* antiguo) {
    *antiguo = false;
    const QFileInfo fi(ruta);
    if (fi.isSymLink() || !fi.isFile()) return nullptr;
    std::shared_ptr<FicheroTurnos> f;
    QByteArray contenido;
    Abierto a = Ninguno;
    try {
        const Hallado h = busca(ruta, QString(), &f, &a, &contenido);
        if (h == Hallado::Ocupado) *antiguo = true;
        if (h == Hallado::Antiguo) {
            *antiguo = antiguo_vivo(a, contenido);
            cierra_antiguo(a);
        }
    } catch (const ErrorTarnex&) {
        // What cannot be opened holds no turn of this program's.
        return nullptr;
    }
    return f;
}

}  // namespace

TurnoSistema::~TurnoSistema() { suelta(); }

TurnoSistema::TurnoSistema(TurnoSistema&& o) noexcept : f_(std::move(o.f_)), posicion_(o.posicion_) { o.f_.reset(); }

TurnoSistema& TurnoSistema::operator=(TurnoSistema&& o) noexcept {
    if (this != &o) {
        suelta();
        f_ = std::move(o.f_);
        posicion_ = o.posicion_;
        o.f_.reset();
    }
    return *this;
}

void TurnoSistema::suelta() {
    if (!f_) return;
    {
        const std::lock_guard<std::mutex> l(cerrojo_registro());
        desbloquea(*f_, posicion_);
        f_->tomadas.erase(posicion_);
    }
    f_.reset();
}

std::optional<TurnoSistema> intenta_turno(const QString& ruta_dada, const QString& uso, quint64 posicion) {
    const QString ruta = normaliza(ruta_dada);
    for (;;) {
        std::shared_ptr<FicheroTurnos> f;
        QByteArray contenido;
        Abierto antiguo = Ninguno;
        Hallado h;
        {
            const std::lock_guard<std::mutex> l(cerrojo_registro());
            h = busca(ruta, uso, &f, &antiguo, &contenido);
        }
        // An earlier version's live lock (Windows: it keeps the file from being written).
        if (h == Hallado::Ocupado) return std::nullopt;
        if (h == Hallado::Otra) continue;
        if (h == Hallado::Crear) {
            crea_valla(ruta, uso, Ninguno);
            continue;
        }
        if (h == Hallado::Antiguo) {
            if (antiguo_vivo(antiguo, contenido)) {
                cierra_antiguo(antiguo);
                return std::nullopt;
            }
            try {
                crea_valla(ruta, uso, antiguo);
            } catch (...) {
                cierra_antiguo(antiguo);
                throw;
            }
            cierra_antiguo(antiguo);
            continue;
        }
        pausa("nombrado", ruta);
        {
            const std::lock_guard<std::mutex> l(cerrojo_registro());
            if (f->tomadas.count(posicion)) return std::nullopt;
#ifdef Q_OS_WIN
            if (!bloquea(*f, posicion)) return std::nullopt;
#else
            if (!bloquea(*f, posicion, uso)) return std::nullopt;
#endif
            if (!sigue_en_su_sitio(*f)) {
                desbloquea(*f, posicion);
                auto it = abiertos().find(ruta);
                if (it != abiertos().end() && it->second == f) abiertos().erase(it);
                continue;
            }
            f->tomadas.insert(posicion);
        }
        pausa("tomado", ruta);
        return TurnoSistema(std::move(f), posicion);
    }
}

bool turno_ocupado(const QString& ruta_dada, quint64 posicion) {
    const QString ruta = normaliza(ruta_dada);
    const std::lock_guard<std::mutex> l(cerrojo_registro());
    bool antiguo = false;
    const std::shared_ptr<FicheroTurnos> f = para_mirar(ruta, &antiguo);
    if (!f) return antiguo;
    if (f->tomadas.count(posicion)) return true;
#ifdef Q_OS_WIN
    if (!bloquea(*f, posicion)) return true;
    desbloquea(*f, posicion);
    return false;
#else
    return ocupado_fuera(*f, posicion);
#endif
}

std::vector<quint64> turnos_ocupados(const QString& ruta_dada, quint64 desde, quint64 hasta) {
    const QString ruta = normaliza(ruta_dada);
    const std::lock_guard<std::mutex> l(cerrojo_registro());
    bool antiguo = false;
    const std::shared_ptr<FicheroTurnos> f = para_mirar(ruta, &antiguo);
    if (!f) return {};
    std::vector<quint64> r = ocupados_fuera(*f, desde, hasta);
    for (const quint64 p : f->tomadas)
        if (p >= desde && p < hasta) r.push_back(p);
    return r;
}

CerrojoAntiguo::~CerrojoAntiguo() {
#ifdef Q_OS_WIN
    if (descriptor_ != -1) CloseHandle(HANDLE(descriptor_));
#else
    if (descriptor_ >= 0) ::close(int(descriptor_));
#endif
}

std::unique_ptr<CerrojoAntiguo> toma_cerrojo_antiguo(const QString& ruta) {
    const QFileInfo fi(ruta);
    std::unique_ptr<CerrojoAntiguo> c(new CerrojoAntiguo);
    if (!fi.exists() && !fi.isSymLink()) return c;
    if (fi.isSymLink() || !fi.isFile()) return nullptr;
#ifdef Q_OS_WIN
    // An earlier version's live owner keeps its file from being opened for writing.
    const HANDLE h = CreateFileW(nativo(normaliza(ruta)).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? std::move(c) : nullptr;
    c->descriptor_ = qintptr(h);
#else
    const int fd = ::open(nativo(normaliza(ruta)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? std::move(c) : nullptr;
    c->descriptor_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || antiguo_vivo(fd, lee(fd))) return nullptr;
#endif
    return c;
}

quint64 posicion_turno(const QString& nombre) {
    // FNV-1a over the name's bytes.
    quint64 h = 14695981039346656037ull;
    for (const char c : nombre.toUtf8()) {
        h ^= quint64(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h & ((quint64(1) << 47) - 1);
}

void fija_pausa_turnos(std::function<void(const char*, const QString&)> p) { pausa_prueba() = std::move(p); }

Servicio<bool(const QString&, const std::function<void(const std::function<bool()>&)>&)> servicio_espera_turno(
    "espera de un turno entre puestos", "core/widgets");

namespace {

std::function<void()>& aviso_espera() {
    static auto* a = new std::function<void()>;
    return *a;
}

// How long a turn is waited for at most: an owner's turn lasts a moment (an issue, a pass's
// start), and one that lasts longer is told as busy.
constexpr int EsperaMaxima = 60000;

}  // namespace

void fija_aviso_espera_turno(std::function<void()> aviso) { aviso_espera() = std::move(aviso); }

TurnoSistema espera_turno(const PeticionTurno& p) {
    if (std::optional<TurnoSistema> t = intenta_turno(p.ruta, p.uso, p.posicion)) return std::move(*t);
    if (aviso_espera()) aviso_espera()();
    std::optional<TurnoSistema> tomado;
    const QDeadlineTimer fin(EsperaMaxima);
    const auto espera = [&](const std::function<bool()>& parar) {
        while (!(tomado = intenta_turno(p.ruta, p.uso, p.posicion))) {
            if (fin.hasExpired() || parar()) return;
            QThread::msleep(5);
        }
    };
    if (servicio_espera_turno) servicio_espera_turno(p.esperando, espera);
    else espera([] { return false; });
    if (!tomado) throw ErrorTarnex(errores::BaseDatosBloqueada, p.ocupado);
    return std::move(*tomado);
}

}  // namespace tarnex
