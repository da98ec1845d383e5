#pragma once

#include <QByteArray>

namespace tarnex::pruebas {

// A stretch of a test in another time zone: TZ set to an IANA name and the C library told, until
// the guard goes (the zone the test program ran in comes back). Qt's local times follow at once.
class ZonaPrueba {
public:
    explicit ZonaPrueba(const char* zona);
    ~ZonaPrueba();
    ZonaPrueba(const ZonaPrueba&) = delete;
    ZonaPrueba& operator=(const ZonaPrueba&) = delete;

    // The machine has the zone's rules (tzdata): without them TZ would silently mean UTC.
    static bool existe(const char* zona);

private:
    QByteArray antes_;
    bool habia_ = false;
};

// The zones of the users (the peninsula and the islands), one west of UTC with its own summer
// time, one without summer time and UTC itself.
inline constexpr const char* ZonasFechas[] = {"Europe/Madrid", "Atlantic/Canary", "America/New_York",
                                             "America/Bogota", "UTC"};

}  // namespace tarnex::pruebas
