#pragma once

#include <QString>

namespace tarnex {

// The web map search of an address: the server of the setting "ServidorMapas" + "/maps?f=q&hl=es&q="
// + province, town, postal code and street, each percent-encoded, joined by ",+".
QString direccion_mapa(const QString& provincia, const QString& poblacion, const QString& codigo_postal,
                       const QString& domicilio);

}  // namespace tarnex
