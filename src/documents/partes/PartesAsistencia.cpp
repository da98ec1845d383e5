/*
 * Reads, writes and deletes service reports in two tables, one for the header and one for the
 * lines, and decides what a stored report may be converted into. Header fields travel through the
 * field table: `lee_parte` passes each column to `fija_parte`, and a save collects them again with
 * `valor_parte` in `columnas_parte`. The writer behind `escritor_partes` keeps no state and works
 * on the database handed to it, inside the caller's transaction. Times go to the database through
 * `hora_guardada` and come back through `hora_parte`.
 */
#include "documents/partes/PartesAsistencia.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/data/BaseDatos.h"
#include "core/data/ModBasedatos.h"
#include "core/data/NumeracionDocumentos.h"
#include "core/data/Recordset.h"
#include "core/text/FechasHoras.h"
#include "core/text/Formato.h"

#include <QDateTime>
#include <QTime>

namespace tarnex {

namespace {

// `existe_parte` and `rechaza_conversion` spell this table's name out themselves, so a change of
// name has to be made there too.
const QString Cabecera = QStringLiteral("Cabecera Partes de Asistencia");
const QString Lineas = QStringLiteral("Lineas Partes de Asistencia");

// A typed or stored "HH:mm[:ss]" as a time of day, seconds dropped.
std::optional<QTime> hora_de(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QStringList partes = t.split(QLatin1Char(':'));
    // Two or three parts are taken, but the third isn't parsed: "8:30:45" gives 8:30, while "830"
    // is refused for lack of a colon.
    if (partes.size() < 2 || partes.size() > 3) return std::nullopt;
    bool ok_h = false, ok_m = false;
    const int h = partes[0].toInt(&ok_h), m = partes[1].toInt(&ok_m);
    const QTime r(h, m);
    // The two flags are needed besides `isValid`: `toInt` gives 0 for text that is no number, so
    // "ab:cd" would otherwise pass as midnight.
    if (!ok_h || !ok_m || !r.isValid()) return std::nullopt;
    return r;
}

// Text that is no time is stored as midnight, not as null, so a labour line reads back as "00:00".
QVariant hora_guardada(const QString& texto) {
    return QVariant(hora_de(texto).value_or(QTime(0, 0)));
}

// Null and empty text both come back as an empty string, so the line fields need no null check.
QString a_texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// Works in whole minutes and adds a day when the end is earlier: 22:30 to 01:15 is -1275 minutes,
// plus 1440 is 165, so 2.75 hours. Equal times stay at 0. An empty result, unlike 0, tells the
// caller to leave the quantity alone.
std::optional<double> horas_parte(const QString& inicio, const QString& fin) {
    const auto i = hora_de(inicio), f = hora_de(fin);
    if (!i || !f) return std::nullopt;
    int minutos = i->secsTo(*f) / 60;
    if (minutos < 0) minutos += 24 * 60;
    return minutos / 60.0;
}

// The stored value may arrive as a date with time, a time, a bare date or text, so its type picks
// the way. A bare date has no time and reads "00:00".
QString hora_parte(const QVariant& guardada) {
    if (!guardada.isValid() || guardada.isNull()) return QStringLiteral("00:00");
    if (guardada.typeId() == QMetaType::QDateTime) return hora_corta(guardada.toDateTime().time());
    if (guardada.typeId() == QMetaType::QTime) return hora_corta(guardada.toTime());
    if (guardada.typeId() == QMetaType::QDate) return QStringLiteral("00:00");
    // Text may carry a date in front, so the part after the last blank is read: "2001-02-03
    // 08:30:00" leaves "08:30:00", shown as 08:30. Text without a blank is taken whole.
    const auto h = hora_de(guardada.toString().section(QLatin1Char(' '), -1));
    return hora_corta(h.value_or(QTime(0, 0)));
}

bool existe_parte(qint32 numero) {
    return numero_documento_tomado(base_datos_empresa(), QStringLiteral("Cabecera Partes de Asistencia"), numero);
}

namespace {

// An invalid date becomes an empty variant, so that the column is saved without a date.
QVariant fecha_o_nada(const QDate& f) { return f.isValid() ? QVariant(f) : QVariant(); }

}  // namespace

// The counterpart of `fija_parte`: a new header field needs its case in both switches, or it would
// be read and lost on saving, or the reverse. `Serie` and `Contador` give nothing because the
// number is kept whole in `numero`.
QVariant valor_parte(const Documento& d, CampoParte campo) {
    using P = CampoParte;
    switch (campo) {
        case P::FechaAviso: return fecha_o_nada(d.fecha);
        case P::FechaInicio: return fecha_o_nada(d.fecha_inicio);
        case P::FechaFin: return fecha_o_nada(d.fecha_fin);
        case P::Obra: return d.obra;
        case P::Cliente: return d.tercero;
        case P::Observaciones: return d.observaciones;
        case P::NombreAsistencia: return d.nombre_asistencia;
        case P::DomicilioAsistencia: return d.domicilio_asistencia;
        case P::CodigoPostalAsistencia: return d.codigo_postal_asistencia;
        case P::PoblacionAsistencia: return d.poblacion_asistencia;
        case P::Telefono1: return d.telefono;
        case P::Telefono2: return d.telefono2;
        case P::Fax: return d.fax;
        case P::PersonaContacto: return d.persona_contacto;
        case P::RazonSocial: return d.razon_social;
        case P::Domicilio: return d.domicilio;
        case P::CodigoPostal: return d.codigo_postal;
        case P::Poblacion: return d.poblacion;
        case P::Provincia: return d.provincia;
        case P::Responsable: return d.responsable;
        case P::FormaPago: return d.forma_pago;
        case P::Documento: return d.documento_destino;
        case P::DescuentoPP: return d.descuento_pp;
        case P::Gastos: return d.gastos;
        case P::Portes: return d.portes;
        case P::Serie:
        case P::Contador: break;
    }
    return {};
}

void fija_parte(Documento& d, CampoParte campo, const QVariant& v) {
    using P = CampoParte;
    // The three conversions are made up front with null as empty text, 0 and 0.0, and the field's
    // case then takes the one that fits its type. A null therefore clears the field instead of
    // leaving its former value.
    const QString t = v.isNull() ? QString() : v.toString();
    const qint32 n = v.isNull() ? 0 : v.toInt();
    const double x = v.isNull() ? 0.0 : v.toDouble();
    switch (campo) {
        case P::FechaAviso: d.fecha = fecha_de(v); break;
        case P::FechaInicio: d.fecha_inicio = fecha_de(v); break;
        case P::FechaFin: d.fecha_fin = fecha_de(v); break;
        case P::Obra: d.obra = n; break;
        case P::Cliente: d.tercero = n; break;
        case P::Observaciones: d.observaciones = t; break;
        case P::NombreAsistencia: d.nombre_asistencia = t; break;
        case P::DomicilioAsistencia: d.domicilio_asistencia = t; break;
        case P::CodigoPostalAsistencia: d.codigo_postal_asistencia = n; break;
        case P::PoblacionAsistencia: d.poblacion_asistencia = t; break;
        case P::Telefono1: d.telefono = t; break;
        case P::Telefono2: d.telefono2 = t; break;
        case P::Fax: d.fax = t; break;
        case P::PersonaContacto: d.persona_contacto = t; break;
        case P::RazonSocial: d.razon_social = t; break;
        case P::Domicilio: d.domicilio = t; break;
        case P::CodigoPostal: d.codigo_postal = n; break;
        case P::Poblacion: d.poblacion = t; break;
        case P::Provincia: d.provincia = t; break;
        case P::Responsable: d.responsable = n; break;
        case P::FormaPago: d.forma_pago = n; break;
        case P::Documento: d.documento_destino = t; break;
        case P::DescuentoPP: d.descuento_pp = x; break;
        case P::Gastos: d.gastos = x; break;
        case P::Portes: d.portes = x; break;
        case P::Serie:
        case P::Contador: break;
    }
}

std::optional<Documento> lee_parte(qint32 numero) { return lee_parte(base_datos_empresa(), numero); }

// Reads the header first and gives nothing when it is missing, so lines without a header never
// make a report. The inner block lets go of the header's recordset before the lines are opened.
std::optional<Documento> lee_parte(BaseDatos& bd, qint32 numero) {
    const ClaseDocumento* clase = clase_documento(documentos::PartesAsistencia);
    Documento p(*clase);
    p.numero = numero;
    {
        auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ?").arg(Cabecera),
                                   TipoRecordset::Dinamico, {numero});
        if (rs->Eof()) return std::nullopt;
        for (const CampoFichaParte& c : campos_parte()) {
            if (c.columna.isEmpty()) continue;
            // A column the table lacks has a negative position and counts as null, so a file
            // without it can still be read.
            const int i = rs->posicion_campo(c.columna);
            fija_parte(p, c.campo, i < 0 ? QVariant() : rs->valor(i));
        }
        const auto valor = [&](const char* columna) {
            const int i = rs->posicion_campo(QString::fromLatin1(columna));
            return i < 0 ? QVariant() : rs->valor(i);
        };
        // These three are read by hand and go through neither `campos_parte` nor `fija_parte`.
        p.garantia = valor("Garantia").toBool();
        p.facturado = valor("Facturado").toBool();
        p.moneda = valor("Moneda").toInt();
    }
    // Labour before material, each by its line number whatever the gaps.
    auto rs = bd.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE [Numero] = ? ORDER BY CASE WHEN [Tipo] = 'Trabajo' "
                       "THEN 0 ELSE 1 END, [Linea]")
            .arg(Lineas),
        TipoRecordset::Dinamico, {numero});
    for (; !rs->Eof(); rs->MoveNext()) {
        LineaParte l;
        l.tipo = a_texto(rs->valor(QStringLiteral("Tipo")));
        l.empleado = rs->valor(QStringLiteral("Empleado")).toInt();
        l.nombre = a_texto(rs->valor(QStringLiteral("Nombre")));
        l.articulo = a_texto(rs->valor(QStringLiteral("Articulo")));
        l.descripcion = a_texto(rs->valor(QStringLiteral("Descripcion")));
        l.numero_serie = a_texto(rs->valor(QStringLiteral("Numero Serie")));
        // Material lines carry no hours: they are stored as null, and reading them through
        // `hora_parte` would turn that into "00:00".
        if (l.tipo == partes::tipo_trabajo()) {
            l.hora_inicio = hora_parte(rs->valor(QStringLiteral("Hora Inicio")));
            l.hora_fin = hora_parte(rs->valor(QStringLiteral("Hora Fin")));
        }
        l.coste = rs->valor(QStringLiteral("Coste")).toDouble();
        l.cantidad = rs->valor(QStringLiteral("Cantidad")).toDouble();
        l.precio = rs->valor(QStringLiteral("Precio")).toDouble();
        l.descuento = rs->valor(QStringLiteral("Descuento")).toDouble();
        l.iva = rs->valor(QStringLiteral("IVA")).toDouble();
        l.re = rs->valor(QStringLiteral("RE")).toDouble();
        p.lineas_parte.push_back(l);
    }
    return p;
}

