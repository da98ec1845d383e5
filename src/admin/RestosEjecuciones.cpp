#include "admin/RestosEjecuciones.h"

#include "admin/ConciliacionSalidas.h"
#include "fiscal/verifactu/ConsultaSalidasVerifactu.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/platform/CerrojosEjecucion.h"
#include "core/platform/RestauracionEnCurso.h"
#include "core/platform/TraspasosEmpresaNueva.h"
#include "treasury/remesas/EntregaFicheros.h"
#include "users/GuardaEmpresa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace tarnex {

namespace {

const QString kCerrojo = QStringLiteral(".lock");
// The record of a run's temporaries outside its folder, one path a line.
const QString kFuera = QStringLiteral(".fuera");

// The names of the folder that start with `inicio`, by run: the run's id ends at the first "."
// or "-" after the prefix.
QMap<QString, QStringList> por_ejecucion(const QDir& dir, const QString& inicio) {
    QMap<QString, QStringList> r;
    if (!dir.exists()) return r;
    for (const QString& n :
         dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!n.startsWith(inicio, Qt::CaseInsensitive)) continue;
        const QString resto = n.mid(inicio.size());
        qsizetype fin = 0;
        while (fin < resto.size() && resto.at(fin) != QLatin1Char('.') && resto.at(fin) != QLatin1Char('-')) ++fin;
        if (fin == 0) continue;
        r[resto.left(fin)] << n;
    }
    return r;
}

QString marca_temporal(const QString& id) { return QLatin1Char('.') + id + QStringLiteral(".tmp"); }

// Removes the temporaries that a run recorded beside their destinations, with what the archive
// library wrote beside them under longer names; only names that carry the run's id. True when
// none is left.
bool quita_temporales(const QString& registro, const QString& id, int& quitados) {
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly)) return !f.exists();
    bool todos = true;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QString ruta = QString::fromUtf8(linea).trimmed();
        const QFileInfo fi(ruta);
        // A line cut short by a kill names nothing that was made.
        if (ruta.isEmpty() || !fi.isAbsolute() || !fi.fileName().endsWith(marca_temporal(id))) continue;
        const QDir dir = fi.absoluteDir();
        // A destination that is not there now (a drive taken out) is tried again by a later run.
        if (!dir.exists()) {
            todos = false;
            continue;
        }
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!n.startsWith(fi.fileName())) continue;
            if (QFile::remove(dir.filePath(n)))
                ++quitados;
            else
                todos = false;
        }
    }
    return todos;
}

// Removes every name of one run but its lock, its recorded temporaries first.
int quita_ejecucion(const QDir& dir, const QString& inicio, const QString& id, const QStringList& nombres) {
    int quitados = 0;
    const QString cerrojo = inicio + id + kCerrojo;
    const QString registro = inicio + id + kFuera;
    bool fuera = true;
    for (const QString& n : nombres)
        if (n.compare(registro, Qt::CaseInsensitive) == 0) fuera = quita_temporales(dir.filePath(n), id, quitados);
    for (const QString& n : nombres) {
        if (n.compare(cerrojo, Qt::CaseInsensitive) == 0) continue;
        if (!fuera && n.compare(registro, Qt::CaseInsensitive) == 0) continue;
        const QString ruta = dir.filePath(n);
        const QFileInfo fi(ruta);
        const bool hecho = fi.isDir() && !fi.isSymLink() ? QDir(ruta).removeRecursively() : QFile::remove(ruta);
        if (hecho) ++quitados;
    }
    return quitados;
}

}  // namespace

EjecucionConRestos::EjecucionConRestos(const QString& prefijo) : prefijo_(prefijo), cerrojo_(prefijo) {}

EjecucionConRestos::~EjecucionConRestos() {
    const QFileInfo fi(prefijo_);
    const QDir dir(fi.absolutePath());
    quita_ejecucion(dir, fi.fileName(), cerrojo_.id(), por_ejecucion(dir, fi.fileName()).value(cerrojo_.id()));
}

QString EjecucionConRestos::nombre(const QString& resto) const { return prefijo_ + cerrojo_.id() + resto; }

