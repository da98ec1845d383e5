#pragma once

#include <QString>

class QLockFile;

namespace tarnex {

// The lock file a run holds while it lives, beside the files it leaves until it ends. Never stale
// by age: only a dead owner frees it, however long its run takes.
void sin_caducidad(QLockFile& cerrojo);

// Takes the lock at `ruta` when no live run holds it: free, left by a dead owner, cut short while
// being written (it names no owner and is over a minute old), or held up by the ".rmlock" a
// clean-up killed while taking it left behind. False while its run lives.
bool toma_cerrojo_libre(QLockFile& cerrojo, const QString& ruta);

}  // namespace tarnex
