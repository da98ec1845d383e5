#pragma once

#include <QString>
#include <QStringList>

namespace tarnex {

// The per-user settings store. Settings live in groups named by a program title, each group holding
// sections of named text values, as the older program kept them in the registry; section and value
// names match without regard to letter case, as they did there. The current title
// is titulo_programa(); an older title is read through its own store.
class AlmacenConfiguracion {
public:
    explicit AlmacenConfiguracion(const QString& titulo);

    // The text of a setting, or `defecto` when it is absent.
    QString lee(const QString& seccion, const QString& clave, const QString& defecto = {}) const;
    void escribe(const QString& seccion, const QString& clave, const QString& valor);
    // Removes a value; with an empty key, the whole section.
    void borra(const QString& seccion, const QString& clave = {});

    bool existe() const;                                  // the group holds anything at all
    QStringList secciones() const;                        // in file order
    QStringList claves(const QString& seccion) const;     // value names of one section
    bool existe_clave(const QString& seccion, const QString& clave) const;

    const QString& titulo() const { return titulo_; }
    QString fichero() const;

private:
    QString titulo_;
};

// Settings of the current program title.
QString GetSetting(const QString& seccion, const QString& clave, const QString& defecto = {});
void SaveSetting(const QString& seccion, const QString& clave, const QString& valor);
void DeleteSetting(const QString& seccion, const QString& clave = {});

// Changes whenever the store loads a settings file anew (a write of this program, a change by
// another noticed) or the settings folder is moved: a value GetSetting gave under one revision,
// less than `IntervaloRevisionAjustes` ms ago, is still what it would give.
quint64 revision_ajustes();
inline constexpr qint64 IntervaloRevisionAjustes = 500;

// Where the settings files live. By default the user's configuration folder; tests point it into
// their own temporary folder. An empty value goes back to the default.
void fija_carpeta_configuracion(const QString& carpeta);
QString carpeta_configuracion();

}  // namespace tarnex
