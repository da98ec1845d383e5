#include "core/config/Configuracion.h"

#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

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
    QSettings s(fichero(), QSettings::IniFormat);
    const QVariant v = s.value(clave_guardada(s, seccion, clave));
    return v.isValid() ? v.toString() : defecto;
}

void AlmacenConfiguracion::escribe(const QString& seccion, const QString& clave,
                                   const QString& valor) {
    QDir().mkpath(carpeta_configuracion());
    QSettings s(fichero(), QSettings::IniFormat);
    s.setValue(clave_guardada(s, seccion, clave), valor);
    s.sync();
}

void AlmacenConfiguracion::borra(const QString& seccion, const QString& clave) {
    if (!QFileInfo::exists(fichero())) return;
    QSettings s(fichero(), QSettings::IniFormat);
    s.remove(clave.isEmpty() ? seccion_guardada(s, seccion) : clave_guardada(s, seccion, clave));
    s.sync();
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
