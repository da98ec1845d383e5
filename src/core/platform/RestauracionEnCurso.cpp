#include "core/platform/RestauracionEnCurso.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QFileInfo>
#include <QSysInfo>

namespace tarnex {

AvisoRestauracion::AvisoRestauracion(const QString& fichero)
    : ejecucion_(std::make_unique<EjecucionRegistrada>(prefijo_aviso_restauracion())) {
    ejecucion_->anota_objeto(fichero);
}

AvisoRestauracion::~AvisoRestauracion() = default;

QString prefijo_aviso_restauracion() { return ruta_programa(QStringLiteral("tmp/restaurando-")); }

std::optional<QString> restauracion_en_curso(const QString& fichero) {
    if (fichero.isEmpty()) return std::nullopt;
    return puesto_ejecucion_viva_sobre(prefijo_aviso_restauracion(), fichero);
}

QString texto_restauracion_en_curso(const QString& fichero, const QString& puesto) {
    const QString donde = puesto.isEmpty() ? QStringLiteral("en otro puesto")
                          : puesto == QSysInfo::machineHostName() ? QStringLiteral("en este ordenador")
                                                                   : QStringLiteral("en el puesto «%1»").arg(puesto);
    return QStringLiteral("Se está restaurando una copia de seguridad de la empresa %1 %2. Mientras dure no se puede "
                          "abrir: vuelva a abrirla cuando termine la restauración.")
        .arg(QFileInfo(fichero).fileName(), donde);
}

}  // namespace tarnex
