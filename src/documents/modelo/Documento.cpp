/*
 * Moves values between the typed document and loosely typed sources: a QVariant for one header
 * field, a recordset row for a line or a due. `valor` and `fija` are mirror switches over `Campo`,
 * so a field set through one reads back through the other. Row readers fill a default-constructed
 * struct, and an optional column the table lacks leaves an empty text, a zero or an invalid date.
 * For many lines, the column places are looked up once and handed to every row's read.
 */
#include "documents/modelo/Documento.h"

#include "core/data/Recordset.h"
#include "core/text/FormatoImporte.h"
#include "core/text/RutinasTexto.h"
#include "documents/totales/LineasAlbaran.h"

namespace tarnex {

namespace {

// A QVariant built from an invalid QDate is still a valid variant of date type. Returning an empty
// one lets an unset date read as no value at all.
QVariant fecha_o_nulo(const QDate& f) {
    return f.isValid() ? QVariant(f) : QVariant();
}

// An empty variant gives an invalid QDate, which `fecha_o_nulo` turns back into an empty variant,
// so an unset date survives `fija` followed by `valor`.
QDate fecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return v.toDate();
}

}  // namespace

// Seven digits hold a two-digit series and its five-digit counter: series 24, counter 15 is 24 ·
// 100000 + 15 = 2400015, so the article is "ALBARAN2400015". Amounts stay at 0 here, and the
// reference lives in the article alone.
LineaDocumento LineaDocumento::de_albaran(qint32 albaran) {
    LineaDocumento l;
    l.articulo = QStringLiteral("ALBARAN") + con_ceros(albaran, 7);
    return l;
}

bool LineaDocumento::es_albaran() const {
    return es_linea_albaran(articulo);
}

// An ordinary article gives 0 without being parsed as a reference.
qint32 LineaDocumento::albaran() const {
    return es_albaran() ? numero_de_linea_albaran(articulo) : 0;
}

// There is no default case, so a compiler that warns on unhandled enum values can point out a new
// `Campo` left without one. Add it here and in `fija` together.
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
    // Reached only by a value that is none of the enum's names. The caller gets an empty variant,
    // the same as for an unset date.
    return {};
}

// The Qt conversions report no failure here: a null or unreadable value is stored as 0, an empty
// text or an invalid date, replacing what the field held.
void Documento::fija(Campo c, const QVariant& v) {
    switch (c) {
        // The qualifier is needed because inside the class `fecha` names the member, which hides
        // the helper function.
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

// Compares at four decimals instead of testing the double against 0, so the residue of a
// subtraction, such as 0.00001, still counts as nothing owed.
bool sin_importe(const Vencimiento& v) { return a_importe(v.importe, 4).es_cero(); }

QDate fecha_de(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

namespace {

// A column's text, or the empty text when the table lacks it.
QString texto_columna(Recordset& rs, const char* columna) {
    // The place is checked first, so a value is never asked of a column the table lacks.
    const QString n = QString::fromUtf8(columna);
    return rs.posicion_campo(n) >= 0 ? rs.valor(n).toString() : QString();
}

// A column's number, or 0 when the table lacks it.
double numero_columna(Recordset& rs, const char* columna) {
    const QString n = QString::fromUtf8(columna);
    return rs.posicion_campo(n) >= 0 ? rs.valor(n).toDouble() : 0.0;
}

}  // namespace

// The key, the due date and the amount are read directly, so the table must have those columns.
// Only the state and the bank details go through the tolerant `texto`.
Vencimiento vencimiento_de_fila(Recordset& rs, const QString& clave, double signo) {
    const auto texto = [&](const char* c) { return texto_columna(rs, c); };
    Vencimiento v;
    v.numero = rs.valor(clave).toInt();
    v.fecha = fecha_de(rs.valor(QStringLiteral("Vencimiento")));
    // With `signo` at -1, a stored -121.00 becomes 121.00; the default of 1 keeps the stored sign.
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

// The places hold only for recordsets with this same column layout. A query that returns its
// columns in another order needs its own `PosicionesLinea`.
PosicionesLinea::PosicionesLinea(const Recordset& rs)
    : articulo(rs.posicion_campo(QStringLiteral("Articulo"))),
      descripcion(rs.posicion_campo(QStringLiteral("Descripcion"))),
      coste(rs.posicion_campo(QStringLiteral("Coste"))),
      lote(rs.posicion_campo(QStringLiteral("Lote"))),
      caducidad(rs.posicion_campo(QStringLiteral("Caducidad"))),
      numero_serie(rs.posicion_campo(QStringLiteral("Numero Serie"))),
      cantidad(rs.posicion_campo(QStringLiteral("Cantidad"))),
      precio(rs.posicion_campo(QStringLiteral("Precio"))),
      residuo(rs.posicion_campo(QStringLiteral("pResiduos"))),
      descuento(rs.posicion_campo(QStringLiteral("Descuento"))),
      iva(rs.posicion_campo(QStringLiteral("IVA"))),
      re(rs.posicion_campo(QStringLiteral("RE"))),
      obra(rs.posicion_campo(QStringLiteral("Obra"))) {}

// Reads the row `rs` stands on and does not move it, so the caller advances between calls. `c`
// must have been built from a recordset of the same layout.
LineaDocumento linea_de_fila(const Recordset& rs, const PosicionesLinea& c) {
    const auto texto = [&](int p) { return p >= 0 ? rs.valor(p).toString() : QString(); };
    const auto num = [&](int p) { return p >= 0 ? rs.valor(p).toDouble() : 0.0; };
    LineaDocumento l;
    l.articulo = texto(c.articulo);
    l.descripcion = texto(c.descripcion);
    l.coste = num(c.coste);
    l.lote = texto(c.lote);
    // Tested by hand because the two lambdas cover only texts and numbers; without the column the
    // date stays invalid.
    if (c.caducidad >= 0) l.caducidad = fecha_de(rs.valor(c.caducidad));
    l.numero_serie = texto(c.numero_serie);
    l.cantidad = num(c.cantidad);
    l.precio = num(c.precio);
    l.residuo = num(c.residuo);
    l.descuento = num(c.descuento);
    l.iva = num(c.iva);
    l.re = num(c.re);
    // Passing through a double loses nothing, since it holds every 32-bit whole number exactly. A
    // missing column gives 0.
    l.obra = static_cast<qint32>(num(c.obra));
    return l;
}

// Looks up every column name again on each call, which suits a single row. A loop should build
// `PosicionesLinea` once and use the other overload.
LineaDocumento linea_de_fila(Recordset& rs) { return linea_de_fila(rs, PosicionesLinea(rs)); }

}  // namespace tarnex
