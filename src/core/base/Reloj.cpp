#include "core/base/Reloj.h"

namespace tarnex {

namespace {
QDateTime& reloj_fijo() {
    static QDateTime fijo;
    return fijo;
}
}  // namespace

QDateTime ahora() {
    const QDateTime& fijo = reloj_fijo();
    // The clock tells local time however the moment was set (UTC, local or an offset): the date
    // of a moment given in UTC is another day than the user's near midnight.
    return fijo.isValid() ? fijo.toLocalTime() : QDateTime::currentDateTime();
}

QDate hoy() { return ahora().date(); }

QTime hora_actual() { return ahora().time(); }

void fija_reloj(const QDateTime& momento) { reloj_fijo() = momento; }

}  // namespace tarnex
