#pragma once

// A document as the logic owns it, whatever its kind: the header fields named and typed, the
// lines typed, the dues plan in numbers and dates. Nothing here is display text: amounts and
// dates are formatted only where they are shown or printed. Its kind is a row of the catalogue.

#include "core/base/CatalogoDocumentos.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace tarnex {

// The named header fields. Their columns, controls and screen numbers live in the field table
// (CamposDocumento.h), never here.
enum class Campo {
    Fecha,
    Obra,
    Tercero,            // the client of a sales kind, the supplier of a purchase kind
    SuNumero,           // the supplier's own number of a purchase document
    Observaciones,
    Representante,
    Comision,
    FormaPago,
    FechaCaducidad,
    RazonSocial,
    Domicilio,
    CodigoPostal,
    Poblacion,
    Provincia,
    Pais,
    Telefono,
    Notas,
    Transportista,
    Retencion,
    DescuentoPP,
    Gastos,
    Portes,
    EntregaCuenta,
    Rectificada,        // the invoice a rectifying invoice rectifies
    Rectificativa,      // the rectifying mark of an invoice
    DocumentoDestino,   // where a budget, order or note went
    Frecuencia,         // a periodic template's: every so many units
    FechaSiguiente,     // a periodic template's next issue date
};

// One line: an article at a price, or a delivery note standing whole for its lines.
// The figures the totals read of every line (the article's size and the amounts) lie in one cache
// line of it, so that a walk over many lines reads one of a line's three cache lines.
struct alignas(64) LineaDocumento {
    QString descripcion;
    double coste = 0;
    QDate caducidad;
    qint32 obra = 0;          // purchase lines carry their work
    QString articulo;
    double cantidad = 0;
    double precio = 0;
    double residuo = 0;
    double descuento = 0;     // percentage
    double iva = 0;
    double re = 0;
    QString lote;
    QString numero_serie;

    // The reference line of a delivery note ("ALBARAN" + its number).
    static LineaDocumento de_albaran(qint32 albaran);
    bool es_albaran() const;
    qint32 albaran() const;
    bool operator==(const LineaDocumento&) const = default;
};

// A line of a service report: labour (an employee's hours, `tipo` "Trabajo") or material
// ("Material").
struct LineaParte {
    QString tipo;
    qint32 empleado = 0;
    QString nombre, articulo, descripcion, numero_serie;
    QString hora_inicio, hora_fin;  // "HH:mm" (labour lines)
    double coste = 0, cantidad = 0, precio = 0, descuento = 0, iva = 0, re = 0;
    bool operator==(const LineaParte&) const = default;
};

class Recordset;

// A stored line, read from a row of any kind's lines table (columns a kind lacks read as empty).
LineaDocumento linea_de_fila(Recordset& rs);

// The places of a line's columns in a recordset of lines (-1: the kind lacks the column), found
// once for all its rows: a run that reads many lines reads each by place.
struct PosicionesLinea {
    explicit PosicionesLinea(const Recordset& rs);
    int articulo, descripcion, coste, lote, caducidad, numero_serie, cantidad, precio, residuo, descuento, iva,
        re, obra;
};
LineaDocumento linea_de_fila(const Recordset& rs, const PosicionesLinea& c);

// Copies the fields every kind of line shares (article, text, cost, lot, amounts and rates)
// between the model's line and a family's own line type.
template <class Desde, class Hacia>
void copia_linea_comun(const Desde& d, Hacia& h) {
    h.articulo = d.articulo;
    h.descripcion = d.descripcion;
    h.coste = d.coste;
    h.lote = d.lote;
    h.caducidad = d.caducidad;
    h.numero_serie = d.numero_serie;
    h.cantidad = d.cantidad;
    h.precio = d.precio;
    h.descuento = d.descuento;
    h.iva = d.iva;
    h.re = d.re;
}

// One instalment of the dues plan.
struct Vencimiento {
    qint32 numero = 0;        // its number in the dues table (0: the next free one on save)
    QDate fecha;
    double importe = 0;
    QString estado;
    QString banco, domicilio_banco, entidad, sucursal, dc, cuenta, iban;
    bool operator==(const Vencimiento&) const = default;
};

