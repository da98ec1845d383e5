/*
 * Turns what is typed in the bulk-modification fields into the text written back, and picks the
 * key filter of a range bound from its field's type. The functions keep no state of their own;
 * only `texto_ajuste` depends on the program's, through the main currency.
 */
#include "admin/modificar/ControlesModificar.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"

#include <algorithm>

namespace tarnex {

FiltroLimite filtro_limite(TipoCampo tipo) {
    switch (tipo) {
    case TipoCampo::Simple:
    case TipoCampo::Doble: return FiltroLimite::Decimal;
    case TipoCampo::Entero:
    case TipoCampo::Largo: return FiltroLimite::Entero;
    case TipoCampo::FechaHora: return FiltroLimite::Fecha;
    default: return FiltroLimite::Libre;
    }
}

QString texto_limite_decimal(const QString& texto) {
    if (texto.isEmpty()) return texto;
    return formatea(QVariant(a_simple(texto)), std::nullopt, 0, true);
}

QString texto_ajuste(const QString& texto) {
    if (texto.isEmpty()) return texto;
    return formatea(QVariant(a_simple(texto)), int(estado().MonedaPrincipal), 0, true);
}

QString caption_nuevo_valor(const QString& campo) {
    return QStringLiteral("Nuevo valor para el campo ") + campo;
}

QString paso_porcentaje(const QString& texto, int paso, double minimo, double maximo) {
    // The limit applies after the step: "99,5" up with a maximum of 100 gives 100, not 100,5.
    // `std::clamp` needs `minimo` not above `maximo`.
    const double v = std::clamp(a_doble(texto) + paso, minimo, maximo);
    return formatea(QVariant(v), std::nullopt, 0, false);
}

}  // namespace tarnex
