#pragma once

// The upgrade register of a company file: table [Actualizaciones], one row per one-time change
// (an upgrade step, an import of default formats) that has run to its end on that file.

#include "core/data/BaseDatos.h"

#include <QString>
#include <QStringList>

namespace tarnex {

inline constexpr int LongitudClaveActualizacion = 25;

// [Actualizaciones]: [Numero Actualizacion] Text(25) key ACT_NUM, [Fecha] Date/Time.
DefTabla definicion_actualizaciones();

// Creates the register in `bd` when the file lacks it; true when it was created.
bool crea_registro_si_falta(BaseDatos& bd);

// The register of the file `fichero` (the open company's, FicheroEmpresa, when empty). With
// `consulta` other than 0 it asks whether `clave` is recorded; with 0 it records `clave` with
// today's date and answers true. Keys compare without regard to letter case. Errors reach the
// caller: a file without the register, a key recorded twice (3022), a key over 25 characters
// (3163).
bool ActualizacionAplicada(const QString& clave, qint16 consulta, const QString& fichero = {});

// The same on a database already open.
bool clave_registrada(BaseDatos& bd, const QString& clave);
void registra_clave(BaseDatos& bd, const QString& clave);
// Records `clave` unless it is there already (the way one-off imports mark themselves).
void registra_clave_directa(BaseDatos& bd, const QString& clave);
// Every recorded key, in one query.
QStringList claves_registradas(BaseDatos& bd);

}  // namespace tarnex
