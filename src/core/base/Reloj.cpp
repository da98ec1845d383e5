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
    return fijo.isValid() ? fijo : QDateTime::currentDateTime();
}

QDate hoy() { return ahora().date(); }

QTime hora_actual() { return ahora().time(); }

void fija_reloj(const QDateTime& momento) { reloj_fijo() = momento; }

}  // namespace tarnex
