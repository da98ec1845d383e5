#include "documents/totales/CobradoOrigen.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/CalculoTotales.h"
#include "documents/totales/RepartoVencimientos.h"
#include "documents/totales/TotalesNombrados.h"

#include <QVariantList>
#include <algorithm>
#include <map>

namespace tarnex {

Importe cobrado_de_origen(bool pagado, const Importe& entrega, const Importe& total) {
    if (pagado) return total;
    // An advance past the total, or of the other sign, pays the total at most.
    const Importe cero;
    if (total >= cero) return std::clamp(entrega, cero, total);
    return std::clamp(entrega, total, cero);
}


std::vector<CobroOrigen> cobros_de_origenes(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros,
                                            qint16 moneda) {
    std::vector<CobroOrigen> r(numeros.size());
    if (numeros.empty()) return r;
    const QString tabla = QStringLiteral("Cabecera ") + tipo;
    const DefTabla def = bd.definicion_tabla(tabla);
    const bool con_pagado = def.posicion_campo(QStringLiteral("Pagado")) >= 0;
    if (!con_pagado && def.posicion_campo(QStringLiteral("EntregaCuenta")) < 0) return r;
    // The decimals of the new document's total and dues in its currency: at those of the currency
    // alone a peseta note paid whole left its total's cents pending (0,19 pts, nothing at the bank).
    const int decimales = decimales_formato(formato_vencimiento(moneda_o_principal(moneda)));
    QStringList marcas;
    QVariantList valores;
    for (qint32 n : numeros) {
        marcas << QStringLiteral("?");
        valores << n;
    }
    // The rows read a row at a time first (most notes were paid nothing), then the paid ones'
    // totals.
    struct Fila {
        qint32 numero;
        bool pagado;
        double entrega;
        int moneda;
    };
    std::vector<Fila> filas;
    bd.recorre_consulta(QStringLiteral("SELECT [Numero], %1, %2, [Moneda] FROM %3 WHERE [Numero] IN (%4)")
                            .arg(con_pagado ? QStringLiteral("[Pagado]") : QStringLiteral("0"),
                                 def.posicion_campo(QStringLiteral("EntregaCuenta")) >= 0 ? QStringLiteral("[EntregaCuenta]")
                                                                                          : QStringLiteral("0"),
                                 cita_identificador(tabla), marcas.join(QStringLiteral(", "))),
                        valores, [&](std::vector<QVariant>& f) {
                            filas.push_back({f[0].toInt(), f[1].toBool(), f[2].isNull() ? 0.0 : f[2].toDouble(),
                                             f[3].isNull() ? 0 : f[3].toInt()});
                        });
    std::map<qint32, CobroOrigen> por_numero;
    for (const Fila& fila : filas) {
        const qint32 n = fila.numero;
        const bool pagado = fila.pagado;
        const double entrega = fila.entrega;
        if (!pagado && entrega == 0) continue;
        // The note's total in its own currency, as its paper shows it; its advance is in it too.
        const TotalesDocumento t = calcula_totales_documento(n, tipo);
        const qint16 propia = static_cast<qint16>(moneda_o_principal(fila.moneda));
        const Importe total = total_documento_mostrado(t);
        const Importe c = cobrado_de_origen(pagado, a_importe(entrega), total);
        por_numero[n] = {importe_en_moneda(c, propia, moneda).redondeado(decimales),
                         importe_en_moneda(total - c, propia, moneda).redondeado(decimales), true};
    }
    for (std::size_t i = 0; i < numeros.size(); ++i)
        if (auto it = por_numero.find(numeros[i]); it != por_numero.end()) r[i] = it->second;
    return r;
}

std::vector<Importe> cobrado_de_origenes(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros,
                                         qint16 moneda) {
    std::vector<Importe> r;
    r.reserve(numeros.size());
    for (const CobroOrigen& c : cobros_de_origenes(bd, tipo, numeros, moneda)) r.push_back(c.cobrado);
    return r;
}

Importe cobrado_de_documento(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros, qint16 moneda,
                             const Importe& total) {
    Importe cobrado, debe;
    bool todos = !numeros.empty();
    for (const CobroOrigen& c : cobros_de_origenes(bd, tipo, numeros, moneda)) {
        cobrado += c.cobrado;
        debe += c.debe;
        todos = todos && c.con_cobro;
    }
    if (cobrado.es_cero()) return {};
    // A source paid nothing owes its whole total, which is not read: the document is then owed
    // more than a cent anyway, and what the others were paid is what it takes.
    if (!todos) return cobrado_de_origen(false, cobrado, total);
    return cobrado_de_origen(false, total - debe, total);
}

Importe suma_cobrado(const std::vector<Importe>& v) {
    Importe s;
    for (const Importe& x : v) s += x;
    return s;
}

}  // namespace tarnex
