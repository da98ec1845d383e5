#include "core/config/Configuracion.h"

#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tarnex {

namespace {

QString& carpeta_fijada() {
    static QString carpeta;
    return carpeta;
}

QString clave_completa(const QString& seccion, const QString& clave) {
    return seccion + QLatin1Char('/') + clave;
}

// The registry the settings came from ignored letter case in section and value names, and the
// program relies on it ("chka3" is read where "chkA3" was written): a name finds the entry stored
// under any case, and a write goes to that entry, so that one setting never has two rows.
QString seccion_guardada(QSettings& s, const QString& seccion) {
    for (const QString& g : s.childGroups())
        if (g.compare(seccion, Qt::CaseInsensitive) == 0) return g;
    return seccion;
}

QString clave_guardada(QSettings& s, const QString& seccion, const QString& clave) {
    const QString sec = seccion_guardada(s, seccion);
    s.beginGroup(sec);
    const QStringList claves = s.childKeys();
    s.endGroup();
    for (const QString& k : claves)
        if (k.compare(clave, Qt::CaseInsensitive) == 0) return clave_completa(sec, k);
    return clave_completa(sec, clave);
}

// What identifies one state of a settings file: a write through QSettings puts a new file in its
// place (a new identity), and any other write moves its time or size.
struct Huella {
    qint64 identidad = -1, tamano = -1, tiempo = -1;
    bool operator==(const Huella&) const = default;
};

Huella huella(const QString& fichero) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(fichero).constData(), &st) != 0) return {};
    return {static_cast<qint64>(st.st_ino), static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
#else
    const QFileInfo fi(fichero);
    if (!fi.exists()) return {};
    return {0, fi.size(), fi.lastModified().toMSecsSinceEpoch()};
#endif
}

// A section or value name that matches without regard to letter case, hashed and compared
// without making a lower-case copy.
struct NombreSinCaso {
    QString texto;
    bool operator==(const NombreSinCaso& o) const {
        return texto.compare(o.texto, Qt::CaseInsensitive) == 0;
    }
};

size_t qHash(const NombreSinCaso& n, size_t semilla = 0) {
    size_t h = semilla ^ 0x9e3779b97f4a7c15ull;
    for (const QChar c : n.texto) h = (h ^ c.toCaseFolded().unicode()) * 0x100000001b3ull;
    return h;
}

using ValoresSeccion = QHash<NombreSinCaso, QString>;

// Every settings file this process reads is held whole in memory. The program's own writes load
// it again at once; a change by anyone else (another copy of the program, a hand edit) is noticed
// by looking at the file's identity, size and time, at most once per short interval. A file
// watcher would need an event loop on whichever thread reads first, and settings are read from
// worker threads and before the application object exists; the check costs one stat.
constexpr qint64 IntervaloRevision = IntervaloRevisionAjustes;  // ms

std::atomic<quint64> revision{0};

struct MemoriaAjustes {
    struct Fichero {
        Huella huella;
        QElapsedTimer revisado;  // since the file was last looked at
        QHash<NombreSinCaso, ValoresSeccion> secciones;
    };
    QMutex cerrojo;
    QHash<QString, Fichero> ficheros;
    // The path of each title's file under the settings folder of `generacion`.
    quint64 generacion = 0, generacion_rutas = ~0ull;
    QHash<QString, QString> rutas;
};

MemoriaAjustes& memoria_ajustes() {
    static MemoriaAjustes m;
    return m;
}

// Reads the whole file into `e`. Where two names differ only in letter case the first one the
// file lists is the one read, as a single lookup by name found it.
void carga(const QString& fichero, MemoriaAjustes::Fichero& e) {
    for (int intento = 0;; ++intento) {
        const Huella antes = huella(fichero);
        e.secciones.clear();
        if (antes.identidad != -1 || antes.tamano != -1) {
            QSettings s(fichero, QSettings::IniFormat);
            auto lee_grupo = [&](const QString& grupo) {
                ValoresSeccion& v = e.secciones[NombreSinCaso{grupo}];
                for (const QString& k : s.childKeys()) {
                    const NombreSinCaso n{k};
                    if (!v.contains(n)) v.insert(n, s.value(k).toString());
                }
            };
            lee_grupo({});
            for (const QString& g : s.childGroups()) {
                if (e.secciones.contains(NombreSinCaso{g})) continue;
                s.beginGroup(g);
                lee_grupo(g);
                s.endGroup();
            }
        }
        // Read again if the file changed while it was read (a file that never settles is taken
        // as it was read, and looked at again at the next check).
        if (huella(fichero) == antes || intento == 3) {
            e.huella = antes;
            e.revisado.start();
            revision.fetch_add(1, std::memory_order_release);
            return;
        }
    }
}

