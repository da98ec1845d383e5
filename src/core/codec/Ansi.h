#pragma once

#include <QByteArray>
#include <QString>

namespace tarnex {

// Windows-1252, the "ANSI" text of the files the program writes for Windows programs (LOG, INI
// files, text exports). Qt's own converters do not offer it on every build, so it is kept here.

// One byte per character; a character that 1252 cannot hold becomes "?" (one per character, so a
// character outside the basic plane gives one "?" too).
QByteArray a_ansi(const QString& texto);

// Each byte as its 1252 character; the five bytes 1252 leaves unassigned read as U+0081, U+008D,
// U+008F, U+0090 and U+009D, as Windows reads them.
QString de_ansi(const QByteArray& bytes);

}  // namespace tarnex
