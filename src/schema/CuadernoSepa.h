#pragma once

// Company-wide settings (table [Configuraciones]), the steps that create that table and copy the
// older per-user settings into it, and the bank lookups and name cleaning of SEPA remittances.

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

// The BIC of a Spanish bank by its four-digit code (table [BIC]); when no bank has it,
// "XXXXXXXXXXX" with `rellenar`, else the empty text. Errors reach the caller.
QString BuscarBIC(const QString& codigo, bool rellenar, const QString& fichero = {});
// The bank's name, or the empty text.
QString BuscarNombreBanco(const QString& codigo, const QString& fichero = {});
// The name in the SEPA character set for a SEPA file (texto_en_juego): letters with accents as their own letter
// (Ñ, ñ, Ç, ç as N, n, C, c), "&" as "+", other characters outside the set as blanks, blanks
// not repeated nor at either end.
QString LimpiarNombreSepa(const QString& nombre);

}  // namespace tarnex
