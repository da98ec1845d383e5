#pragma once

namespace tarnex {

// Qt's application object sets the C library's locale from the desktop's, and libraries that
// print numbers with printf (the spreadsheet writer, the dBASE writer) would then write "100,5"
// on a Spanish desktop. Every program of the project calls this once its application object
// exists: the C library's numbers go back to "C", while QLocale (months, days, Qt's own texts)
// keeps the desktop's settings. Not thread-safe: call it before any worker thread starts.
void numeros_de_ficheros_en_c();

}  // namespace tarnex
