#pragma once

// Company-wide settings (table [Configuraciones]), and the steps that create that table and copy the
// older per-user settings into it. The certificate passwords among them are kept apart, per user
// (SecretosConfiguracion.h).

#include <QString>

namespace tarnex {

// The setting of section `seccion`, key `llave` and group `grupo` of the company file (FicheroEmpresa
// when `fichero` is empty): its stored value, the empty text included, or `defecto` when it has
// no row or the file has no settings table yet. Section and key ignore letter case. The
// certificate passwords ("FicheroPass") are kept per user, encrypted, outside the shared file.
// Errors reach the caller (a file that cannot be opened).
QString LeerConfiguracion(const QString& seccion, const QString& llave, const QString& defecto,
                          const QString& grupo = QStringLiteral("General"),
                          const QString& fichero = {});
// Stores a setting, one row per section, group and key (section and key in capitals). A value
// over 255 characters is refused (3163) and the stored one stays. Returns "0".
QString GuardarConfiguracion(const QString& seccion, const QString& llave, const QString& valor,
                             const QString& grupo = QStringLiteral("General"),
                             const QString& fichero = {});
// Whether the setting has a row.
bool existe_configuracion(const QString& seccion, const QString& llave,
                          const QString& grupo = QStringLiteral("General"),
                          const QString& fichero = {});

// The chain's entries 47 ("configuNue": settings and remittance history tables) and 48
// ("configReg2": the older per-user settings copied into the settings table).
void registra_pasos_configuracion();

}  // namespace tarnex
