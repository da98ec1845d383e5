/*
 * Announces a running restore through a registered run that names the company file, and turns what
 * other programs announce into the texts shown to the user. Each AvisoRestauracion also enters its
 * file in a process-wide set under a mutex. The write check consults that set first, so a
 * restore's own writes go through, and only then looks for a live run over the file.
 */
#include "core/platform/RestauracionEnCurso.h"

#include "core/base/EstadoPrograma.h"
#include "core/platform/CerrojosEjecucion.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <mutex>
#include <set>

namespace tarnex {

namespace {

// The company files this program's own restores hold, by their absolute path in lower case.
std::mutex& cerrojo_propias() {
    static std::mutex m;
    return m;
}
std::multiset<QString>& propias() {
    // Read or changed only with cerrojo_propias held. A multiset, so two notices on one file count
    // as two.
    static std::multiset<QString> s;
    return s;
}
QString clave_propia(const QString& fichero) { return QFileInfo(fichero).absoluteFilePath().toLower(); }

}  // namespace

AvisoRestauracion::AvisoRestauracion(const QString& fichero)
    : ejecucion_(std::make_unique<EjecucionRegistrada>(prefijo_aviso_restauracion())), fichero_(clave_propia(fichero)) {
    {
        const std::lock_guard<std::mutex> b(cerrojo_propias());
        // Entered before the run names the file, so a write from this program does not find the
        // notice without its own entry.
        propias().insert(fichero_);
    }
    ejecucion_->anota_objeto(fichero);
}

AvisoRestauracion::~AvisoRestauracion() {
    const std::lock_guard<std::mutex> b(cerrojo_propias());
    // Erasing by iterator drops one entry; erasing by value would also drop that of another notice
    // still alive on the file.
    if (const auto it = propias().find(fichero_); it != propias().end()) propias().erase(it);
}

QString prefijo_aviso_restauracion() { return ruta_programa(QStringLiteral("tmp/restaurando-")); }

std::optional<QString> restauracion_en_curso(const QString& fichero) {
    if (fichero.isEmpty()) return std::nullopt;
    return puesto_ejecucion_viva_sobre(prefijo_aviso_restauracion(), fichero);
}

namespace {

// "Se está restaurando ... en el puesto «X».": what runs and where.
QString restaurandose(const QString& fichero, const QString& puesto) {
    const QString donde = puesto.isEmpty() ? QStringLiteral("en otro puesto")
                          : puesto == QSysInfo::machineHostName() ? QStringLiteral("en este ordenador")
                                                                   : QStringLiteral("en el puesto «%1»").arg(puesto);
    // Both values go in one arg call, so a "%2" inside a file name stays literal text.
    return QStringLiteral("Se está restaurando una copia de seguridad de la empresa %1 %2.")
        .arg(QFileInfo(fichero).fileName(), donde);
}

}  // namespace

QString texto_restauracion_en_curso(const QString& fichero, const QString& puesto) {
    return restaurandose(fichero, puesto) +
           QStringLiteral(" Mientras dure no se puede abrir: vuelva a abrirla cuando termine la restauración.");
}

QString escritura_retenida_por_restauracion(const QString& fichero) {
    // Only a company file of the program folder is ever restored: any other file is not looked up.
    if (fichero.isEmpty() || QFileInfo(fichero).absolutePath() != QDir(ruta_programa(QString())).absolutePath()) return {};
    {
        // The mutex is released before the search for live runs below.
        const std::lock_guard<std::mutex> b(cerrojo_propias());
        if (propias().count(clave_propia(fichero))) return {};
    }
    const std::optional<QString> puesto = restauracion_en_curso(fichero);
    if (!puesto) return {};
    return restaurandose(fichero, *puesto) +
           QStringLiteral(" Mientras dure no se puede guardar nada en ella: no se ha guardado, y lo escrito sigue en la "
                          "ventana. Guárdelo cuando termine la restauración.");
}

}  // namespace tarnex
