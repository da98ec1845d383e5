#pragma once

// What the programs that stand for a second workstation in the treasury tests share: the
// program's state on the test's company (euros at two decimals, its settings in a folder of its
// own) and the lines they print for the test, each at once, from any thread.

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"

#include <QDir>
#include <QMutex>
#include <QString>
#include <cstdio>

namespace tarnex::pruebas {

inline void escribe_linea(const QString& linea) {
    static QMutex salida;
    const QMutexLocker l(&salida);
    std::fputs(qPrintable(linea + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A message shown, as the test reads it: "mensaje: <text>", line breaks as " | ".
inline void escribe_mensaje(const QString& texto) {
    escribe_linea(QStringLiteral("mensaje: ") + QString(texto).replace(QLatin1Char('\n'), QStringLiteral(" | ")));
}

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
