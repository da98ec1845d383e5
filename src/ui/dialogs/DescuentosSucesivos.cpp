#include "ui/dialogs/DescuentosSucesivos.h"

#include "core/base/EstadoPrograma.h"
#include "core/text/Formato.h"

namespace tarnex::descuentos {

namespace {

// An amount as the window shows it, in the main currency.
QString importe(double v) {
    return formatea(v, static_cast<int>(estado().MonedaPrincipal), 0, true);
}

}  // namespace

Importes calcula(const QString& bruto, const QString& lineales,
                 const std::array<QString, 5>& descuentos) {
    Importes r;
    r.suma = importe(a_doble(bruto) - a_doble(lineales));
    QString anterior = r.suma;
    for (std::size_t i = 0; i < descuentos.size(); ++i) {
        // Each step reads the amount as shown, so it goes on from the rounded figure.
        const double previo = a_doble(anterior);
        const double d = a_doble(descuentos[i]);
        r.tras[i] = importe(previo - d * previo / 100);
        anterior = r.tras[i];
    }
    return r;
}

QString normaliza_descuento(const QString& texto) {
    if (texto.isEmpty()) return texto;
    return formatea(a_simple(texto), formato::Descuento, 0, true);
}

std::optional<QString> equivalente(const Importes& importes) {
    const double s = a_doble(importes.suma);
    if (s == 0) return std::nullopt;
    const double n = a_doble(importes.tras.back());
    return importe((s - n) * 100 / s);
}

}  // namespace tarnex::descuentos
