#pragma once

// The import windows' runs off the interface thread: the window's `pbTraspaso` moves with the
// rows passed, «Cancelar» (and Escape) stops at the next row, and as every import is one
// transaction, a stopped one leaves the company as it was and says so.

#include <QString>
#include <functional>

class QProgressBar;
class QWidget;

namespace tarnex {

// `importa` is given the percent callback to hand to the import routine. False when the user
// stopped it (the end message shown).
bool importa_en_fondo(QWidget* ventana, QProgressBar* barra,
                      const std::function<void(const std::function<void(int)>& progreso)>& importa);

}  // namespace tarnex
