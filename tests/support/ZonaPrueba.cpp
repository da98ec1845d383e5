/*
 * Changes TZ for the whole process, calling tzset after each change so the C library rereads it.
 */
#include "ZonaPrueba.h"

#include <QFileInfo>
#include <QTimeZone>

#include <ctime>

namespace tarnex::pruebas {

ZonaPrueba::ZonaPrueba(const char* zona) : antes_(qgetenv("TZ")), habia_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zona);
    tzset();
}

ZonaPrueba::~ZonaPrueba() {
    // An empty TZ differs from an unset one, which the saved bytes alone cannot tell.
    if (habia_)
        qputenv("TZ", antes_);
    else
        qunsetenv("TZ");
    tzset();
}

bool ZonaPrueba::existe(const char* zona) {
    return QTimeZone(zona).isValid() && QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(zona));
}

}  // namespace tarnex::pruebas
