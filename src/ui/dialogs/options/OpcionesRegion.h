#pragma once

// The regional and appearance options: tax and currency names, the currency rate, the three
// background colours and the cloud backup folder.

#include <QString>
#include <array>
#include <optional>

namespace tarnex::opciones {

struct ValoresRegion {
    bool no_regional = false;
    std::array<QString, 4> textos;      // tax 1, tax 2, main currency, secondary currency
    QString relacion;                   // the rate as shown
    std::array<qint32, 3> colores{};    // window, data, active field (blue*65536+green*256+red)
    QString directorio_nube;
};

// `colores_actuales` are the swatches' colours, kept for a key that is empty.
ValoresRegion carga_region(const std::array<qint32, 3>& colores_actuales);
std::optional<QString> comprueba_region(const ValoresRegion& v);
// Writes the settings and refreshes RelacionMonedas, ColorVentana and ColorDatos.
void guarda_region(const ValoresRegion& v);

// The rate typed: a number above 0, or nothing.
std::optional<double> lee_relacion(const QString& texto);
// The rate as the field shows it once left, and as it is stored: two to six decimals.
QString texto_relacion(double relacion);
// The message for a refused rate.
QString mensaje_relacion_no_valida();

// Writes the cloud folder at once (the "..." button) and makes it the backups folder.
void guarda_directorio_nube(const QString& carpeta);

}  // namespace tarnex::opciones
