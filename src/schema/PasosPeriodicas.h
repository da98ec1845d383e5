#pragma once

// The step that gives the lines of the periodic invoice templates the description width of the
// invoice lines they are issued into, so that a long description survives its issue whole.

namespace tarnex {

void registra_pasos_periodicas();

}  // namespace tarnex
