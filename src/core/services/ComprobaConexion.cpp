/*
 * Looks through the local network interfaces and stops at the first usable address; it sends
 * nothing, so true does not mean that a server answers.
 */
#include "core/services/ComprobaConexion.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace tarnex {

bool HayConexionInternet() {
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) ||
            (f & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            // A self-assigned 169.254.x.x address, as when DHCP gives none, does not count.
            if (!a.isNull() && !a.isLoopback() && !a.isLinkLocal()) return true;
        }
    }
    return false;
}

}  // namespace tarnex
