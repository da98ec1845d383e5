/*
 * Shows the program's standard messages and answers which printers are installed. Errors narrow
 * down by type: the overload without arguments recovers the exception in flight, the one for
 * std::exception finds its real class, and the rest choose between the numbered text and the
 * exception's own words. The printer queries share three replaceable functions kept in static
 * storage, where a list fixed explicitly takes precedence over the desktop's.
 */
#include "core/text/MensajesEstandar.h"

#include "core/base/Mensajes.h"
#include "core/config/Configuracion.h"


namespace tarnex {

namespace {

// Being local to the function, the static is built on first use, so it can be installed or read at
// any point of start-up.
std::function<QStringList()>& lista_impresoras() {
    static std::function<QStringList()> lista;
    return lista;
}

// The desktop's own list, installed with the desktop interface at start-up.
std::function<QStringList()>& lista_impresoras_sistema() {
    static std::function<QStringList()> lista;
    return lista;
}

// Why the desktop's list is empty, when it is not for want of printers.
std::function<QString()>& aviso_impresoras_sistema() {
    static std::function<QString()> aviso;
    return aviso;
}

}  // namespace

void muestra_error(long numero, const QString& descripcion) {
    // The pointer goes back before the box opens, as a long operation may have left the hourglass
    // on. The wait window is not closed here; that still takes oculta_mensaje_espera.
    mensajes().puntero(Puntero::Normal);
    const QString texto = QStringLiteral("Se ha producido el error nº ") + QString::number(numero) +
                          QLatin1Char('.') + QLatin1Char('\n') + descripcion + QLatin1Char('.');
    MsgBox(texto, Botones::Aceptar, Icono::Informacion);
}

void muestra_error(const ErrorTarnex& e) {
    if (dynamic_cast<const ErrorImpresion*>(&e) || dynamic_cast<const ErrorRechazo*>(&e)) {
        mensajes().puntero(Puntero::Normal);
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion);
        return;
    }
    muestra_error(e.numero(), e.descripcion());
}

void muestra_error(const std::exception& e) {
    // The overload is picked by static type, so the cast is what brings an ErrorTarnex caught as
    // std::exception to its own number and description.
    if (const auto* t = dynamic_cast<const ErrorTarnex*>(&e)) {
        muestra_error(*t);
        return;
    }
    // A refusal in the program's own words, met by a command that does not tell it itself.
    if (const auto* r = dynamic_cast<const Rechazo*>(&e)) {
        mensajes().puntero(Puntero::Normal);
        MsgBox(r->texto(), Botones::Aceptar, Icono::Informacion);
        return;
    }
    muestra_error(0, QString::fromLocal8Bit(e.what()));
}

void muestra_error() {
    const std::exception_ptr actual = std::current_exception();
    if (!actual) {
        muestra_error(0, QString());
        return;
    }
    // Rethrowing inside this try is the way to learn the type of the exception; the handlers below
    // catch it again, so the rethrown one does not leave this function.
    try {
        std::rethrow_exception(actual);
    } catch (const std::exception& e) {
        muestra_error(e);
    } catch (...) {
        muestra_error(0, QString());
    }
}

void muestra_mensaje_espera(const QString& texto) {
    mensajes().puntero(Puntero::Espera);
    mensajes().muestra_espera(texto);
}

void oculta_mensaje_espera() {
    mensajes().puntero(Puntero::Normal);
    mensajes().oculta_espera();
}

void mensaje_debug(const QString& texto) {
    if (GetSetting(QStringLiteral("Opciones"), QStringLiteral("Debug")) != QLatin1String("1"))
        return;
    MsgBox(texto, Botones::Aceptar, Icono::Ninguno);
}

QStringList impresoras_instaladas() {
    const auto& lista = lista_impresoras();
    const auto& sistema = lista_impresoras_sistema();
    // The function is called on each query and nothing is cached here, so the answer follows
    // whatever the installed function returns at that moment.
    return lista ? lista() : sistema ? sistema() : QStringList();
}

bool hay_impresoras() {
    return !impresoras_instaladas().isEmpty();
}

QString estado_impresoras_sistema() {
    // With an explicit list installed the desktop's notice is left out, since it would speak of
    // printers that are not the ones in use.
    return !lista_impresoras() && aviso_impresoras_sistema() ? aviso_impresoras_sistema()() : QString();
}

// Does not look at the list itself: call it once hay_impresoras has given false.
void aviso_sin_impresora() {
    // An empty list of the desktop's may only mean that its print service is down.
    const QString sistema = estado_impresoras_sistema();
    MsgBox(sistema.isEmpty() ? QStringLiteral("No existe ninguna impresora instalada en este equipo.")
                             : sistema,
           Botones::Aceptar, Icono::Informacion);
}

void fija_lista_impresoras(std::function<QStringList()> lista) {
    lista_impresoras() = std::move(lista);
}

void fija_lista_impresoras_sistema(std::function<QStringList()> lista,
                                   std::function<QString()> aviso) {
    // Both are replaced together, so installing a list without a notice also drops the earlier
    // notice.
    lista_impresoras_sistema() = std::move(lista);
    aviso_impresoras_sistema() = std::move(aviso);
}

}  // namespace tarnex
