#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace tarnex {

// The lock file a run holds while it lives, beside the files it leaves until it ends. Never stale
// by age: only a dead owner frees it, however long its run takes.
void sin_caducidad(QLockFile& cerrojo);

// Takes the lock at `ruta` when no live run holds it: free, left by a dead owner, cut short while
// being written (it names no owner and is over a minute old), or held up by the ".rmlock" a
// clean-up killed while taking it left behind. False while its run lives.
bool toma_cerrojo_libre(QLockFile& cerrojo, const QString& ruta);

// A run that leaves temporaries while it lives: its lock "<prefijo><id>.lock", held until it ends,
// and "<prefijo><id>.fuera", the record of its temporaries, named as the clean-up of dead runs at
// the next start reads them. Throws ErrorTarnex 75 when either cannot be written.
class EjecucionRegistrada {
public:
    explicit EjecucionRegistrada(const QString& prefijo);
    ~EjecucionRegistrada();
    EjecucionRegistrada(const EjecucionRegistrada&) = delete;
    EjecucionRegistrada& operator=(const EjecucionRegistrada&) = delete;

    QString cerrojo() const { return prefijo_ + id_ + QStringLiteral(".lock"); }
    // The temporary "<destino>.<id>.tmp", recorded before it is given: once the run is dead the
    // clean-up finds it.
    QString temporal(const QString& destino) const;

private:
    QString prefijo_, id_, registro_;
    std::unique_ptr<QLockFile> cerrojo_;
};

}  // namespace tarnex
