/*
 * Puts a question to the user through the program's message interface and turns the outcome into
 * plain text: the answer, or the empty text after a refusal or a standard exception, which is
 * shown here instead of being passed on.
 */
#include "core/widgets/PedirDatos.h"

#include "core/base/Mensajes.h"
#include "core/text/MensajesEstandar.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tarnex {

namespace {
// Repaints and timers run, but clicks and keys stay queued; without an application object it does
// nothing.
void deja_pasar_eventos() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace

QString pedir_dato(const QString& pregunta, const QString& titulo, const QString& defecto) {
    QString resultado;
    try {
        if (auto r = mensajes().pide_texto(pregunta, titulo, defecto, true)) resultado = *r;
    } catch (const std::exception& e) {
        // A wait pointer left on would otherwise stay over the error message.
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
        resultado.clear();
    }
    deja_pasar_eventos();
    return resultado;
}

QString pedir_serie_numero(const QString& pregunta, const QString& documento, const QString& serie,
                           const QString& numero) {
    deja_pasar_eventos();
    try {
        if (auto r = mensajes().pide_serie_numero(pregunta, documento, serie, numero)) return *r;
    } catch (const std::exception& e) {
        mensajes().puntero(Puntero::Normal);
        muestra_error(e);
    }
    return {};
}

}  // namespace tarnex
