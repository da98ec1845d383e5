#pragma once

// The state a second workstation of the treasury tests starts with: the test's company, in euros
// at two decimals, with its settings in a folder of its own.

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

#include <QDir>
#include <QString>

namespace tarnex::pruebas {

// Company `empresa` of the program folder `carpeta`, the settings in `configuracion` under it.
inline void prepara_puesto(const QString& carpeta, const QString& empresa, const QString& configuracion) {
    fija_carpeta_configuracion(QDir(carpeta).filePath(configuracion));
    EstadoPrograma& e = estado();
    e.CarpetaPrograma = carpeta;
    e.FicheroEmpresa = empresa;
    e.MonedaPrincipal = 2;
    e.DecEuros = 2;
    e.DecTotalDocumento = 2;
}

}  // namespace tarnex::pruebas
