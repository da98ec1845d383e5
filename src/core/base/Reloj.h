#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tarnex {

// The program's one clock. Everything that needs today's date or the current time asks here, so
// that tests can set the time. It tells local time: today is the user's day, in every zone.
QDateTime ahora();
QDate hoy();
QTime hora_actual();

// Fixes the clock at a moment (tests), given in UTC, local time or an offset; an invalid value
// lets it run with the system clock again.
void fija_reloj(const QDateTime& momento);

}  // namespace tarnex
