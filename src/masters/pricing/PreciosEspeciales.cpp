#include "masters/pricing/PreciosEspeciales.h"

#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/BusquedasClave.h"
#include "core/text/Formato.h"

#include <cmath>
#include <limits>

namespace tarnex {

const LadoPrecios& lado_venta() {
    static const LadoPrecios l{QStringLiteral("Precios Venta"), QStringLiteral("Cliente"),
                               QStringLiteral("Clientes"), QStringLiteral("PVP 1")};
    return l;
}

const LadoPrecios& lado_compra() {
    static const LadoPrecios l{QStringLiteral("Precios Compra"), QStringLiteral("Proveedor"),
                               QStringLiteral("Proveedores"),
                               QStringLiteral("Ultimo Precio Compra")};
    return l;
}

double tasa_impuesto_articulo(const QString& referencia) {
    if (referencia.isEmpty()) return 0;
    const QString tipo = descripcion_codigo(QStringLiteral("Articulos"), referencia,
                                            QStringLiteral("Tipo Impuesto"));
    if (tipo.isEmpty()) return 0;
    return a_simple(descripcion_codigo(QStringLiteral("Tipos de Impuestos"),
                                       QVariant(a_largo(tipo)), QStringLiteral("IVA")));
}

namespace {

// Values kept in single precision are shown from their single value.
QVariant simple(double v) {
    return QVariant::fromValue(static_cast<float>(v));
}

bool cabe_en_simple(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

double numero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

QString texto_importe_precio(double precio) {
    return formatea(precio, estado().MonedaPrincipal);
}

QString texto_descuento(double descuento) {
    return formatea(simple(descuento), formato::Descuento);
}

QString texto_con_impuesto(double precio, double tasa) {
    return texto_importe_precio(precio + precio * tasa / 100);
}

std::optional<QString> texto_sin_impuesto(double con_impuesto, double tasa) {
    const double divisor = tasa / 100 + 1;
    if (divisor == 0) return std::nullopt;
    const double r = con_impuesto / divisor;
    if (!cabe_en_simple(r)) return std::nullopt;
    return formatea(simple(r));
}

std::optional<qint32> numero_parte(const QString& codigo) {
    if (codigo.isEmpty()) return std::nullopt;
    for (QChar c : codigo)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    bool ok = false;
    const qint32 n = codigo.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

std::vector<FilaPrecio> lee_precios_parte(BaseDatos& bd, const LadoPrecios& lado, qint32 parte) {
    // One query instead of three look-ups a row: the description and the rate come joined.
    // Reads no invoice: the special prices' table of the side.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT p.[Articulo], p.[Precio], p.[Descuento], a.[Descripcion], t.[IVA] "
                       "FROM [%1] p LEFT JOIN [Articulos] a ON a.[Referencia] = p.[Articulo] "
                       "LEFT JOIN [Tipos de Impuestos] t ON t.[Codigo] = a.[Tipo Impuesto] "
                       "WHERE p.[%2] = ? ORDER BY p.rowid")
            .arg(lado.tabla, lado.campo_parte),
        TipoRecordset::Dinamico, {parte});
    std::vector<FilaPrecio> r;
    for (; !rs->Eof(); rs->MoveNext()) {
        const double precio = numero(rs->valor(1));
        FilaPrecio f;
        f.codigo = rs->valor(0).toString();
        f.nombre = formatea(rs->valor(3));
        f.precio = texto_importe_precio(precio);
        f.con_impuesto = texto_con_impuesto(precio, numero(rs->valor(4)));
        f.descuento = texto_descuento(numero(rs->valor(2)));
        r.push_back(std::move(f));
    }
    return r;
}

std::vector<FilaPrecio> lee_precios_articulo(BaseDatos& bd, const LadoPrecios& lado,
                                             const QString& articulo) {
    const double tasa = tasa_impuesto_articulo(articulo);
    // Reads no invoice: the special prices' table of the side.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT p.[%2], p.[Precio], p.[Descuento], n.[Razon Social] FROM [%1] p "
                       "LEFT JOIN [%3] n ON n.[Codigo] = p.[%2] WHERE p.[Articulo] = ? "
                       "ORDER BY p.rowid")
            .arg(lado.tabla, lado.campo_parte, lado.tabla_parte),
        TipoRecordset::Dinamico, {articulo});
    std::vector<FilaPrecio> r;
    for (; !rs->Eof(); rs->MoveNext()) {
        const double precio = numero(rs->valor(1));
        FilaPrecio f;
        f.codigo = formatea(rs->valor(0));
        f.nombre = formatea(rs->valor(3));
        f.precio = texto_importe_precio(precio);
        f.con_impuesto = texto_con_impuesto(precio, tasa);
        f.descuento = texto_descuento(numero(rs->valor(2)));
        r.push_back(std::move(f));
    }
    return r;
}

void escribe_precios_parte(BaseDatos& bd, const LadoPrecios& lado, qint32 parte,
                           const std::vector<FilaPrecio>& filas) {
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [%2] = ?").arg(lado.tabla, lado.campo_parte),
               {parte});
    const QString inserta =
        QStringLiteral("INSERT INTO [%1] ([%2], [Articulo], [Precio], [Descuento]) "
                       "VALUES (?, ?, ?, ?)")
            .arg(lado.tabla, lado.campo_parte);
    for (const FilaPrecio& f : filas) {
        if (f.codigo.isEmpty()) continue;
        bd.Execute(inserta, {parte, f.codigo, a_simple(f.precio), a_simple(f.descuento)});
    }
}

void escribe_precios_articulo(BaseDatos& bd, const LadoPrecios& lado, const QString& articulo,
                              const std::vector<FilaPrecio>& filas) {
    bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Articulo] = ?").arg(lado.tabla),
               {articulo});
    const QString inserta =
        QStringLiteral("INSERT INTO [%1] ([%2], [Articulo], [Precio], [Descuento]) "
                       "VALUES (?, ?, ?, ?)")
            .arg(lado.tabla, lado.campo_parte);
    for (const FilaPrecio& f : filas) {
        if (f.codigo.isEmpty()) continue;
        bd.Execute(inserta, {a_largo(f.codigo), articulo, a_simple(f.precio),
                             a_simple(f.descuento)});
    }
}

}  // namespace tarnex
