#include "documents/totales/CobradoOrigen.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/CalculoTotales.h"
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


std::vector<Importe> cobrado_de_origenes(BaseDatos& bd, const QString& tipo, const std::vector<qint32>& numeros,
                                         qint16 moneda) {
    std::vector<Importe> r(numeros.size());
    if (numeros.empty()) return r;
    const QString tabla = QStringLiteral("Cabecera ") + tipo;
    const DefTabla def = bd.definicion_tabla(tabla);
    const bool con_pagado = def.posicion_campo(QStringLiteral("Pagado")) >= 0;
    if (!con_pagado && def.posicion_campo(QStringLiteral("EntregaCuenta")) < 0) return r;
    const int decimales = decimales_formato(moneda_o_principal(moneda));
    QStringList marcas;
    QVariantList valores;
    for (qint32 n : numeros) {
        marcas << QStringLiteral("?");
        valores << n;
    }
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT [Numero], %1, %2, [Moneda] FROM %3 WHERE [Numero] IN (%4)")
                                   .arg(con_pagado ? QStringLiteral("[Pagado]") : QStringLiteral("0"),
                                        def.posicion_campo(QStringLiteral("EntregaCuenta")) >= 0
                                            ? QStringLiteral("[EntregaCuenta]")
                                            : QStringLiteral("0"),
                                        cita_identificador(tabla), marcas.join(QStringLiteral(", "))),
                               TipoRecordset::Dinamico, valores);
    std::map<qint32, Importe> por_numero;
    for (; !rs->Eof(); rs->MoveNext()) {
        const qint32 n = rs->valor(0).toInt();
        const bool pagado = rs->valor(1).toBool();
        const double entrega = rs->valor(2).isNull() ? 0.0 : rs->valor(2).toDouble();
        if (!pagado && entrega == 0) continue;
        // The note's total in its own currency, as its paper shows it; its advance is in it too.
        const TotalesDocumento t = calcula_totales_documento(n, tipo);
        const qint16 propia = static_cast<qint16>(moneda_o_principal(rs->valor(3).isNull() ? 0 : rs->valor(3).toInt()));
        const Importe c = cobrado_de_origen(pagado, a_importe(entrega), total_documento_mostrado(t));
        por_numero[n] = importe_en_moneda(c, propia, moneda).redondeado(decimales);
    }
    for (std::size_t i = 0; i < numeros.size(); ++i)
        if (auto it = por_numero.find(numeros[i]); it != por_numero.end()) r[i] = it->second;
    return r;
}

Importe suma_cobrado(const std::vector<Importe>& v) {
    Importe s;
    for (const Importe& x : v) s += x;
    return s;
}

}  // namespace tarnex
