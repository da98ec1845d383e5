#pragma once

// The agencies' background passes of this program (TicketBAI's, VERI*FACTU's), as the routines
// below the fiscal area reach them: whatever replaces a company file's content (a restore, a
// repair, a conversion) or leaves a company (its close, a switch to another) first has them end
// their writing into that file, so that no answer lands in the content that replaces the one it
// was for. Installed by the fiscal area.

#include "core/base/RegistroServicios.h"

#include <QString>

#include <memory>

namespace tarnex {

// Ends this program's passes that write into the company file `fichero` (every pass, when empty):
// none starts another delivery, the one under way ends within its own bounds and its answer is
// written, and only then does it return (on the interface thread, as a run under the run's panel,
// whose «Cancelar» ends that delivery at once). While the hold returned lives, no pass of this
// program starts writing into the file.
extern Servicio<std::shared_ptr<void>(const QString& fichero)> servicio_detiene_envios;

// The same; no hold while nothing is installed (a program without the agencies' senders).
std::shared_ptr<void> detiene_envios(const QString& fichero);

}  // namespace tarnex
