#include "core/platform/CerrojosEjecucion.h"

#include "core/base/ErrorTarnex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

namespace tarnex {

namespace {

[[noreturn]] void no_escrito(const QString& ruta) {
    throw ErrorTarnex(errores::ErrorEntradaSalida,
                      QStringLiteral("No se puede escribir el fichero ") + QDir::toNativeSeparators(ruta));
}

const QString kTurnosEjecuciones = QStringLiteral("ejecuciones.lock");
// The last line of a note this version writes: the run it names is judged by its turn alone.
const QByteArray kMarcaNota = QByteArrayLiteral("tarnex-ejecucion");

QString uso_ejecuciones() {
    return QStringLiteral("donde los puestos llevan la cuenta de los trabajos que tienen en marcha");
}

// The lock file of the runs of the folder where `nota` is, and the run's turn on it, by the
// note's name.
QString turnos_de(const QString& nota) { return QFileInfo(nota).absoluteDir().filePath(kTurnosEjecuciones); }
quint64 turno_de(const QString& nota) { return posicion_turno(QFileInfo(nota).fileName().toLower()); }

// Anything at `ruta` but a plain file (a FIFO, a device, a folder, a link) is no note: reading it
// could hold the caller for good.
bool no_es_fichero(const QString& ruta) {
    const QFileInfo fi(ruta);
    return fi.isSymLink() || (fi.exists() && !fi.isFile());
}

QByteArray lee_nota(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(4096);
}

bool es_nota_propia(const QByteArray& contenido) {
    return contenido.split('\n').contains(kMarcaNota);
}

QString puesto_en(const QByteArray& contenido) {
    const QList<QByteArray> l = contenido.split('\n');
    return l.size() > 2 ? QString::fromUtf8(l[2]) : QString();
}

// What earlier versions wrote in a run's lock and read back: the process, the program, the
// computer, its identity and its start. Theirs live while the process does on that computer;
// elsewhere they never judge it dead.
QString& puesto_notas() {
    static QString p;
    return p;
}

QByteArray contenido_nota() {
    const QString puesto = puesto_notas().isEmpty() ? QSysInfo::machineHostName() : puesto_notas();
    return QByteArray::number(QCoreApplication::applicationPid()) + "\n\n" + puesto.toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n' + kMarcaNota + '\n';
}

// Written whole under a name no clean-up reads, then given its own in one step: a note is never
// found empty.
bool escribe_nota(const QString& nota) {
    const QString temporal = QFileInfo(nota).absoluteDir().filePath(
        kTurnosEjecuciones + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".nuevo"));
    QFile f(temporal);
    const QByteArray c = contenido_nota();
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(c) != c.size() || !f.flush()) {
        f.close();
        QFile::remove(temporal);
        return false;
    }
    f.close();
    if (!QFile::rename(temporal, nota)) {
        QFile::remove(temporal);
        return false;
    }
    return true;
}

}  // namespace

QString uso_turno_cadena() {
    return QStringLiteral("donde se lleva el turno del encadenamiento de los registros fiscales de todos los puestos");
}

TurnoSistema espera_turno_cadena(const QString& ruta, const QString& ocupado) {
    return espera_turno({ruta, uso_turno_cadena(), QStringLiteral("Esperando a que otro puesto termine de encadenar su "
                                                                  "registro fiscal ..."),
                         ocupado});
}

CerrojoEjecucion::CerrojoEjecucion(const QString& prefijo) : prefijo_(prefijo) {
    const QString carpeta = QFileInfo(prefijo_).absolutePath();
    QDir().mkpath(carpeta);
    for (;;) {
        id_ = QUuid::createUuid().toString(QUuid::Id128).left(12);
        // Taken before anything of the run is made: no clean-up finds a file of it unheld.
        std::optional<TurnoSistema> t = intenta_turno(turnos_de(nota()), uso_ejecuciones(), turno_de(nota()));
        if (!t) continue;   // another run's, by a chance of the names
        turno_ = std::move(*t);
        break;
    }
    if (!escribe_nota(nota())) no_escrito(nota());
}

CerrojoEjecucion::~CerrojoEjecucion() {
    QFile::remove(nota());
    turno_.suelta();
}

QString CerrojoEjecucion::nota() const { return prefijo_ + id_ + QStringLiteral(".lock"); }

EjecucionRegistrada::EjecucionRegistrada(const QString& prefijo)
    : prefijo_(prefijo), cerrojo_(prefijo), registro_(prefijo + cerrojo_.id() + QStringLiteral(".fuera")) {}

EjecucionRegistrada::~EjecucionRegistrada() {
    QFile::remove(registro_);
    if (!objeto_.isEmpty()) QFile::remove(objeto_);
}

QString EjecucionRegistrada::temporal(const QString& destino) const {
    const QString t = QFileInfo(destino).absoluteFilePath() + QLatin1Char('.') + cerrojo_.id() + QStringLiteral(".tmp");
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
    objeto_ = prefijo_ + cerrojo_.id() + kObjeto;
    QFile f(objeto_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(nombre_objeto(fichero).toUtf8()) < 0 ||
        !f.flush())
        no_escrito(objeto_);
}

EjecucionMuerta::~EjecucionMuerta() {
    if (!nota_.isEmpty()) QFile::remove(nota_);
    turno_.suelta();
    antigua_.reset();
}

std::unique_ptr<EjecucionMuerta> toma_ejecucion_muerta(const QString& nota) {
    if (no_es_fichero(nota)) return nullptr;
    const QByteArray contenido = lee_nota(nota);
    // Its note goes with it only once it is taken.
    std::unique_ptr<EjecucionMuerta> m(new EjecucionMuerta);
    if (QFileInfo::exists(nota) && !es_nota_propia(contenido)) {
        m->antigua_ = toma_cerrojo_antiguo(nota);
        if (!m->antigua_) return nullptr;
    } else {
        try {
            std::optional<TurnoSistema> t = intenta_turno(turnos_de(nota), uso_ejecuciones(), turno_de(nota));
            if (!t) return nullptr;
            m->turno_ = std::move(*t);
        } catch (const ErrorTarnex&) {
            // A folder where no lock can be made holds no live run's turn either.
            if (turno_ocupado(turnos_de(nota), turno_de(nota))) return nullptr;
        }
    }
    m->nota_ = nota;
    return m;
}

bool cerrojo_vivo(const QString& ruta, QString* puesto) {
    const QFileInfo fi(ruta);
    if (!fi.exists() || fi.isSymLink() || !fi.isFile()) return false;
    const QByteArray contenido = lee_nota(ruta);
    // An earlier version's run lives while its lock is held; a run of this version, while its turn is.
    if (es_nota_propia(contenido) ? !turno_ocupado(turnos_de(ruta), turno_de(ruta)) : !!toma_cerrojo_antiguo(ruta))
        return false;
    if (puesto) *puesto = puesto_en(contenido);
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

void fija_puesto_notas(const QString& puesto) { puesto_notas() = puesto; }

bool es_fichero_turnos_ejecuciones(const QString& nombre) {
    return nombre.startsWith(kTurnosEjecuciones, Qt::CaseInsensitive);
}

}  // namespace tarnex
