#include "documents/modelo/Documento.h"

#include "core/data/Recordset.h"
#include "core/text/FormatoImporte.h"
#include "core/text/RutinasTexto.h"
#include "documents/totales/LineasAlbaran.h"

namespace tarnex {

namespace {

QVariant fecha_o_nulo(const QDate& f) {
    return f.isValid() ? QVariant(f) : QVariant();
}

QDate fecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

}  // namespace

LineaDocumento LineaDocumento::de_albaran(qint32 albaran) {
    LineaDocumento l;
    l.articulo = QStringLiteral("ALBARAN") + con_ceros(albaran, 7);
    return l;
}

bool LineaDocumento::es_albaran() const {
    return es_linea_albaran(articulo);
}

qint32 LineaDocumento::albaran() const {
    return es_albaran() ? numero_de_linea_albaran(articulo) : 0;
}

QVariant Documento::valor(Campo c) const {
    switch (c) {
        case Campo::Fecha: return fecha_o_nulo(fecha);
        case Campo::Obra: return obra;
        case Campo::Tercero: return tercero;
        case Campo::SuNumero: return su_numero;
        case Campo::Observaciones: return observaciones;
        case Campo::Representante: return representante;
        case Campo::Comision: return comision;
        case Campo::FormaPago: return forma_pago;
        case Campo::FechaCaducidad: return fecha_o_nulo(fecha_caducidad);
        case Campo::RazonSocial: return razon_social;
        case Campo::Domicilio: return domicilio;
        case Campo::CodigoPostal: return codigo_postal;
        case Campo::Poblacion: return poblacion;
        case Campo::Provincia: return provincia;
        case Campo::Pais: return pais;
        case Campo::Telefono: return telefono;
        case Campo::Notas: return notas;
        case Campo::Transportista: return transportista;
        case Campo::Retencion: return retencion;
        case Campo::DescuentoPP: return descuento_pp;
        case Campo::Gastos: return gastos;
        case Campo::Portes: return portes;
        case Campo::EntregaCuenta: return entrega_cuenta;
        case Campo::Rectificada: return rectificada;
        case Campo::Rectificativa: return rectificativa;
        case Campo::DocumentoDestino: return documento_destino;
        case Campo::Frecuencia: return frecuencia;
        case Campo::FechaSiguiente: return fecha_o_nulo(fecha_siguiente);
    }
    return {};
}

void Documento::fija(Campo c, const QVariant& v) {
    switch (c) {
        case Campo::Fecha: fecha = tarnex::fecha(v); break;
        case Campo::Obra: obra = v.toInt(); break;
        case Campo::Tercero: tercero = v.toInt(); break;
        case Campo::SuNumero: su_numero = v.toString(); break;
        case Campo::Observaciones: observaciones = v.toString(); break;
        case Campo::Representante: representante = v.toInt(); break;
        case Campo::Comision: comision = v.toDouble(); break;
        case Campo::FormaPago: forma_pago = v.toInt(); break;
        case Campo::FechaCaducidad: fecha_caducidad = tarnex::fecha(v); break;
        case Campo::RazonSocial: razon_social = v.toString(); break;
        case Campo::Domicilio: domicilio = v.toString(); break;
        case Campo::CodigoPostal: codigo_postal = v.toInt(); break;
        case Campo::Poblacion: poblacion = v.toString(); break;
        case Campo::Provincia: provincia = v.toString(); break;
        case Campo::Pais: pais = v.toString(); break;
        case Campo::Telefono: telefono = v.toString(); break;
        case Campo::Notas: notas = v.toString(); break;
        case Campo::Transportista: transportista = v.toString(); break;
        case Campo::Retencion: retencion = v.toDouble(); break;
        case Campo::DescuentoPP: descuento_pp = v.toDouble(); break;
        case Campo::Gastos: gastos = v.toDouble(); break;
        case Campo::Portes: portes = v.toDouble(); break;
        case Campo::EntregaCuenta: entrega_cuenta = v.toDouble(); break;
        case Campo::Rectificada: rectificada = v.toInt(); break;
        case Campo::Rectificativa: rectificativa = v.toInt(); break;
        case Campo::DocumentoDestino: documento_destino = v.toString(); break;
        case Campo::Frecuencia: frecuencia = v.toDouble(); break;
        case Campo::FechaSiguiente: fecha_siguiente = tarnex::fecha(v); break;
    }
}

bool sin_importe(const Vencimiento& v) { return a_importe(v.importe, 4).es_cero(); }

QDate fecha_de(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

namespace {

// A column's text, or the empty text when the table lacks it.
QString texto_columna(Recordset& rs, const char* columna) {
    const QString n = QString::fromUtf8(columna);
    return rs.posicion_campo(n) >= 0 ? rs.valor(n).toString() : QString();
}

// A column's number, or 0 when the table lacks it.
double numero_columna(Recordset& rs, const char* columna) {
    const QString n = QString::fromUtf8(columna);
    return rs.posicion_campo(n) >= 0 ? rs.valor(n).toDouble() : 0.0;
}

}  // namespace

Vencimiento vencimiento_de_fila(Recordset& rs, const QString& clave, double signo) {
    const auto texto = [&](const char* c) { return texto_columna(rs, c); };
    Vencimiento v;
    v.numero = rs.valor(clave).toInt();
    v.fecha = fecha_de(rs.valor(QStringLiteral("Vencimiento")));
    v.importe = signo * rs.valor(QStringLiteral("Importe")).toDouble();
    v.estado = texto("Estado");
    v.banco = texto("Banco");
    v.domicilio_banco = texto("Domicilio Banco");
    v.entidad = texto("Entidad");
    v.sucursal = texto("Sucursal");
    v.dc = texto("DC");
    v.cuenta = texto("Cuenta");
    v.iban = texto("IBAN");
    return v;
}

LineaDocumento linea_de_fila(Recordset& rs) {
    const auto texto = [&](const char* c) { return texto_columna(rs, c); };
    const auto num = [&](const char* c) { return numero_columna(rs, c); };
    LineaDocumento l;
    l.articulo = texto("Articulo");
    l.descripcion = texto("Descripcion");
    l.coste = num("Coste");
    l.lote = texto("Lote");
    if (rs.posicion_campo(QStringLiteral("Caducidad")) >= 0) l.caducidad = fecha_de(rs.valor(QStringLiteral("Caducidad")));
    l.numero_serie = texto("Numero Serie");
    l.cantidad = num("Cantidad");
    l.precio = num("Precio");
    l.residuo = num("pResiduos");
    l.descuento = num("Descuento");
    l.iva = num("IVA");
    l.re = num("RE");
    l.obra = static_cast<qint32>(num("Obra"));
    return l;
}

}  // namespace tarnex