QString EjecucionConRestos::carpeta(const QString& resto) const {
    const QString c = nombre(resto);
    if (!QDir().mkpath(c))
        throw ErrorTarnex(errores::ErrorEntradaSalida, QStringLiteral("No se puede escribir en ") + c);
    return c;
}

QString EjecucionConRestos::temporal_junto_a(const QString& destino) const {
    const QString t = QFileInfo(destino).absoluteFilePath() + marca_temporal(cerrojo_.id());
    QFile registro(nombre(kFuera));
    if (!registro.open(QIODevice::WriteOnly | QIODevice::Append) || registro.write((t + QLatin1Char('\n')).toUtf8()) < 0 ||
        !registro.flush())
        throw ErrorTarnex(errores::ErrorEntradaSalida,
                          QStringLiteral("No se puede escribir en ") + QFileInfo(prefijo_).absolutePath());
    return t;
}

QString prefijo_reparacion() { return ruta_programa(QStringLiteral("REPARA.MDB.")); }

QString prefijo_restauracion() { return ruta_programa(QStringLiteral("tmp/restaura-")); }

QString prefijo_copia() { return ruta_programa(QStringLiteral("tmp/copia-")); }

QString prefijo_copia_nube() { return ruta_programa(QStringLiteral("tmp/nube-")); }

int limpia_restos(const QString& prefijo) {
    const QFileInfo fi(prefijo);
    const QDir dir(fi.absolutePath());
    const QString inicio = fi.fileName();
    const QMap<QString, QStringList> por_id = por_ejecucion(dir, inicio);
    int quitados = 0;
    for (auto it = por_id.cbegin(); it != por_id.cend(); ++it) {
        // Held: its run lives (here or in another copy of the program), and so do its files. Taken,
        // its note goes last, with it.
        const std::unique_ptr<EjecucionMuerta> muerta = toma_ejecucion_muerta(dir.filePath(inicio + it.key() + kCerrojo));
        if (!muerta) continue;
        quitados += quita_ejecucion(dir, inicio, it.key(), it.value());
    }
    return quitados;
}

int limpia_restos_ejecuciones() {
    int quitados = 0;
    for (const QString& p : {prefijo_reparacion(), prefijo_restauracion(), prefijo_copia(), prefijo_copia_nube(),
                             prefijo_ficheros_banco(), prefijo_empresa_nueva(), prefijo_traspaso_pendientes(),
                             prefijo_aviso_restauracion()})
        quitados += limpia_restos(p);
    // Repairs used to compact into this one name, which then blocked every later repair.
    const QString antiguo = ruta_programa(QStringLiteral("REPARA.MDB"));
    if (QFileInfo(antiguo).isFile() && QFile::remove(antiguo)) ++quitados;
    // The automatic backup used to take its copy of the company inside the backup folder, which
    // may be the one synchronised with the cloud: a killed one left a readable company there.
    const QString copias = ruta_programa(estado().CarpetaCopias.isEmpty() ? QStringLiteral("COPIAS")
                                                                           : estado().CarpetaCopias);
    const QDir dir(copias);
    if (dir.exists())
        for (const QString& n : dir.entryList({QStringLiteral(".copia-??????")}, QDir::Dirs | QDir::Hidden))
            if (QDir(dir.filePath(n)).removeRecursively()) ++quitados;
    return quitados;
}

int limpia_restos_empresa() {
    const int n = resuelve_ficheros_banco();
    // A file put in place from elsewhere learns what left it while it was away.
    concilia_empresa_abierta();
    // What the folder cannot vouch for, the AEAT is asked (a restore over the open company too).
    consulta_salidas_al_abrir();
    return n;
}

bool es_resto_ejecucion(const QString& nombre_en_tmp) {
    if (es_fichero_turnos_ejecuciones(nombre_en_tmp)) return true;
    for (const QString& p :
         {prefijo_restauracion(), prefijo_copia(), prefijo_copia_nube(), prefijo_ficheros_banco(), prefijo_empresa_nueva(),
          prefijo_traspaso_pendientes(), prefijo_aviso_restauracion()})
        if (nombre_en_tmp.startsWith(QFileInfo(p).fileName(), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace tarnex
