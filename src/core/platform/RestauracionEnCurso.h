#pragma once

// A restore of a company file tells every workstation that it runs, while it runs: a colleague who
// opens that company meanwhile is told that a restore is under way, and where, instead of meeting
// its lock as an error.

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tarnex {

class EjecucionRegistrada;

// Held by the restore for each company file it replaces, from before it holds the file until the
// file is written (75 when the program folder's "tmp" cannot be written).
class AvisoRestauracion {
public:
    explicit AvisoRestauracion(const QString& fichero);
    ~AvisoRestauracion();
    AvisoRestauracion(const AvisoRestauracion&) = delete;
    AvisoRestauracion& operator=(const AvisoRestauracion&) = delete;

private:
    std::unique_ptr<EjecucionRegistrada> ejecucion_;
    QString fichero_;
};

// "tmp/restaurando-" of the program folder.
QString prefijo_aviso_restauracion();

// Whether a restore of the company file `fichero` runs (here or at another workstation), and then
// the computer it runs on (empty when its lock names none).
std::optional<QString> restauracion_en_curso(const QString& fichero);

// What the user is told: the restore runs, where, and what to do.
QString texto_restauracion_en_curso(const QString& fichero, const QString& puesto);

// What the user whose write into `fichero` a restore of it refuses is told, when one runs in
// another program (here or at another workstation); empty when the write may go. A restore of this
// program writes into the files it restores itself.
QString escritura_retenida_por_restauracion(const QString& fichero);

}  // namespace tarnex
