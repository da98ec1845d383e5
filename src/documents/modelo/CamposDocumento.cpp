/*
 * Describes which header fields each kind of document has, and uses that to move values between
 * stored rows, the document and the form's text. `tabla_de` builds a kind's table;
 * `campos_documento` keeps the tables and hands out views of them. The lookups by field or index
 * search such a view, and the text functions take their conversion from the entry found.
 * `lee_cabecera` fills a document by the same table, then reads the header values that have no
 * entry in it. The document's `clase` has to be set beforehand, or the table's fields are skipped.
 */
#include "documents/modelo/CamposDocumento.h"

#include "core/base/CatalogoDocumentos.h"
#include "core/text/RutinasTexto.h"
#include "core/text/Formato.h"

#include <cmath>
#include <functional>
#include <map>

namespace tarnex {

namespace {

// The third member follows from the index: 4 gives "bdCampo(4)".
CampoTabla def(Campo c, int indice, const QString& columna, ConversionCampo conversion) {
    return {c, indice, QStringLiteral("bdCampo(%1)").arg(indice), columna, conversion};
}

std::vector<CampoTabla> comunes_ventas() {
    using C = ConversionCampo;
    // The column texts are looked up as keys of the row in `lee_cabecera`; one that the row spells
    // otherwise leaves its field unread, without an error.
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

// The supplier's own number has a column of its kind's name.
QString columna_su_numero(const ClaseDocumento& clase) {
    if (clase.nombre == documentos::PedidosProveedores) return QStringLiteral("Su Pedido");
    if (clase.nombre == documentos::AlbaranesCompra) return QStringLiteral("Su Albaran");
    return clase.nombre == documentos::NotasCompra ? QStringLiteral("Su Nota") : QStringLiteral("Su Factura");
}

std::vector<CampoTabla> tabla_de(const ClaseDocumento& clase) {
    using C = ConversionCampo;
    // The choices on the kind's traits exclude each other, in order: a rectifying kind gets field
    // 2 and not the mark in 23, even if it also has an issued series.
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
        // A periodic template's schedule.
        if (clase.nombre == documentos::Periodicas) {
            t.push_back(def(Campo::Frecuencia, 25, QStringLiteral("Frecuencia"), C::Simple));
            t.push_back(def(Campo::FechaSiguiente, 26, QStringLiteral("FechaSiguiente"), C::Fecha));
        }
        return t;
    }
    // An index has a meaning only together with its kind: 3 is the supplier's own number here, but
    // `Obra` on a sale.
    std::vector<CampoTabla> t = {
        def(Campo::Fecha, 1, QStringLiteral("Fecha"), C::Fecha),
        def(Campo::Tercero, 4, QStringLiteral("Proveedor"), C::Largo),
        def(Campo::SuNumero, 3, columna_su_numero(clase), C::Texto),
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
    // A supplier's credit note names the invoice it credits, as a client's does.
    if (clase.rectificativa) t.push_back(def(Campo::Rectificada, CampoRectificadaCompras, QStringLiteral("facOriginal"), C::Largo));
    return t;
}

// Every number the form may show, exactly: a double keeps its digits through the text.
QString texto_numero(double v) {
    // Seventeen significant digits are enough to get a double back from its text, at the price of
    // showing 0,1 as 0,10000000000000001.
    return QString::number(v, 'g', 17).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

QVariant convierte_campo(const QString& texto, ConversionCampo c) {
    switch (c) {
        case ConversionCampo::Texto: return texto;
        case ConversionCampo::Largo: return a_largo(texto);
        case ConversionCampo::Simple: return a_simple(texto);
        case ConversionCampo::Fecha: {
            const QDate f = a_fecha(texto);
            // An invalid date and day zero both become a null variant, so the document holds "no
            // date" in one form only.
            return f.isValid() && !es_fecha_cero(f) ? QVariant(f) : QVariant();
        }
    }
    return {};
}

// Null and zero come out alike, but by conversion: a `Largo` shows them as empty text, a `Simple`
// as "0".
QString texto_de_valor(const QVariant& v, ConversionCampo c) {
    switch (c) {
        case ConversionCampo::Texto: return v.toString();
        case ConversionCampo::Largo: return v.toInt() == 0 ? QString() : QString::number(v.toInt());
        case ConversionCampo::Simple: return texto_numero(v.toDouble());
        case ConversionCampo::Fecha: return formatea(v);
    }
    return {};
}

std::span<const CampoTabla> campos_documento(const ClaseDocumento& clase) {
    // Every kind's table is built once, by whichever thread comes first (the initialisation of a
    // local static is thread-safe); after it the tables are only read, by every thread at once.
    static const std::vector<std::vector<CampoTabla>> tablas = [] {
        // The tables stand in the catalogue's order, one for each entry, because a kind's position
        // there is what picks its table below. The catalogue must therefore not change once this
        // has run.
        std::vector<std::vector<CampoTabla>> t;
        for (const ClaseDocumento& c : catalogo_documentos()) t.push_back(tabla_de(c));
        return t;
    }();
    const std::vector<ClaseDocumento>& catalogo = catalogo_documentos();
    const std::less<const ClaseDocumento*> antes;
    // The kind is recognised by its address, so a copy of a catalogue entry counts as outside it.
    // `std::less` gives a total order even for pointers into unrelated objects, where a plain `<`
    // would promise nothing.
    if (!antes(&clase, catalogo.data()) && antes(&clase, catalogo.data() + catalogo.size()))
        return tablas[static_cast<std::size_t>(&clase - catalogo.data())];
    // Kinds all live in the catalogue; one that does not is given its table on its thread.
    thread_local std::map<const ClaseDocumento*, std::vector<CampoTabla>> fuera;
    // Built at the first request for that address and kept until the thread ends. Map nodes do not
    // move, so spans handed out earlier stay valid when another kind is added, but none may
    // outlive the thread.
    auto it = fuera.find(&clase);
    if (it == fuera.end()) it = fuera.emplace(&clase, tabla_de(clase)).first;
    return it->second;
}

// Null when the kind has no such field, so callers must test it. The pointer leads into the kept
// table and need not be freed.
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

// A document without a kind, or a field its kind lacks, is handled as plain text instead of
// failing.
QString texto_campo(const Documento& d, Campo campo) {
    const CampoTabla* f = d.clase ? def_campo(*d.clase, campo) : nullptr;
    return texto_de_valor(d.valor(campo), f ? f->conversion : ConversionCampo::Texto);
}

// Uses the same choice of conversion as `texto_campo`, so text shown by one can be taken back by
// the other.
void fija_texto_campo(Documento& d, Campo campo, const QString& texto) {
    const CampoTabla* f = d.clase ? def_campo(*d.clase, campo) : nullptr;
    d.fija(campo, convierte_campo(texto, f ? f->conversion : ConversionCampo::Texto));
}

// The number holds series and counter together: 300045 is series "03" and counter "00045".
QString texto_serie(qint32 numero) {
    // The seven digits' first two and last five, written apart.
    if (numero >= 0 && numero <= 9999999) return con_ceros(numero / 100000, 2);
    return con_ceros(numero, 7).left(2);
}

QString texto_contador(qint32 numero) {
    if (numero >= 0 && numero <= 9999999) return con_ceros(numero % 100000, 5);
    // A number outside the seven digits has its series and counter cut from the two ends of its
    // text instead of being divided.
    return con_ceros(numero, 7).right(5);
}

QString texto_serie(const Documento& d) { return texto_serie(d.numero); }

QString texto_contador(const Documento& d) { return texto_contador(d.numero); }

void lee_cabecera(Documento& d, const QVariantMap& fila) {
    d.numero = fila.value(QStringLiteral("Numero")).toInt();
    // Needs `d.clase`. A column absent from the row leaves the field as it was, which lets a
    // partial row be read.
    if (d.clase)
        for (const CampoTabla& f : campos_documento(*d.clase))
            if (fila.contains(f.columna)) d.fija(f.campo, fila.value(f.columna));
    // An absent column gives an invalid variant here, which reads as false, 0 or empty text.
    // Unlike the table's fields, the values read through it without a `contains` test are
    // therefore overwritten even when the row lacks them.
    const auto v = [&](const char* c) { return fila.value(QString::fromUtf8(c)); };
    if (fila.contains(QStringLiteral("Aplicar Comision"))) d.aplicar_comision = v("Aplicar Comision").toString();
    // Anything but "P" counts as carriage due, an empty or absent column included.
    d.portes_debidos = v("Tipo Portes").toString() != QLatin1String("P");
    d.inversion_sujeto_pasivo = v("InversionSujetoPasivo").toBool();
    // Blank or missing causes and types fall back to "R1" and "I", so the document has a code in
    // both after the read.
    const QString causa = v("CausaRectificacion").toString().trimmed();
    d.causa_rectificacion = causa.isEmpty() ? QStringLiteral("R1") : causa;
    const QString como = v("TipoRectificacion").toString().trimmed();
    d.tipo_rectificacion = como.isEmpty() ? QStringLiteral("I") : como;
    d.moneda = v("Moneda").toInt();
    d.pedido_recibido = v("Pedido Recibido").toInt();
    d.serie_emitida = v("SerieE").toString();
    d.numero_emitido = v("NumeroE").toInt();
    d.facturado = v("Facturado").toBool();
    d.pagado = v("Pagado").toBool();
    d.moneda = static_cast<qint16>(v("Moneda").toInt());
    d.realizado_por = v("Realizado por").toString();
    d.estado = v("Estado").toString();
    d.anulada = v("Anulada").toInt();
    // The template's frequency and next date are fields of its table; the unit and the mark are not.
    if (fila.contains(QStringLiteral("Periocidad"))) {
        // Rounded before the cast, which alone would cut 0,9999 down to 0. The active mark is
        // compared as text: a stored number 1 matches, any text other than "1" means inactive.
        d.periocidad = static_cast<int>(std::nearbyint(v("Periocidad").toDouble()));
        d.activo = v("activo").toString() == QLatin1String("1");
    }
}

}  // namespace tarnex
