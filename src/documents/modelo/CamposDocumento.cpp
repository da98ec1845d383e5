#include "documents/modelo/CamposDocumento.h"

#include "core/text/Formato.h"

#include <map>

namespace tarnex {

namespace {

constexpr int kSerie = 24;
constexpr int kContador = 0;

CampoTabla def(Campo c, int indice, const QString& columna, ConversionCampo conversion) {
    return {c, indice, QStringLiteral("bdCampo(%1)").arg(indice), columna, conversion};
}

std::vector<CampoTabla> comunes_ventas() {
    using C = ConversionCampo;
    return {
        def(Campo::Fecha, 1, QStringLiteral("Fecha"), C::Fecha),
        def(Campo::Obra, 3, QStringLiteral("Obra"), C::Largo),
        def(Campo::Tercero, 4, QStringLiteral("Cliente"), C::Largo),
        def(Campo::Observaciones, 5, QStringLiteral("Observaciones"), C::Texto),
        def(Campo::Representante, 6, QStringLiteral("Representante"), C::Largo),
        def(Campo::Comision, 7, QStringLiteral("Comision"), C::Simple),
        def(Campo::FormaPago, 8, QStringLiteral("Forma de Pago"), C::Largo),
        def(Campo::FechaCaducidad, 9, QStringLiteral("Fecha Caducidad"), C::Fecha),
        def(Campo::RazonSocial, 11, QStringLiteral("Razon Social"), C::Texto),
        def(Campo::Domicilio, 12, QStringLiteral("Domicilio"), C::Texto),
        def(Campo::CodigoPostal, 13, QStringLiteral("Codigo Postal"), C::Largo),
        def(Campo::Poblacion, 14, QStringLiteral("Poblacion"), C::Texto),
        def(Campo::Provincia, 15, QStringLiteral("Provincia"), C::Texto),
        def(Campo::Pais, 16, QStringLiteral("Pais"), C::Texto),
        def(Campo::Telefono, 17, QStringLiteral("Telefono"), C::Texto),
        def(Campo::Notas, 18, QStringLiteral("Notas"), C::Texto),
        def(Campo::Transportista, 19, QStringLiteral("Transportista"), C::Texto),
        def(Campo::Retencion, 27, QStringLiteral("Retencion"), C::Simple),
        def(Campo::DescuentoPP, 20, QStringLiteral("Descuento PP"), C::Simple),
        def(Campo::Gastos, 21, QStringLiteral("Gastos"), C::Simple),
        def(Campo::Portes, 22, QStringLiteral("Portes"), C::Simple),
        def(Campo::EntregaCuenta, 90, QStringLiteral("EntregaCuenta"), C::Simple),
    };
}

std::vector<CampoTabla> tabla_de(const ClaseDocumento& clase) {
    using C = ConversionCampo;
    if (clase.es_venta()) {
        std::vector<CampoTabla> t = comunes_ventas();
        // Field 23 is the rectifying mark of an invoice, where a budget, order or note went,
        // and nothing on a sales note; a rectifying invoice names its invoice in field 2.
        if (clase.rectificativa)
            t.push_back(def(Campo::Rectificada, 2, QStringLiteral("facOriginal"), C::Largo));
        else if (clase.serie_emitida)
            t.push_back(def(Campo::Rectificativa, 23, QStringLiteral("Rectificativa"), C::Largo));
        else if (clase.vencimientos == Vencimientos::Ninguno)
            t.push_back(def(Campo::DocumentoDestino, 23, QStringLiteral("Documento"), C::Texto));
        return t;
    }
    return {
        def(Campo::Fecha, 1, QStringLiteral("Fecha"), C::Fecha),
        def(Campo::Tercero, 4, QStringLiteral("Proveedor"), C::Largo),
        def(Campo::SuNumero, 3, TipoCompras(clase.nombre).columna_su_numero(), C::Texto),
        def(Campo::Observaciones, 5, QStringLiteral("Observaciones"), C::Texto),
        def(Campo::FormaPago, 8, QStringLiteral("Forma de Pago"), C::Largo),
        def(Campo::Transportista, 19, QStringLiteral("Transportista"), C::Texto),
        def(Campo::Retencion, 27, QStringLiteral("Retencion"), C::Simple),
        def(Campo::DescuentoPP, 20, QStringLiteral("Descuento PP"), C::Simple),
        def(Campo::Gastos, 21, QStringLiteral("Gastos"), C::Simple),
        def(Campo::Portes, 22, QStringLiteral("Portes"), C::Simple),
        def(Campo::EntregaCuenta, 90, QStringLiteral("EntregaCuenta"), C::Simple),
        def(Campo::DocumentoDestino, 23, QStringLiteral("Documento"), C::Texto),
    };
}

// Every number the form may show, exactly: a double keeps its digits through the text.
QString texto_numero(double v) {
    return QString::number(v, 'g', 17).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString texto_valor(const QVariant& v, ConversionCampo c) {
    switch (c) {
        case ConversionCampo::Texto: return v.toString();
        case ConversionCampo::Largo: return v.toInt() == 0 ? QString() : QString::number(v.toInt());
        case ConversionCampo::Simple: return texto_numero(v.toDouble());
        case ConversionCampo::Fecha: return formatea(v);
    }
    return {};
}

}  // namespace

std::span<const CampoTabla> campos_documento(const ClaseDocumento& clase) {
    // Built once per kind; the catalogue's rows live as long as the program.
    static std::map<const ClaseDocumento*, std::vector<CampoTabla>> tablas;
    auto it = tablas.find(&clase);
    if (it == tablas.end()) it = tablas.emplace(&clase, tabla_de(clase)).first;
    return it->second;
}

const CampoTabla* def_campo(const ClaseDocumento& clase, Campo campo) {
    for (const CampoTabla& d : campos_documento(clase))
        if (d.campo == campo) return &d;
    return nullptr;
}

const CampoTabla* def_campo_indice(const ClaseDocumento& clase, int indice) {
    for (const CampoTabla& d : campos_documento(clase))
        if (d.indice == indice) return &d;
    return nullptr;
}

QString texto_campo(const Documento& d, Campo campo) {
    const CampoTabla* f = d.clase ? def_campo(*d.clase, campo) : nullptr;
    return texto_valor(d.valor(campo), f ? f->conversion : ConversionCampo::Texto);
}

void fija_texto_campo(Documento& d, Campo campo, const QString& texto) {
    const CampoTabla* f = d.clase ? def_campo(*d.clase, campo) : nullptr;
    d.fija(campo, convierte_campo(texto, f ? f->conversion : ConversionCampo::Texto));
}

QString texto_serie(const Documento& d) {
    return serie_de(d.numero);
}

QString texto_contador(const Documento& d) {
    return contador_de(d.numero);
}

void lee_cabecera(Documento& d, const QVariantMap& fila) {
    d.numero = fila.value(QStringLiteral("Numero")).toInt();
    if (d.clase)
        for (const CampoTabla& f : campos_documento(*d.clase))
            if (fila.contains(f.columna)) d.fija(f.campo, fila.value(f.columna));
    const auto v = [&](const char* c) { return fila.value(QString::fromUtf8(c)); };
    if (fila.contains(QStringLiteral("Aplicar Comision"))) d.aplicar_comision = v("Aplicar Comision").toString();
    d.portes_debidos = v("Tipo Portes").toString() != QLatin1String("P");
    d.inversion_sujeto_pasivo = v("InversionSujetoPasivo").toBool();
    d.serie_emitida = v("SerieE").toString();
    d.numero_emitido = v("NumeroE").toInt();
    d.facturado = v("Facturado").toBool();
    d.pagado = v("Pagado").toBool();
}

PantallaVentas pantalla_ventas(const Documento& d) {
    PantallaVentas p;
    p.campos[kSerie] = texto_serie(d);
    p.campos[kContador] = texto_contador(d);
    for (const CampoTabla& f : campos_documento(*d.clase)) {
        QString t = texto_valor(d.valor(f.campo), f.conversion);
        // The rectified invoice is shown as "13/00005".
        if (f.campo == Campo::Rectificada && d.rectificada != 0) t = serie_de(d.rectificada) + QLatin1Char('/') + contador_de(d.rectificada);
        p.campos[f.indice] = t;
    }
    p.aplicar_comision = d.aplicar_comision;
    p.portes_debidos = d.portes_debidos;
    for (const LineaDocumento& l : d.lineas) p.lineas.push_back(linea_ventas(l));
    p.partes = d.partes;
    return p;
}

PantallaCompras pantalla_compras(const Documento& d) {
    PantallaCompras p;
    p.campos[kSerie] = texto_serie(d);
    p.campos[kContador] = texto_contador(d);
    for (const CampoTabla& f : campos_documento(*d.clase)) p.campos[f.indice] = texto_valor(d.valor(f.campo), f.conversion);
    p.portes_debidos = d.portes_debidos;
    for (const LineaDocumento& l : d.lineas) p.lineas.push_back(linea_compra(l));
    return p;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaVentas& p) {
    Documento d(clase);
    d.numero = numero_documento(p.campo(kSerie), p.campo(kContador));
    for (const CampoTabla& f : campos_documento(clase)) {
        QString t = p.campo(f.indice);
        if (f.campo == Campo::Rectificada) t.remove(QLatin1Char('/'));
        d.fija(f.campo, convierte_campo(t, f.conversion));
    }
    d.aplicar_comision = p.aplicar_comision;
    d.portes_debidos = p.portes_debidos;
    for (const LineaDocVentas& l : p.lineas) d.lineas.push_back(linea_documento(l));
    d.partes = p.partes;
    return d;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaFacVentas& p) {
    Documento d = documento_de_pantalla(clase, static_cast<const PantallaVentas&>(p));
    d.inversion_sujeto_pasivo = p.inversion_sujeto_pasivo;
    for (const FilaRecibo& f : p.recibos) d.vencimientos.push_back(vencimiento_de(f));
    d.planificar_vencimientos = false;
    return d;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaDocVentas& p) {
    Documento d = documento_de_pantalla(clase, static_cast<const PantallaVentas&>(p));
    d.facturado = p.facturado;
    d.pagado = p.pagado;
    return d;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaCompras& p) {
    Documento d(clase);
    d.numero = numero_documento(p.campo(kSerie), p.campo(kContador));
    for (const CampoTabla& f : campos_documento(clase)) d.fija(f.campo, convierte_campo(p.campo(f.indice), f.conversion));
    d.portes_debidos = p.portes_debidos;
    for (const LineaCompra& l : p.lineas) d.lineas.push_back(linea_documento(l));
    for (const FilaPago& f : p.pagos) d.vencimientos.push_back(vencimiento_de(f));
    d.planificar_vencimientos = false;
    return d;
}

Documento documento_de_pantalla(const ClaseDocumento& clase, const PantallaDocCompras& p) {
    Documento d = documento_de_pantalla(clase, static_cast<const PantallaCompras&>(p));
    d.facturado = p.facturado;
    return d;
}

Vencimiento vencimiento_de(const FilaRecibo& f) {
    Vencimiento v;
    v.numero = a_largo(f[0]);
    v.fecha = a_fecha(f[1]);
    v.importe = a_doble(f[2]);
    v.estado = f[3];
    v.banco = f[4];
    v.domicilio_banco = f[5];
    v.entidad = f[6];
    v.sucursal = f[7];
    v.dc = f[8];
    v.cuenta = f[9];
    v.iban = f[10];
    return v;
}

FilaRecibo fila_recibo(const Vencimiento& v) {
    FilaRecibo f;
    f[0] = v.numero ? QString::number(v.numero) : QString();
    f[1] = formatea(v.fecha);
    f[2] = texto_numero(v.importe);
    f[3] = v.estado;
    f[4] = v.banco;
    f[5] = v.domicilio_banco;
    f[6] = v.entidad;
    f[7] = v.sucursal;
    f[8] = v.dc;
    f[9] = v.cuenta;
    f[10] = v.iban;
    return f;
}

LineaDocVentas linea_ventas(const LineaDocumento& l) {
    LineaDocVentas r;
    r.articulo = l.articulo;
    r.descripcion = l.descripcion;
    r.coste = l.coste;
    r.lote = l.lote;
    r.caducidad = l.caducidad;
    r.numero_serie = l.numero_serie;
    r.cantidad = l.cantidad;
    r.precio = l.precio;
    r.residuo = l.residuo;
    r.descuento = l.descuento;
    r.iva = l.iva;
    r.re = l.re;
    return r;
}

LineaDocumento linea_documento(const LineaDocVentas& l) {
    LineaDocumento r;
    r.articulo = l.articulo;
    r.descripcion = l.descripcion;
    r.coste = l.coste;
    r.lote = l.lote;
    r.caducidad = l.caducidad;
    r.numero_serie = l.numero_serie;
    r.cantidad = l.cantidad;
    r.precio = l.precio;
    r.residuo = l.residuo;
    r.descuento = l.descuento;
    r.iva = l.iva;
    r.re = l.re;
    return r;
}

LineaCompra linea_compra(const LineaDocumento& l) {
    LineaCompra r;
    r.articulo = l.articulo;
    r.descripcion = l.descripcion;
    r.coste = l.coste;
    r.lote = l.lote;
    r.caducidad = l.caducidad;
    r.numero_serie = l.numero_serie;
    r.cantidad = l.cantidad;
    r.precio = l.precio;
    r.descuento = l.descuento;
    r.iva = l.iva;
    r.re = l.re;
    r.obra = l.obra;
    return r;
}

LineaDocumento linea_documento(const LineaCompra& l) {
    LineaDocumento r;
    r.articulo = l.articulo;
    r.descripcion = l.descripcion;
    r.coste = l.coste;
    r.lote = l.lote;
    r.caducidad = l.caducidad;
    r.numero_serie = l.numero_serie;
    r.cantidad = l.cantidad;
    r.precio = l.precio;
    r.descuento = l.descuento;
    r.iva = l.iva;
    r.re = l.re;
    r.obra = l.obra;
    return r;
}

}  // namespace tarnex
