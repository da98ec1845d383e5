#include "core/base/EstadoPrograma.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnex {

namespace {

thread_local EstadoPrograma* estado_de_hilo = nullptr;

}  // namespace

EstadoPrograma& estado_programa() {
    static EstadoPrograma e;
    return e;
}

EstadoPrograma& estado() {
    if (estado_de_hilo) return *estado_de_hilo;
    return estado_programa();
}

EstadoDeHilo::EstadoDeHilo(EstadoPrograma* propio) : anterior_(estado_de_hilo) { estado_de_hilo = propio; }

EstadoDeHilo::~EstadoDeHilo() { estado_de_hilo = anterior_; }

void reinicia_estado() {
    estado_programa() = EstadoPrograma{};
}

QString titulo_programa() { return QStringLiteral("Tarnex Gestión"); }

QString carpeta_programa_por_defecto() {
    QString carpeta = qEnvironmentVariable("TARNEX_HOME");
    if (carpeta.isEmpty()) {
        carpeta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" +
                  titulo_programa();
    }
    carpeta = QDir::cleanPath(QDir(carpeta).absolutePath());
    QDir().mkpath(carpeta);
    return carpeta;
}

QString ruta_programa(const QString& nombre) {
    if (!nombre.isEmpty() && QDir::isAbsolutePath(nombre)) return QDir::cleanPath(nombre);
    QString carpeta = estado().CarpetaPrograma;
    if (carpeta.isEmpty()) carpeta = carpeta_programa_por_defecto();
    return QDir::cleanPath(carpeta + "/" + nombre);
}

}  // namespace tarnex