namespace {

using Estado = ResultadoDocumento::Estado;

// The header columns a save writes, with their values: the field table's (the number parts and
// where the report went left out) and the guarantee; a new report adds its currency and the
// cleared invoiced mark, a stored one keeps what the conversion wrote.
void columnas_parte(const Documento& p, bool nuevo, QStringList& nombres, QVariantList& valores) {
    // Names and values grow in step, since the values are bound by position to the placeholders
    // made from the names.
    for (const CampoFichaParte& c : campos_parte()) {
        if (c.columna.isEmpty() || c.campo == CampoParte::Documento) continue;
        nombres << cita_identificador(c.columna);
        valores << valor_parte(p, c.campo);
    }
    nombres << QStringLiteral("[Garantia]");
    valores << p.garantia;
    if (nuevo) {
        nombres << QStringLiteral("[Moneda]") << QStringLiteral("[Facturado]");
        // A currency of 0 means that the report brings none, and the main one is taken. The values
        // follow the order of the two names above.
        valores << (p.moneda != 0 ? p.moneda : estado().MonedaPrincipal) << false;
    }
}

// Numbers the two kinds of line apart, each from 1: labour, material, labour is stored as Trabajo
// 1, Material 1, Trabajo 2. The numbers are given anew from the order in `lineas_parte`, so that
// order is what lasts. The report's earlier lines must be gone by then.
void escribe_lineas_parte(BaseDatos& bd, const Documento& p) {
    int linea_trabajo = 0, linea_material = 0;
    for (const LineaParte& l : p.lineas_parte) {
        const bool trabajo = l.tipo == partes::tipo_trabajo();
        const int linea = trabajo ? ++linea_trabajo : ++linea_material;
        // What doesn't belong to the kind of line is blanked: employee, name and hours on
        // material, the serial number on labour. A line whose type isn't "Trabajo" is stored as
        // material.
        bd.Execute(QStringLiteral("INSERT INTO [%1] ([Numero],[Tipo],[Linea],[Empleado],[Nombre],[Articulo],"
                                  "[Descripcion],[Hora Inicio],[Hora Fin],[Coste],[Cantidad],[Precio],"
                                  "[Descuento],[IVA],[RE],[Numero Serie]) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                       .arg(Lineas),
                   {p.numero, trabajo ? partes::tipo_trabajo() : partes::tipo_material(), linea,
                    trabajo ? l.empleado : 0, trabajo ? l.nombre : QString(), l.articulo, l.descripcion,
                    trabajo ? hora_guardada(l.hora_inicio) : QVariant(),
                    trabajo ? hora_guardada(l.hora_fin) : QVariant(), l.coste, l.cantidad, l.precio,
                    l.descuento, l.iva, l.re, trabajo ? QString() : l.numero_serie});
    }
}

// Holds no data and has const methods, so the single instance in `escritor_partes` can serve all
// callers.
class EscritorPartes final : public EscritorDocumentos {
public:
    bool admite(const ClaseDocumento& c) const override { return c.familia == Familia::Partes; }

    // The service numbered a new report and refused a taken number; this runs in its transaction.
    ResultadoDocumento escribe(BaseDatos& bd, Documento& p, bool nuevo, bool solo_cabecera,
                               const std::function<void()>& fallo_prueba) const override {
        QStringList nombres;
        QVariantList valores;
        columnas_parte(p, nuevo, nombres, valores);
        if (nuevo) {
            // The number goes to the front of both lists, which keeps names and values paired.
            nombres.prepend(QStringLiteral("[Numero]"));
            valores.prepend(p.numero);
            // Lines left under the number without their header go.
            bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Lineas), {p.numero});
            bd.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                           .arg(Cabecera, nombres.join(QLatin1Char(',')),
                                QStringList(nombres.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                       valores);
        } else {
            QStringList asignaciones;
            for (const QString& n : nombres) asignaciones << n + QStringLiteral(" = ?");
            // The number goes last, because the placeholder of the WHERE comes after those of the
            // assignments.
            valores << p.numero;
            // No row touched means that the report is no longer there. Leaving at this point,
            // before the lines are handled, keeps lines from being written without a header.
            if (bd.Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE [Numero] = ?")
                               .arg(Cabecera, asignaciones.join(QLatin1Char(','))),
                           valores) == 0)
                return ResultadoDocumento::de(Estado::NoEncontrado, p.numero);
            if (!solo_cabecera)
                bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Lineas), {p.numero});
        }
        // A stored report saved with its header alone keeps its lines; a new one gets them written
        // whatever `solo_cabecera` says.
        if (nuevo || !solo_cabecera) escribe_lineas_parte(bd, p);
        // Called after the last write, so an exception thrown here reaches the caller with the
        // rows written and its transaction still open.
        if (fallo_prueba) fallo_prueba();
        return ResultadoDocumento::de(Estado::Hecho, p.numero);
    }

    // Lines go before their header, so no step leaves lines without one. The number of rows
    // deleted isn't looked at: a number that isn't stored also answers `Hecho`.
    ResultadoDocumento borra(BaseDatos& bd, const ClaseDocumento&, qint32 numero, bool,
                             const std::function<void()>& fallo_prueba) const override {
        bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Lineas), {numero});
        bd.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Numero] = ?").arg(Cabecera), {numero});
        if (fallo_prueba) fallo_prueba();
        return ResultadoDocumento::de(Estado::Hecho, numero);
    }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const EscritorDocumentos& escritor_partes() {
    static const EscritorPartes e;
    return e;
}

