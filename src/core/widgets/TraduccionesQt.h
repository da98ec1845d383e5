#pragma once

namespace tarnex {

// Makes Qt's own texts (standard buttons, file dialogs, edit menus) speak Spanish by installing
// Qt's Spanish translation from Qt's translations folder, whatever the desktop's language. Safe to
// call more than once. False when the translation is not installed (the texts stay in English).
bool carga_traducciones_qt();

}  // namespace tarnex
