#pragma once

class QLineEdit;

namespace tarnex {

// The field's whole text is selected whenever it takes the focus, by keyboard or by mouse, so
// that typing replaces it (small number fields: rows, columns, copies).
void selecciona_al_entrar(QLineEdit* campo);

}  // namespace tarnex
