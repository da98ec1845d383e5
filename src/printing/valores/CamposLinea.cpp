#include "printing/valores/CamposLinea.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"

#include <QDateTime>
#include <QHash>

namespace tarnex::impresion {

namespace {

const QString Articulos = QStringLiteral("Articulos");

double num(const Fila& f, const QString& c) {
    return f.valor(c).toDouble();
}

// Formatted with a kind and read back: the value as that kind rounds it.
double redondeado(double v, int tipo) {
    return a_doble(formatea(v, tipo));
}

QString no_cero(const QString& t) {
    return a_doble(t) == 0 ? QString() : t;
}

QString hora(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time().toString(u"HH:mm");
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(u"HH:mm");
    if (const auto f = lee_fecha_hora(v.toString()); f && f->hora.isValid())
        return f->hora.toString(u"HH:mm");
    return {};
}

struct CampoArticulo {
    QString columna;
    enum class Prueba { Ninguna, Nueves, Equis, Fecha } prueba = Prueba::Ninguna;
    bool prueba_en_albaran = false;
};

const QHash<QString, CampoArticulo>& campos_articulo() {
    using P = CampoArticulo::Prueba;
    static const QHash<QString, CampoArticulo> m = {
        {"Familia Articulo", {"Familia", P::Nueves}},
        {"Ubicacion Articulo", {"Ubicacion"}},
        {"Ref. Proveedor Articulo", {"Referencia Proveedor 1", P::Equis, true}},
        {"Ref. Proveedor 1 Articulo", {"Referencia Proveedor 1", P::Equis, true}},
        {"Ref. Proveedor 2 Articulo", {"Referencia Proveedor 2"}},
        {"Ref. Proveedor 3 Articulo", {"Referencia Proveedor 3"}},
        {"Medida Articulo", {"Medida"}},
        {"Unidad Medida Articulo", {"Unidad Medida"}},
        {"Peso Articulo", {"Peso", P::Nueves}},
        {"Color Articulo", {"Color", P::Equis}},
        {"Talla Articulo", {"Talla", P::Equis}},
        {"Fecha Alta Articulo", {"Fecha Alta", P::Fecha}},
        {"Fecha Caducidad Articulo", {"Fecha Caducidad", P::Fecha}},
        {"Dias Garantia Articulo", {"Dias Garantia"}},
        {"Unidades Bulto Articulo", {"Unidades Bulto"}},
        {"Notas Articulo", {"Notas"}},
        {"Observaciones Articulo", {"Observaciones"}},
    };
    return m;
}

std::optional<TextoCampo> articulo(ContextoDocumento& ctx, const LineaImpresa& l,
                                   const QString& campo) {
    const QVariant cod = l.linea.valor(QStringLiteral("Articulo"));
    if (campo == QStringLiteral("Nombre Familia Articulo")) {
        const qint32 familia = a_largo(ctx.cache.descripcion(Articulos, cod, QStringLiteral("Familia")));
        return TextoCampo{
            ctx.cache.descripcion(QStringLiteral("Familias"), familia, QStringLiteral("Nombre"))};
    }
    if (campo == QStringLiteral("Ref. Proveedor Actual")) {
        if (ctx.prueba) return TextoCampo{ctx.cache.marcador(Articulos, "Referencia Proveedor 1")};
        const qint32 actual =
            l.proveedor ? l.proveedor->valor(QStringLiteral("Proveedor")).toInt() : 0;
        if (actual == 0) return TextoCampo{};
        QString t;
        for (int n = 3; n >= 1; --n) {
            if (a_largo(ctx.cache.descripcion(Articulos, cod, QStringLiteral("Proveedor %1").arg(n))) ==
                actual)
                t = ctx.cache.descripcion(Articulos, cod,
                                          QStringLiteral("Referencia Proveedor %1").arg(n));
        }
        return TextoCampo{t};
    }
    const auto it = campos_articulo().constFind(campo);
    if (it == campos_articulo().cend()) return std::nullopt;
    const bool largo = campo == QStringLiteral("Observaciones Articulo");
    if (ctx.prueba && (!l.albaran || it->prueba_en_albaran)) {
        switch (it->prueba) {
            case CampoArticulo::Prueba::Nueves:
                return TextoCampo{ctx.cache.marcador(Articulos, it->columna, QLatin1Char('9'))};
            case CampoArticulo::Prueba::Equis:
                return TextoCampo{ctx.cache.marcador(Articulos, it->columna)};
            case CampoArticulo::Prueba::Fecha: return TextoCampo{"99-99-9999"};
            case CampoArticulo::Prueba::Ninguna: break;
        }
    }
    return TextoCampo{ctx.cache.descripcion(Articulos, cod, it->columna), largo};
}

std::optional<QString> importe(ContextoDocumento& ctx, const LineaImpresa& l, const QString& campo) {
    const Fila& f = l.linea;
    const bool prueba = ctx.prueba;
    if (!l.albaran && (campo == QStringLiteral("Hora Inicio") || campo == QStringLiteral("Hora Fin")))
        return hora(f.valor(campo));
    static const QStringList nombres = {"Cantidad", "Cantidad Cajas", "Precio", "Precio con IVA",
                                        "Precio Residuo", "Descuento", "Importe", "Importe con IVA"};
    if (!nombres.contains(campo)) return std::nullopt;

    // A sales rectifying invoice states its lines with the sign of its receipts: the quantity
    // taken back, and its amounts with it.
    const double signo = ctx.fichero == documentos::RectificativasVenta ? -1 : 1;
    const double cantidad = signo * num(f, QStringLiteral("Cantidad"));
    const double precio = num(f, QStringLiteral("Precio"));
    const double residuo = num(f, QStringLiteral("pResiduos"));
    // A row that needs the currency prints nothing without a currency header.
    const std::optional<int> moneda =
        l.moneda ? std::optional<int>(l.moneda->valor(QStringLiteral("Moneda")).toInt())
                 : std::nullopt;
    const double q = redondeado(cantidad, formato::Cantidades);
    const double d = redondeado(num(f, QStringLiteral("Descuento")), formato::Descuento);

    if (campo == QStringLiteral("Cantidad")) {
        if (prueba) return QStringLiteral("99");
        if (l.albaran && ctx.linea_total_partida) return QString();
        return cantidad == 0 ? QString() : formatea(cantidad, formato::Cantidades);
    }
    if (campo == QStringLiteral("Cantidad Cajas")) {
        if (prueba) return QStringLiteral("99");
        const qint32 u = a_largo(ctx.cache.descripcion(Articulos, f.valor(QStringLiteral("Articulo")),
                                                       QStringLiteral("Unidades Bulto")));
        return cantidad == 0 || u == 0 ? QString() : formatea(cantidad / u, formato::Cantidades);
    }
    if (campo == QStringLiteral("Precio")) {
        if (prueba) return QStringLiteral("999,99");
        if (l.albaran && ctx.linea_total_partida) return QString();
        if (!moneda || precio == 0) return QString();
        return formatea(precio, *moneda);
    }
    if (campo == QStringLiteral("Precio con IVA")) {
        if (prueba) return QStringLiteral("999,99");
        if (!moneda) return QString();
        const double p = redondeado(precio, *moneda);
        const double v = p + p * num(f, QStringLiteral("IVA")) / 100;
        return v == 0 ? QString() : formatea(v, *moneda);
    }
    if (campo == QStringLiteral("Precio Residuo")) {
        const double r = redondeado(residuo, formato::TresDecimales);
        return r == 0 ? QString() : formatea(r, formato::TresDecimales);
    }
    if (campo == QStringLiteral("Descuento")) {
        if (cantidad == 0 && precio == 0) return QString();
        return no_cero(formatea(num(f, QStringLiteral("Descuento")), formato::Descuento));
    }
    if (campo == QStringLiteral("Importe")) {
        QString t;
        if (prueba) {
            t = QStringLiteral("999,99");
        } else if (moneda) {
            const double bruto = q * (precio + (ctx.sin_residuo ? 0 : residuo));
            t = no_cero(formatea(bruto - bruto * d / 100, *moneda));
        }
        if (ctx.linea_total_partida) {
            // In the currency of the amounts it adds up, as they print: a euro document of a
            // peseta company printed 134 for 133,55.
            t = moneda ? formatea(ctx.suma_partida, *moneda) : QString();
            ctx.suma_partida = Importe();
            ctx.linea_total_partida = false;
        } else {
            // Each amount as printed, added exactly: a sum in single precision printed
            // 250.000,05 under 250.000,03 and 0,01.
            if (const auto v = lee_importe(t)) ctx.suma_partida += *v;
        }
        return t;
    }
    // "Importe con IVA"
    if (prueba) return QStringLiteral("999,99");
    if (!moneda) return QString();
    const bool compra = l.albaran && ctx.tabla.contains(QStringLiteral("Proveedores"));
    const double unidad = compra ? precio + residuo : redondeado(precio + residuo, *moneda);
    const double bruto = q * unidad;
    const double neto = bruto - bruto * d / 100;
    const double total =
        neto + (num(f, QStringLiteral("IVA")) + num(f, QStringLiteral("RE"))) * neto / 100;
    return no_cero(formatea(total, *moneda));
}

}  // namespace

TextoCampo texto_campo_linea(ContextoDocumento& ctx, const LineaImpresa& l, const QString& campo) {
    if (auto t = importe(ctx, l, campo)) return {*t};
    if (auto t = articulo(ctx, l, campo)) return *t;
    if (campo == QStringLiteral("Nombre Obra")) {
        if (ctx.prueba) return {ctx.cache.marcador(QStringLiteral("Obras"), QStringLiteral("Nombre"))};
        return {ctx.cache.descripcion(QStringLiteral("Obras"), formatea(l.linea.valor(QStringLiteral("Obra"))),
                                      QStringLiteral("Nombre"))};
    }
    QString t = ctx.prueba && !l.albaran
                    ? ctx.cache.marcador(QStringLiteral("Lineas ") + ctx.fichero, campo)
                    : formatea(l.linea.valor(campo));
    if (t == QStringLiteral("Total Partida")) ctx.linea_total_partida = true;
    return {t};
}

QString cantidad_componente(const QVariant& cantidad_linea, const QVariant& cantidad_componente) {
    if (cantidad_linea.isNull() || cantidad_linea.toDouble() == 0) return {};
    return formatea(cantidad_linea.toDouble() * cantidad_componente.toDouble(), formato::Cantidades);
}

}  // namespace tarnex::impresion