// --- Conversion ---------------------------------------------------------------------------------

QStringList destinos_parte(bool modo_b) {
    // These texts are more than labels: the form looks the target kind up by them, and
    // `rechaza_conversion` compares two of them letter by letter.
    QStringList r = {QStringLiteral("Presupuestos de Venta"), QStringLiteral("Facturas ProForma"),
                     QStringLiteral("Pedidos de Clientes"), QStringLiteral("Albaranes de Venta"),
                     QStringLiteral("Facturas de Venta")};
    if (modo_b) r << QStringLiteral("Notas de Venta");
    return r;
}

// The invoiced mark stops just the two targets that invoice: a report already invoiced can still
// become a quote, an order or a delivery note. A mark that reads as null counts as not invoiced.
QString rechaza_conversion(qint32 numero, const QString& destino) {
    const bool factura = destino == QLatin1String("Facturas de Venta") || destino == QLatin1String("Notas de Venta");
    if (!factura) return {};
    const QVariant facturado = base_datos_empresa().valor_consulta(
        QStringLiteral("SELECT [Facturado] FROM [Cabecera Partes de Asistencia] WHERE [Numero] = ?"), {numero});
    if (facturado.toBool()) return QStringLiteral("Imposible facturar un parte ya facturado.");
    return {};
}

}  // namespace tarnex
