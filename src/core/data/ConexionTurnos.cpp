#include "core/data/ConexionSqlite.h"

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
#include <mutex>

// Turns between workstations on one file. SQLite lets a connection that finds the file held nap
// and try again; a writer that takes the file again the moment it commits (a long run, one
// transaction after another) wins every time, and the others wait for the whole run or give up.
// So a connection that finds the file held leaves its name, while it waits, in a folder beside the
// file that every workstation reaches; a connection about to take the file for a new write
// transaction first lets those named go (the wait of one nap), then takes its turn.

namespace tarnex {
namespace detalle {

namespace {

// What a writer gives those waiting at most before it takes its turn anyway: more than the
// longest nap of a waiting connection, so that each finds the file free at least once.
constexpr int CesionMaxima = 500;
// A name older than this was left by a program that ended while it waited.
constexpr qint64 NombreAbandonado = 10 * 60;

std::atomic<quint64> g_esperas{0};

QString carpeta_turnos(const QString& ruta) {
    return ruta + QStringLiteral(".turnos");
}

const QString& nombre_programa() {
    static const QString n = QSysInfo::machineHostName() + QLatin1Char('-') +
                             QString::number(QCoreApplication::applicationPid());
    return n;
}

// A folder of turns where no name can be left: the writes go on without turns (a long run of
// another workstation may keep this one waiting), and the user is told once in the run, from the
// event loop (the wait that found it may be inside a statement, or off the interface thread).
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
                       "para guardar. Se sigue guardando, pero mientras otro puesto hace un trabajo largo este puede "
                       "tener que esperar a que termine. Pida permiso de escritura en esa carpeta.")
            .arg(QDir::toNativeSeparators(carpeta));
    QMetaObject::invokeMethod(
        app, [texto] { MsgBox(texto, Botones::Aceptar, Icono::Exclamacion); }, Qt::QueuedConnection);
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
    if (!escrito_.isValid() || escrito_.elapsed() > CesionMaxima) return;
    // A statement of this connection still stepping holds a read lock, which the waiting
    // writer's commit would wait for in turn.
    for (sqlite3_stmt* s = sqlite3_next_stmt(h_, nullptr); s; s = sqlite3_next_stmt(h_, s))
        if (sqlite3_stmt_busy(s)) return;
    const QString carpeta = carpeta_turnos(ruta_);
    if (!QFileInfo::exists(carpeta)) return;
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
}  // namespace tarnex