// A due of 0,00 (to four decimals): it owes nothing, and no receipt or payment is written for it.
bool sin_importe(const Vencimiento& v);

// A stored date column as a date, whether the driver gives it as a date or a date and time.
QDate fecha_de(const QVariant& v);

// A stored due, read from a row of a dues table keyed by `clave` (columns the table lacks read
// as empty); `signo` turns a rectifying invoice's negated amount back.
Vencimiento vencimiento_de_fila(Recordset& rs, const QString& clave, double signo = 1.0);

struct Documento {
    const ClaseDocumento* clase = nullptr;
    qint32 numero = 0;        // series · 100000 + counter

    QDate fecha;
    qint32 obra = 0;
    qint32 tercero = 0;
    QString su_numero;
    QString observaciones;
    qint32 representante = 0;
    double comision = 0;
    QString aplicar_comision = QStringLiteral("Total");
    qint32 forma_pago = 0;
    QDate fecha_caducidad;
    QString razon_social, domicilio;
    qint32 codigo_postal = 0;
    QString poblacion, provincia, pais, telefono, notas, transportista;
    double retencion = 0, descuento_pp = 0, gastos = 0, portes = 0, entrega_cuenta = 0;
    bool portes_debidos = true;
    qint32 rectificada = 0;
    qint32 rectificativa = 0;
    bool inversion_sujeto_pasivo = false;
    // A sales rectifying invoice's cause as the AEAT keys it ("R1" to "R4") and how it corrects
    // ("I" by differences, "S" by substitution); empty stored values read as R1 and I.
    QString causa_rectificacion = QStringLiteral("R1");
    QString tipo_rectificacion = QStringLiteral("I");
    // The currency its amounts are in, as `Moneda` stores it (1 pesetas, 2 euros); 0 before it is
    // stored: a new document takes the main one.
    qint32 moneda = 0;
    // Kept by the program, read only: the issued series and number, the invoiced mark.
    QString serie_emitida;
    qint32 numero_emitido = 0;
    bool facturado = false;
    bool pagado = false;
    QString documento_destino;
    // The supplier order a received purchase document came from (0: none).
    qint32 pedido_recibido = 0;
    QString realizado_por;    // who saved it last
    QString estado;           // a budget's: "Sin pedido", "Pendiente de pedir"
    qint32 anulada = 0;       // an invoice's cancellation: 1 by hand, 2 electronic invoice, 3 TicketBAI
    // A periodic template's schedule: every `frecuencia` units of `periocidad` (0 days, 1 months,
    // 2 years, -1 none), next on `fecha_siguiente`, while `activo`.
    double frecuencia = 0;
    int periocidad = 1;
    QDate fecha_siguiente;
    bool activo = true;
    // A service report's own: the visit's dates, place and contact, who answers for it and the
    // guarantee mark (`fecha` is its notice date, `telefono` its first telephone).
    QDate fecha_inicio, fecha_fin;
    QString nombre_asistencia, domicilio_asistencia, poblacion_asistencia, telefono2, fax, persona_contacto;
    qint32 codigo_postal_asistencia = 0;
    qint32 responsable = 0;
    bool garantia = false;

    std::vector<LineaDocumento> lineas;
    // A service report's lines instead: labour first, then material, each numbered from 1.
    std::vector<LineaParte> lineas_parte;
    std::vector<Vencimiento> vencimientos;
    // A new document with no plan gets one from its payment method on save; a window that showed
    // its plan stores what it showed, even an empty one.
    bool planificar_vencimientos = true;
    // Work reports taken in as lines since the document was shown: marked when it is saved.
    std::vector<qint32> partes;

    Documento() = default;
    explicit Documento(const ClaseDocumento& c) : clase(&c) {}

    qint32 serie() const { return numero / 100000; }
    qint32 contador() const { return numero % 100000; }
    static qint32 compone(qint32 serie, qint32 contador) { return serie * 100000 + contador; }
    bool emitido() const { return !serie_emitida.isEmpty(); }

    // A header field as a typed value (a date, a whole number, a double or a text), and set from
    // one; the field table converts screen text into these at the window's edge.
    QVariant valor(Campo c) const;
    void fija(Campo c, const QVariant& v);
};

}  // namespace tarnex
