#include "core/text/MensajesEstandar.h"

#include "core/text/Mensajes.h"

namespace tarnex {

void muestra_error(long numero, const QString& descripcion) {
    mensajes().puntero(Puntero::Normal);
    const QString texto = QStringLiteral("Se ha producido el error nº ") + QString::number(numero) +
                          QLatin1Char('.') + QLatin1Char('\n') + descripcion + QLatin1Char('.');
    MsgBox(texto, Botones::Aceptar, Icono::Informacion);
}

void muestra_error(const ErrorTarnex& e) { muestra_error(e.numero(), e.descripcion()); }

void muestra_error(const std::exception& e) {
    if (const auto* t = dynamic_cast<const ErrorTarnex*>(&e)) {
        muestra_error(*t);
        return;
    }
    muestra_error(0, QString::fromLocal8Bit(e.what()));
}

}  // namespace tarnex
