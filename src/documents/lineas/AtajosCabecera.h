#pragma once

// The record shortcuts of a document's header (F10 or the edit button of the work and client
// fields): the works or clients window opens at the code typed, modeless. A code that is not there
// is left to the field's own look-up, which the window runs when these answer false.

#include <QString>

namespace tarnex {

bool abrir_obra(const QString& codigo);
bool abrir_cliente(const QString& codigo);

}  // namespace tarnex