// Loads the file again after this program wrote it.
void recarga(const QString& fichero) {
    MemoriaAjustes& m = memoria_ajustes();
    const QMutexLocker l(&m.cerrojo);
    carga(fichero, m.ficheros[fichero]);
}

}  // namespace

void fija_carpeta_configuracion(const QString& carpeta) {
    MemoriaAjustes& m = memoria_ajustes();
    const QMutexLocker l(&m.cerrojo);
    carpeta_fijada() = carpeta;
    ++m.generacion;
    revision.fetch_add(1, std::memory_order_release);
}

quint64 revision_ajustes() {
    return revision.load(std::memory_order_acquire);
}

QString carpeta_configuracion() {
    if (!carpeta_fijada().isEmpty()) return carpeta_fijada();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tarnex";
}

AlmacenConfiguracion::AlmacenConfiguracion(const QString& titulo) : titulo_(titulo) {}

QString AlmacenConfiguracion::fichero() const {
    MemoriaAjustes& m = memoria_ajustes();
    {
        const QMutexLocker l(&m.cerrojo);
        if (m.generacion_rutas == m.generacion) {
            const auto it = m.rutas.constFind(titulo_);
            if (it != m.rutas.constEnd()) return *it;
        }
    }
    const QString ruta = QDir(carpeta_configuracion()).filePath(titulo_ + ".ini");
    const QMutexLocker l(&m.cerrojo);
    if (m.generacion_rutas != m.generacion) {
        m.rutas.clear();
        m.generacion_rutas = m.generacion;
    }
    m.rutas.insert(titulo_, ruta);
    return ruta;
}

QString AlmacenConfiguracion::lee(const QString& seccion, const QString& clave,
                                  const QString& defecto) const {
    const QString f = fichero();
    MemoriaAjustes& m = memoria_ajustes();
    const QMutexLocker l(&m.cerrojo);
    auto it = m.ficheros.find(f);
    if (it == m.ficheros.end()) {
        it = m.ficheros.insert(f, {});
        carga(f, *it);
    } else if (it->revisado.hasExpired(IntervaloRevision)) {
        if (huella(f) == it->huella)
            it->revisado.start();
        else
            carga(f, *it);
    }
    const auto sec = it->secciones.constFind(NombreSinCaso{seccion});
    if (sec == it->secciones.constEnd()) return defecto;
    const auto v = sec->constFind(NombreSinCaso{clave});
    return v == sec->constEnd() ? defecto : *v;
}

void AlmacenConfiguracion::escribe(const QString& seccion, const QString& clave,
                                   const QString& valor) {
    QDir().mkpath(carpeta_configuracion());
    {
        QSettings s(fichero(), QSettings::IniFormat);
        s.setValue(clave_guardada(s, seccion, clave), valor);
        s.sync();
    }
    recarga(fichero());
}

void AlmacenConfiguracion::borra(const QString& seccion, const QString& clave) {
    if (!QFileInfo::exists(fichero())) return;
    {
        QSettings s(fichero(), QSettings::IniFormat);
        s.remove(clave.isEmpty() ? seccion_guardada(s, seccion) : clave_guardada(s, seccion, clave));
        s.sync();
    }
    recarga(fichero());
}

bool AlmacenConfiguracion::existe() const {
    if (!QFileInfo::exists(fichero())) return false;
    QSettings s(fichero(), QSettings::IniFormat);
    return !s.allKeys().isEmpty();
}

QStringList AlmacenConfiguracion::secciones() const {
    if (!QFileInfo::exists(fichero())) return {};
    QSettings s(fichero(), QSettings::IniFormat);
    return s.childGroups();
}

QStringList AlmacenConfiguracion::claves(const QString& seccion) const {
    if (!QFileInfo::exists(fichero())) return {};
    QSettings s(fichero(), QSettings::IniFormat);
    s.beginGroup(seccion_guardada(s, seccion));
    return s.childKeys();
}

bool AlmacenConfiguracion::existe_clave(const QString& seccion, const QString& clave) const {
    if (!QFileInfo::exists(fichero())) return false;
    QSettings s(fichero(), QSettings::IniFormat);
    return s.contains(clave_guardada(s, seccion, clave));
}

QString GetSetting(const QString& seccion, const QString& clave, const QString& defecto) {
    return AlmacenConfiguracion(titulo_programa()).lee(seccion, clave, defecto);
}

void SaveSetting(const QString& seccion, const QString& clave, const QString& valor) {
    AlmacenConfiguracion(titulo_programa()).escribe(seccion, clave, valor);
}

void DeleteSetting(const QString& seccion, const QString& clave) {
    AlmacenConfiguracion(titulo_programa()).borra(seccion, clave);
}

}  // namespace tarnex
