#include "core/data/ConexionSqlite.h"
#include "core/data/BaseDatos.h"

#include "core/base/Mensajes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QSet>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>

// Turns between workstations on one file. SQLite lets a connection that finds the file held nap
// and try again; a writer that takes the file again the moment it commits (a long run, one
// transaction after another) wins every time, and the others wait for the whole run or give up.
// So a connection that finds the file held leaves its name, while it waits, in a folder beside the
// file that every workstation reaches; a connection about to take the file for a new write
// transaction first lets those named go (the wait of one nap), then takes its turn.
// Where no name can be left there (no folder can be made, or its place is taken), a writer that
// keeps taking the file leaves it free for a nap's length once a second instead.

namespace tarnex {
namespace detalle {

namespace {

// What a writer gives those waiting at most before it takes its turn anyway: more than the
// longest nap of a waiting connection, so that each finds the file free at least once.
constexpr int CesionMaxima = 500;
// A name older than this was left by a program that ended while it waited.
constexpr qint64 NombreAbandonado = 10 * 60;
// Where no name can be left: a writer that keeps taking the file leaves it free this long (more
// than the longest nap of a waiting connection) once it has held it this long in a row, so a
// colleague waits about a second, never the whole run.
constexpr int HuecoSinCarpeta = 150;
constexpr int RetencionSinCarpeta = 1000;

std::atomic<quint64> g_esperas{0};

QString carpeta_turnos(const QString& ruta) {
    return ruta + QStringLiteral(".turnos");
}

const QString& nombre_programa() {
    static const QString n = QSysInfo::machineHostName() + QLatin1Char('-') +
                             QString::number(QCoreApplication::applicationPid());
    return n;
}

// A folder of turns where no name can be left: the writes go on, a long run leaving the file free
// now and then instead of at each colleague's name, and the user is told once in the run (at the
// workstation that waits, or at the one whose long run cannot see who waits), from the event loop
// (the wait that found it may be inside a statement, or off the interface thread).
void avisa_turnos_sin_escribir(const QString& carpeta) {
    static std::mutex m;
    static QSet<QString> dichas;
    {
        const std::lock_guard<std::mutex> l(m);
        if (dichas.contains(carpeta)) return;
        dichas.insert(carpeta);
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const QString texto =
        QStringLiteral("No se puede escribir en la carpeta «%1», donde los puestos que comparten esta empresa se turnan "
                       "para guardar. Se sigue guardando: un trabajo largo deja la empresa libre un momento cada "
                       "segundo para que los demás puestos guarden, y mientras otro puesto hace uno este puede tardar "
                       "algo más en guardar. Pida permiso de escritura en esa carpeta.")
            .arg(QDir::toNativeSeparators(carpeta));
    QMetaObject::invokeMethod(
        app, [texto] { MsgBox(texto, Botones::Aceptar, Icono::Exclamacion); }, Qt::QueuedConnection);
}

std::function<void()>& aviso_hueco() {
    static std::function<void()> a;
    return a;
}

// Per connection (each lives on one thread): since it took the file in a row, or last left it free,
// where no folder of turns can be used. Gone once it stops taking the file in a row.
thread_local std::unordered_map<const void*, QElapsedTimer> g_sin_ceder;

// A writer that keeps taking the file, where who waits cannot be seen: once it has held it for a
// while in a row, the file is left free for one nap of theirs.
void cede_sin_carpeta(const void* conexion, const QString& carpeta) {
    QElapsedTimer& desde = g_sin_ceder[conexion];
    if (!desde.isValid()) {
        desde.start();
        return;
    }
    if (desde.elapsed() < RetencionSinCarpeta) return;
    avisa_turnos_sin_escribir(carpeta);
    if (aviso_hueco()) aviso_hueco()();
    QThread::msleep(HuecoSinCarpeta);
    desde.start();
}

}  // namespace

void Conexion::pide_turno() {
    if (!turno_.isEmpty() || ruta_.isEmpty()) return;
    const QString carpeta = carpeta_turnos(ruta_);
    const QString fichero = carpeta + QLatin1Char('/') + nombre_programa() + QLatin1Char('-') +
                            QString::number(++g_esperas);
    // Another waiter may take the empty folder away between the two steps.
    for (int i = 0; i < 3; ++i) {
        QDir().mkpath(carpeta);
        QFile f(fichero);
        if (f.open(QIODevice::WriteOnly)) {
            turno_ = fichero;
            return;
        }
    }
    avisa_turnos_sin_escribir(carpeta);
}

void Conexion::deja_turno_fichero() {
    QFile::remove(turno_);
    turno_.clear();
    // Gone only when no one else waits.
    QDir().rmdir(carpeta_turnos(ruta_));
}

void Conexion::cede_turno() {
    if (ruta_.isEmpty() || !h_ || !sqlite3_get_autocommit(h_)) return;
    // Only a writer that takes the file again soon after its last write can shut the others out;
    // any other finds the file as they do, so the folder beside it (on a shared folder, a
    // network call) is not looked at.
    if (!escrito_.isValid() || escrito_.elapsed() > CesionMaxima) {
        g_sin_ceder.erase(this);
        return;
    }
    // A statement of this connection still stepping holds a read lock, which the waiting
    // writer's commit would wait for in turn.
    for (sqlite3_stmt* s = sqlite3_next_stmt(h_, nullptr); s; s = sqlite3_next_stmt(h_, s))
        if (sqlite3_stmt_busy(s)) return;
    const QString carpeta = carpeta_turnos(ruta_);
    const QFileInfo sitio(carpeta);
    if (!sitio.exists()) {
        // Nobody waits, or nobody could make the folder.
        if (!QFileInfo(QFileInfo(ruta_).absolutePath()).isWritable()) cede_sin_carpeta(this, carpeta);
        return;
    }
    if (!sitio.isDir() || !sitio.isWritable()) {
        cede_sin_carpeta(this, carpeta);
        return;
    }
    const QDir d(carpeta);
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QStringList esperan = d.entryList(QDir::Files);
        // Names that are gone are forgotten: each waiter's name is its own.
        std::erase_if(ignorados_, [&](const QString& n) { return !esperan.contains(n); });
        esperan.removeIf([&](const QString& n) { return ignorados_.count(n) > 0; });
        if (esperan.isEmpty()) return;
        if (reloj.elapsed() >= CesionMaxima) {
            // Still waiting: for someone else's transaction, or left by a program that ended.
            const QDateTime ahora = QDateTime::currentDateTimeUtc();
            for (const QString& n : esperan) {
                ignorados_.insert(n);
                const QFileInfo f(d.filePath(n));
                if (f.lastModified().toUTC().secsTo(ahora) > NombreAbandonado) QFile::remove(f.filePath());
            }
            return;
        }
        // About as often as the waiters try the file again.
        QThread::msleep(10);
    }
}

}  // namespace detalle

void fija_aviso_hueco_turnos(std::function<void()> aviso) { detalle::aviso_hueco() = std::move(aviso); }

}  // namespace tarnex
