/*
 * Splits a total by percentages, leaving the rounding remainder to the last part, and picks the
 * format that shows the parts.
 */
#include "documents/totales/RepartoVencimientos.h"

#include "core/text/Formato.h"
#include "documents/totales/CalculoTotales.h"

namespace tarnex {

std::vector<Importe> reparte_total(const Importe& total, const std::vector<Tasa>& porcentajes, qint16 moneda) {
    std::vector<Importe> r;
    if (porcentajes.empty()) return r;
    r.reserve(porcentajes.size());
    const int decimales = decimales_formato(moneda_o_principal(moneda));
    Importe suma;
    for (const Tasa& p : porcentajes) {
        r.push_back(total.porcentaje(p, decimales));
        suma += r.back();
    }
    // 100.00 in three parts of 33.33 % sums to 99.99, so the last becomes 33.34.
    r.back() += total - suma;
    return r;
}

int formato_vencimiento(int moneda) {
    if (moneda != formato::Pesetas && moneda != formato::Euros) return moneda;
    // With equal decimals the currency's own format stays.
    return decimales_formato(formato::TotalDocumento) > decimales_formato(moneda) ? formato::TotalDocumento : moneda;
}

}  // namespace tarnex
