#pragma once

namespace tarnex {

// What the program sets once its application object exists, before anything is registered: the
// C library's numbers back to "C" (the application object took the desktop's locale, and files
// written with printf by the libraries would get "100,5"), the program's name, its identity on the
// desktop, Qt's own texts in Spanish and the message interface of the desktop. `main` calls it,
// and so does every program that must start as the program starts.
void prepara_aplicacion();

}  // namespace tarnex
