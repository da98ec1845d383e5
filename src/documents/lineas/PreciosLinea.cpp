#include "documents/lineas/PreciosLinea.h"

#include "core/base/EstadoPrograma.h"
#include "core/config/Configuracion.h"
#include "core/data/ModBasedatos.h"
#include "core/data/Recordset.h"
#include "core/text/Formato.h"
#include "documents/lineas/ValoresLinea.h"
#include "documents/totales/PrecioCompuesto.h"

namespace tarnex {

bool oferta_valida(qint32 oferta, const QDate& fecha) {
    try {
        auto rs = busca_clave(base_datos_empresa(), QStringLiteral("Ofertas"), oferta);
        if (rs->NoMatch()) return false;
        const QDate d = es_fecha_cero(fecha) ? fecha_base() : fecha;
        if (lineas::si_no(*rs, QStringLiteral("Validez"))) {
            const QDate desde = lineas::fecha(*rs, QStringLiteral("Desde"));
            const QDate hasta = lineas::fecha(*rs, QStringLiteral("Hasta"));
            return desde <= d && d <= hasta;
        }
        const qint32 dia = static_cast<qint32>(lineas::numero(*rs, QStringLiteral("Dia Semana")));
        if (dia != 0) return d.dayOfWeek() == dia;
        return true;
    } catch (...) {
        return false;
    }
}

double precio_tarifa(const Recordset& articulo, qint16 tarifa) {
    const int n = (tarifa >= 2 && tarifa <= 9) ? tarifa : 1;
    return lineas::numero(articulo, QStringLiteral("PVP %1").arg(n));
}

double precio_cliente(const QString& articulo, const QString& cliente, const QString& que) {
    double precio = 0, descuento = 0;
    try {
        const auto codigo = lee_numero(cliente.trimmed());
        if (!codigo) return 0;
        auto rs = base_datos_empresa().OpenRecordset(
            QStringLiteral("SELECT [Precio], [Descuento] FROM [Precios Venta] "
                           "WHERE [Articulo] = ? AND [Cliente] = ?"),
            TipoRecordset::Dinamico, {articulo, *codigo});
        if (!rs->Eof()) {
            precio = a_doble(formatea(rs->valor(0).toDouble(), estado().MonedaPrincipal));
            descuento = a_doble(formatea(rs->valor(1).toDouble(), formato::Descuento));
        }
    } catch (const std::exception&) {
        // No client price to be read: the line takes the article's own price.
    }
    return que == QLatin1String("precio") ? precio : descuento;
}

QString precio_linea(const Recordset& articulo, double cantidad, const CondicionesCliente& c,
                     const QDate& fecha, qint16 moneda_documento) {
    const QString codigo = lineas::texto(articulo, QStringLiteral("Referencia"));
    double p = precio_tarifa(articulo, c.tarifa);
    const qint32 oferta = static_cast<qint32>(lineas::numero(articulo, QStringLiteral("Oferta")));
    if (oferta_valida(oferta, fecha)) {
        try {
            auto o = busca_clave(base_datos_empresa(), QStringLiteral("Ofertas"), oferta);
            const double importe = lineas::numero(*o, QStringLiteral("Importe"));
            const double c1 = lineas::numero(*o, QStringLiteral("Cantidad 1"));
            const double c2 = lineas::numero(*o, QStringLiteral("Cantidad 2"));
            const double d = lineas::numero(*o, QStringLiteral("Descuento"));
            if (importe != 0) p = importe;
            if (c1 != 0 && c2 != 0 && cantidad >= c1) p = p * c2 / c1;
            if (d != 0) p = p - p * d / 100;
        } catch (const std::exception&) {
            // An offer that cannot be read leaves the tariff price.
        }
    }
    const double compuesto = precio_compuesto(codigo, true);
    if (compuesto != 0) p = a_doble(formatea(compuesto, moneda_documento));
    const double especial = precio_cliente(codigo, c.cliente, QStringLiteral("precio"));
    if (especial != 0) p = especial;
    return formatea(p, estado().MonedaPrincipal);
}

QString celda_descuentos(qint32 fila, qint32 columna) {
    QString r = formatea(0.0, formato::Descuento);
    try {
        // The cell's name comes from two numbers and is looked up among the table's fields.
        auto rs = base_datos_empresa().OpenRecordset(QStringLiteral("SELECT * FROM [Tabla Descuentos] LIMIT 1"),
                                                     TipoRecordset::Dinamico);
        const QString celda = QStringLiteral("C%1%2").arg(fila).arg(columna);
        if (!rs->Eof() && rs->posicion_campo(celda) >= 0) {
            const double v = rs->valor(celda).toDouble();
            r = formatea(v != 0 ? v : 0.0, formato::Descuento);
        }
    } catch (const std::exception&) {
        // A discount table that cannot be read gives the line no discount.
    }
    return r;
}

qint32 tarifa_de_cliente(const QString& cliente) {
    try {
        const auto codigo = lee_numero(cliente.trimmed());
        if (!codigo) return 0;
        return base_datos_empresa()
            .valor_consulta(QStringLiteral("SELECT [Tarifa] FROM [Clientes] WHERE [Codigo] = ?"),
                            {static_cast<qint32>(*codigo)})
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

QString descuento_linea(const Recordset& articulo, const CondicionesCliente& c) {
    const QString codigo = lineas::texto(articulo, QStringLiteral("Referencia"));
    QString r = formatea(0.0, formato::Descuento);
    const qint32 grupo = static_cast<qint32>(lineas::numero(articulo, QStringLiteral("Tabla Descuento")));
    if (grupo != 0) {
        r = celda_descuentos(c.tabla_descuento, grupo);
    } else {
        const double d = lineas::numero(articulo, QStringLiteral("pvp%1dto").arg(c.tarifa));
        if (d != 0) r = QString::number(d, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const double especial = precio_cliente(codigo, c.cliente, QStringLiteral("descuento"));
    if (especial != 0) r = formatea(especial, formato::Descuento);
    return r;
}

TiposLinea tipos_linea(const QVariant& tipo_impuesto, const QString& regimen) {
    TiposLinea r{QStringLiteral("0"), QStringLiteral("0")};
    try {
        if (tipo_impuesto.isNull()) return r;
        auto rs = busca_clave(base_datos_empresa(), QStringLiteral("Tipos de Impuestos"),
                              tipo_impuesto);
        if (rs->NoMatch()) return r;
        const QVariant iva = rs->valor(QStringLiteral("IVA"));
        if (regimen == QLatin1String("E")) return r;
        if (regimen == QLatin1String("R")) {
            r.iva = formatea(iva.isNull() ? QVariant(0.0) : iva);
            const QVariant re = rs->valor(QStringLiteral("Recargo"));
            r.re = formatea(re.isNull() ? QVariant(0.0) : re);
        } else if (regimen == QLatin1String("P")) {
            const QString p = GetSetting(QStringLiteral("Opciones"), QStringLiteral("Promotores"));
            r.iva = p.isEmpty() ? QStringLiteral("10") : p;
        } else {
            r.iva = formatea(iva.isNull() ? QVariant(0.0) : iva);
        }
    } catch (const std::exception&) {
        // A tax type that cannot be read leaves the line's rates at 0; the user can type them.
    }
    return r;
}

}  // namespace tarnex
