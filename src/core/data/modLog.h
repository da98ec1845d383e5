#pragma once

#include <QString>

namespace tarnex {

// Appends one line to the activity log "LOG" of the program folder, which every running instance
// and every company shares:
//   computer;account;company file;program user;dd-mm-yyyy;H:mm:ss;action noun detail
// in Windows-1252 with CR LF. A ";", CR or LF inside a field becomes a blank, so that each event
// stays one line of seven fields.
// Actions of the record windows: "CREACION", "MODIFICACION", "ELIMINACION", "DUPLICADO"; the noun
// is the window's entity word; the detail "cod. " + code or "N. " + number.
// Called after the record change is saved; when the line cannot be written, ErrorTarnex (75)
// reaches the caller, which shows the standard error message. Nothing half-written is left behind.
void escribe_log(const QString& accion, const QString& nombre, const QString& detalle);

}  // namespace tarnex
