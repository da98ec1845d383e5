/*
 * Builds the address of a web map search from the configured server and the four parts of a postal
 * address.
 */
#include "masters/common/DireccionMapa.h"

#include "core/config/Configuracion.h"

#include <QUrl>

namespace tarnex {

QString direccion_mapa(const QString& provincia, const QString& poblacion, const QString& codigo_postal,
                       const QString& domicilio) {
    QString base = GetSetting(QStringLiteral("Opciones"), QStringLiteral("ServidorMapas"),
                              QStringLiteral("https://www.google.es"));
    // With or without its closing "/", the server gets one.
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // Added unencoded, while a comma inside a part becomes %2C. An empty part keeps its separator:
    // with only province and street the query reads "province,+,+,+street".
    const QString sep = QStringLiteral(",+");
    return base + QStringLiteral("/maps?f=q&hl=es&q=") + QUrl::toPercentEncoding(provincia) + sep +
           QUrl::toPercentEncoding(poblacion) + sep + QUrl::toPercentEncoding(codigo_postal) + sep +
           QUrl::toPercentEncoding(domicilio);
}

}  // namespace tarnex
