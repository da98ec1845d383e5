#pragma once

namespace tarnex {

// Makes Qt's own texts (standard buttons, file dialogs, edit menus, the web view's menu) speak
// Spanish by installing Qt's and Qt WebEngine's Spanish translations from Qt's translations folder,
// whatever the desktop's language. Safe to call more than once. False when either translation is
// not installed (its texts stay in English).
bool carga_traducciones_qt();

}  // namespace tarnex
