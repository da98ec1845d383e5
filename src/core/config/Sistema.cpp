/*
 * Reads the account name from the environment, USER before USERNAME, and asks Qt for the host
 * name.
 */
#include "core/config/Sistema.h"

#include <QSysInfo>

namespace tarnex {

QString nombre_usuario_windows() {
    QString nombre = qEnvironmentVariable("USER");
    if (nombre.isEmpty()) nombre = qEnvironmentVariable("USERNAME");
    return nombre;
}

QString nombre_equipo() {
    return QSysInfo::machineHostName();
}

}  // namespace tarnex
