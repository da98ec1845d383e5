#include "ui/dialogs/search/HistorialBusquedas.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/codec/Ansi.h"
#include "core/data/ErroresDatos.h"
#include "core/platform/modRutinasAPI.h"

#include <QDir>
#include <QSaveFile>

namespace tarnex::busqueda {

namespace {

const QString Extension = QStringLiteral(".ini");

QString carpeta() {
    return ruta_programa(QStringLiteral("HISTORIAL"));
}

QString fichero(const QString& entidad, const QString& nombre) {
    return carpeta() + QLatin1Char('/') + entidad + nombre + Extension;
}

}  // namespace

QStringList lista_historial(const QString& entidad) {
    QStringList nombres;
    const QDir dir(carpeta());
    if (!dir.exists()) return nombres;
    // The platform's file search matched letter case loosely, as the files were made on it.
    const QStringList ficheros =
        dir.entryList({entidad + QStringLiteral("*") + Extension}, QDir::Files, QDir::Name);
    for (const QString& f : ficheros)
        nombres << f.left(f.size() - Extension.size()).mid(entidad.size());
    return nombres;
}

QString nombre_propuesto(int listadas) {
    return QStringLiteral("Busqueda_") + QStringLiteral("%1").arg(listadas + 1, 2, 10, QLatin1Char('0'));
}

bool nombre_valido(const QString& nombre) {
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') &&
           !nombre.contains(QStringLiteral("..")) && !nombre.contains(QChar(0));
}

void guarda_historial(const QString& entidad, const QString& nombre, const BusquedaGuardada& b) {
    if (!nombre_valido(nombre) || !nombre_valido(entidad))
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("El nombre '%1' no es válido para el historial").arg(nombre));
    if (!QDir().mkpath(carpeta()))
        throw ErrorTarnex(errores::RutaNoValida,
                          QStringLiteral("No se puede crear la carpeta HISTORIAL"));
    auto si = [](bool marcado, const QString& clave) {
        return marcado ? clave + QStringLiteral("=SI\r\n") : QString();
    };
    QString t;
    t += QStringLiteral("[Fichero]\r\nTabla=") + b.Tabla + QStringLiteral("\r\n[Campos]\r\n");
    for (const QString& c : b.campos) t += c + QStringLiteral("=SI\r\n");
    t += QStringLiteral("[Opciones]\r\n");
    t += si(b.modo == Modo::Todos, QStringLiteral("Todos"));
    t += si(b.modo == Modo::Seleccion, QStringLiteral("Seleccion"));
    t += QStringLiteral("CampoSeleccion=") + b.campo_seleccion + QStringLiteral("\r\n");
    t += QStringLiteral("DesdeSeleccion=") + b.desde + QStringLiteral("\r\n");
    t += QStringLiteral("HastaSeleccion=") + b.hasta + QStringLiteral("\r\n");
    t += si(b.modo == Modo::Busqueda, QStringLiteral("Busqueda"));
    t += QStringLiteral("CampoBusqueda=") + b.campo_busqueda + QStringLiteral("\r\n");
    t += QStringLiteral("OpcionBusqueda=") + b.opcion_busqueda + QStringLiteral("\r\n");
    t += QStringLiteral("TextoBusqueda=") + b.texto_busqueda + QStringLiteral("\r\n");
    t += si(b.solo_compuestos, QStringLiteral("SoloCompuestos"));

    // Written whole or not at all: a full disk leaves the earlier file as it was.
    QSaveFile f(fichero(entidad, nombre));
    if (!f.open(QIODevice::WriteOnly) || f.write(a_ansi(t)) < 0 || !f.commit())
        throw ErrorTarnex(errores::ErrorDisco,
                          QStringLiteral("No se puede escribir el historial: ") + f.errorString());
}

BusquedaGuardada lee_historial(const QString& entidad, const QString& nombre,
                               const QStringList& items) {
    BusquedaGuardada b;
    if (!nombre_valido(nombre)) return b;
    const QString f = fichero(entidad, nombre);
    auto lee = [&f](const char* seccion, const QString& clave) {
        return lee_ini(f, QString::fromLatin1(seccion), clave);
    };
    b.Tabla = lee("Fichero", QStringLiteral("Tabla"));
    for (const QString& item : items)
        if (lee("Campos", item) == QLatin1String("SI")) b.campos << item;
    const std::pair<const char*, Modo> modos[] = {
        {"Todos", Modo::Todos}, {"Seleccion", Modo::Seleccion}, {"Busqueda", Modo::Busqueda}};
    for (const auto& [clave, modo] : modos)
        if (lee("Opciones", QString::fromLatin1(clave)) == QLatin1String("SI")) b.modo_leido = modo;
    if (b.modo_leido) b.modo = *b.modo_leido;
    b.campo_seleccion = lee("Opciones", QStringLiteral("CampoSeleccion"));
    b.desde = lee("Opciones", QStringLiteral("DesdeSeleccion"));
    b.hasta = lee("Opciones", QStringLiteral("HastaSeleccion"));
    b.campo_busqueda = lee("Opciones", QStringLiteral("CampoBusqueda"));
    b.opcion_busqueda = lee("Opciones", QStringLiteral("OpcionBusqueda"));
    b.texto_busqueda = lee("Opciones", QStringLiteral("TextoBusqueda"));
    b.solo_compuestos = lee("Opciones", QStringLiteral("SoloCompuestos")) == QLatin1String("SI");
    return b;
}

}  // namespace tarnex::busqueda
