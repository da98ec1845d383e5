#include "core/config/Configuracion.h"

#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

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

// Settings read again and again (the totals engine asks two for every document it totals) are
// kept per file as long as the file is as it was when they were read; every write of this
// program forgets its file's.
struct MemoriaAjustes {
    struct Fichero {
        Huella huella;
        QHash<QString, QVariant> valores;  // "section\x1Fkey" in lower case -> value (invalid: absent)
    };
    QMutex cerrojo;
    QHash<QString, Fichero> ficheros;
};

MemoriaAjustes& memoria_ajustes() {
    static MemoriaAjustes m;
    return m;
}

void olvida_ajustes(const QString& fichero) {
    MemoriaAjustes& m = memoria_ajustes();
    const QMutexLocker l(&m.cerrojo);
    m.ficheros.remove(fichero);
}

}  // namespace

void fija_carpeta_configuracion(const QString& carpeta) { carpeta_fijada() = carpeta; }

QString carpeta_configuracion() {
    if (!carpeta_fijada().isEmpty()) return carpeta_fijada();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tarnex";
}

AlmacenConfiguracion::AlmacenConfiguracion(const QString& titulo) : titulo_(titulo) {}

QString AlmacenConfiguracion::fichero() const {
    return QDir(carpeta_configuracion()).filePath(titulo_ + ".ini");
}

QString AlmacenConfiguracion::lee(const QString& seccion, const QString& clave,
                                  const QString& defecto) const {
    const QString f = fichero();
    const Huella h = huella(f);
    const QString nombre = (seccion + QChar(0x1F) + clave).toLower();
    MemoriaAjustes& m = memoria_ajustes();
    {
        const QMutexLocker l(&m.cerrojo);
        auto it = m.ficheros.find(f);
        if (it != m.ficheros.end() && it->huella == h) {
            const auto v = it->valores.constFind(nombre);
            if (v != it->valores.constEnd()) return v->isValid() ? v->toString() : defecto;
        }
    }
    QVariant v;
    {
        QSettings s(f, QSettings::IniFormat);
        v = s.value(clave_guardada(s, seccion, clave));
    }
    // Kept only if the file did not change while it was read.
    if (huella(f) == h) {
        const QMutexLocker l(&m.cerrojo);
        MemoriaAjustes::Fichero& e = m.ficheros[f];
        if (!(e.huella == h)) {
            e.huella = h;
            e.valores.clear();
        }
        e.valores.insert(nombre, v.isValid() ? QVariant(v.toString()) : QVariant());
    }
    return v.isValid() ? v.toString() : defecto;
}

void AlmacenConfiguracion::escribe(const QString& seccion, const QString& clave,
                                   const QString& valor) {
    QDir().mkpath(carpeta_configuracion());
    olvida_ajustes(fichero());
    QSettings s(fichero(), QSettings::IniFormat);
    s.setValue(clave_guardada(s, seccion, clave), valor);
    s.sync();
    olvida_ajustes(fichero());
}

void AlmacenConfiguracion::borra(const QString& seccion, const QString& clave) {
    if (!QFileInfo::exists(fichero())) return;
    olvida_ajustes(fichero());
    QSettings s(fichero(), QSettings::IniFormat);
    s.remove(clave.isEmpty() ? seccion_guardada(s, seccion) : clave_guardada(s, seccion, clave));
    s.sync();
    olvida_ajustes(fichero());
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
