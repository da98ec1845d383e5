#include "core/data/ConexionSqlite.h"
#include "core/data/BaseDatos.h"

#include "core/base/Mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>

// Turns between workstations on one file. SQLite lets a connection that finds the file held nap
// and try again; a writer that takes the file again the moment it commits (a long run, one
// transaction after another) wins every time, and the others wait for the whole run or give up.
// So a connection that finds the file held holds, while it waits, a turn of its own on a lock file
// beside the company file that every workstation reaches ("01.MDB.turnos.lock", made once and
// never removed: TurnoSistema); a connection about to take the file for a new write transaction
// first lets those that hold one go (the wait of one nap), then takes its turn. A waiter that ends
// lets its turn go with its process.
// Where no turn can be held there (the lock file cannot be made, or its place is taken), a writer
// that keeps taking the file leaves it free for a nap's length once a second instead.

namespace tarnex {
namespace detalle {

namespace {

// What a writer gives those waiting at most before it takes its turn anyway: more than the
// longest nap of a waiting connection, so that each finds the file free at least once.
constexpr int CesionMaxima = 500;
// Where no turn can be held: a writer that keeps taking the file leaves it free this long (more
// than the longest nap of a waiting connection) once it has held it this long in a row, so a
// colleague waits about a second, never the whole run.
constexpr int HuecoSinCarpeta = 150;
constexpr int RetencionSinCarpeta = 1000;

// The waiters' turns lie below this.
constexpr quint64 TurnosEspera = quint64(1) << 40;

QString fichero_turnos(const QString& ruta) { return ruta + QStringLiteral(".turnos.lock"); }

QString uso_turnos() { return QStringLiteral("donde los puestos que comparten la empresa se turnan para guardar"); }

// A lock file of turns that cannot be used: the writes go on, a long run leaving the file free now
// and then instead of at each colleague's turn, and the user is told once in the run (at the
// workstation that waits, or at the one whose long run cannot see who waits), from the event loop
// (the wait that found it may be inside a statement, or off the interface thread).
void avisa_turnos_sin_escribir(const QString& fichero) {
    static std::mutex m;
    static QSet<QString> dichos;
    {
        const std::lock_guard<std::mutex> l(m);
        if (dichos.contains(fichero)) return;
        dichos.insert(fichero);
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const QString texto =
        QStringLiteral("No se puede usar el fichero «%1», con el que los puestos que comparten esta empresa se turnan "
                       "para guardar. Se sigue guardando: un trabajo largo deja la empresa libre un momento cada "
                       "segundo para que los demás puestos guarden, y mientras otro puesto hace uno este puede tardar "
                       "algo más en guardar. Pida permiso de escritura en su carpeta, y que quiten lo que ocupe su "
                       "lugar si no es un fichero.")
            .arg(QDir::toNativeSeparators(fichero));
    QMetaObject::invokeMethod(
        app, [texto] { MsgBox(texto, Botones::Aceptar, Icono::Exclamacion); }, Qt::QueuedConnection);
}

std::function<void()>& aviso_hueco() {
    static std::function<void()> a;
    return a;
}

// Per connection (each lives on one thread): since it took the file in a row, or last left it free,
// where no lock file of turns can be used. Gone once it stops taking the file in a row.
thread_local std::unordered_map<const void*, QElapsedTimer> g_sin_ceder;

// A writer that keeps taking the file, where who waits cannot be seen: once it has held it for a
// while in a row, the file is left free for one nap of theirs.
void cede_sin_turnos(const void* conexion, const QString& fichero) {
    QElapsedTimer& desde = g_sin_ceder[conexion];
    if (!desde.isValid()) {
        desde.start();
        return;
    }
    if (desde.elapsed() < RetencionSinCarpeta) return;
    avisa_turnos_sin_escribir(fichero);
    if (aviso_hueco()) aviso_hueco()();
    QThread::msleep(HuecoSinCarpeta);
    desde.start();
}

}  // namespace

void Conexion::pide_turno() {
    if (turno_ || ruta_.isEmpty()) return;
    const QString fichero = fichero_turnos(ruta_);
    try {
        // Each waiter's turn is its own; one taken by chance by another is left for the next.
        for (int i = 0; i < 3 && !turno_; ++i)
            if (std::optional<TurnoSistema> t =
                    intenta_turno(fichero, uso_turnos(), QRandomGenerator::global()->bounded(TurnosEspera)))
                turno_ = std::move(*t);
    } catch (const ErrorTarnex&) {
        avisa_turnos_sin_escribir(fichero);
    }
}

void Conexion::deja_turno_fichero() { turno_.suelta(); }

void Conexion::cede_turno() {
    if (ruta_.isEmpty() || !h_ || !sqlite3_get_autocommit(h_)) return;
    // Only a writer that takes the file again soon after its last write can shut the others out;
    // any other finds the file as they do, so the file beside it (on a shared folder, a network
    // call) is not looked at.
    if (!escrito_.isValid() || escrito_.elapsed() > CesionMaxima) {
        g_sin_ceder.erase(this);
        return;
    }
    // A statement of this connection still stepping holds a read lock, which the waiting
    // writer's commit would wait for in turn.
    for (sqlite3_stmt* s = sqlite3_next_stmt(h_, nullptr); s; s = sqlite3_next_stmt(h_, s))
        if (sqlite3_stmt_busy(s)) return;
    const QString fichero = fichero_turnos(ruta_);
    const QFileInfo sitio(fichero);
    if (!sitio.exists()) {
        // Nobody waits, or nobody could make the file.
        if (!QFileInfo(QFileInfo(ruta_).absolutePath()).isWritable()) cede_sin_turnos(this, fichero);
        return;
    }
    if (sitio.isSymLink() || !sitio.isFile() || !sitio.isWritable()) {
        cede_sin_turnos(this, fichero);
        return;
    }
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        std::vector<quint64> esperan = turnos_ocupados(fichero, 0, TurnosEspera);
        // Turns that are gone are forgotten: each waiter's is its own.
        std::erase_if(ignorados_, [&](quint64 n) { return std::find(esperan.begin(), esperan.end(), n) == esperan.end(); });
        std::erase_if(esperan, [&](quint64 n) { return ignorados_.count(n) > 0; });
        if (esperan.empty()) return;
        if (reloj.elapsed() >= CesionMaxima) {
            // Still waiting: for someone else's transaction.
            ignorados_.insert(esperan.begin(), esperan.end());
            return;
        }
        // About as often as the waiters try the file again.
        QThread::msleep(10);
    }
}

}  // namespace detalle

void fija_aviso_hueco_turnos(std::function<void()> aviso) { detalle::aviso_hueco() = std::move(aviso); }

bool hay_esperas_turno(const QString& ruta) {
    return !turnos_ocupados(detalle::fichero_turnos(QFileInfo(ruta).absoluteFilePath()), 0, detalle::TurnosEspera).empty();
}

}  // namespace tarnex
