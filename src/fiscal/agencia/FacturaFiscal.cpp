#include "fiscal/agencia/FacturaFiscal.h"

#include "core/base/ErrorTarnex.h"
#include "core/base/EstadoPrograma.h"
#include "core/base/Reloj.h"
#include "core/data/BaseDatos.h"
#include "core/text/Formato.h"
#include "core/text/FormatoImporte.h"
#include "documents/totales/AmbitoEmpresa.h"
#include "documents/totales/CalculoTotales.h"
#include "schema/ConfiguracionEmpresa.h"


namespace tarnex {

namespace {

const long ErrorDocumento = 31002;

QVariant campo(const Recordset& rs, const QString& nombre) {
    return rs.posicion_campo(nombre) >= 0 ? rs.valor(nombre) : QVariant();
}

QString texto(const Recordset& rs, const QString& nombre) {
    return campo(rs, nombre).toString().trimmed();
}

std::unique_ptr<Recordset> cabecera(BaseDatos& bd, const QString& tipo, qint32 numero) {
    const QString tabla = QStringLiteral("Cabecera ") + tipo;
    if (!bd.existe_tabla(tabla))
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("No existe la tabla ") + tabla);
    auto rs = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ?")
                                   .arg(cita_identificador(tabla)),
                               TipoRecordset::Dinamico, {numero});
    if (rs->Eof())
        throw ErrorTarnex(ErrorDocumento,
                          QStringLiteral("No existe el documento ") + QString::number(numero));
    return rs;
}

// The breakdown, the amount outside VAT, the total and the withholding as the totals engine gives
// them for the document, so that the message says what the printed invoice says: one detail per
// VAT rate and surcharge of its lines, each base and tax as printed; outside VAT whatever else the
// total adds (lines without VAT, expenses, carriage, the SIGAUS levy).
void desglose_de_totales(FacturaFiscal& f, const TotalesDocumento& t) {
    Importe sujeto;
    for (const TramoImpuesto& r : t.tramos) {
        // Text, reference and chapter lines and whole discounts leave a rate at nought: it declares
        // nothing and would take one of the agency's few breakdown lines. An invoice left with no
        // line at all gets the one its message needs where the message is written.
        if (r.base_impresa.redondeado(2).es_cero() && r.cuota_iva.redondeado(2).es_cero() &&
            r.cuota_re.redondeado(2).es_cero())
            continue;
        TipoDesgloseFiscal p;
        p.tipo_iva = r.tipo_iva;
        p.tipo_re = r.tipo_re;
        p.base = r.base_impresa.a_doble();
        p.cuota = r.cuota_iva.a_doble();
        p.cuota_re = r.cuota_re.a_doble();
        f.desglose.push_back(p);
        sujeto += r.base_impresa + r.cuota_iva + r.cuota_re;
    }
    // The invoice's total before withholding.
    const Importe total = (t.total + t.retencion).redondeado(2);
    f.retencion = t.retencion.a_doble();
    f.no_sujeto = (total - sujeto).redondeado(2).a_doble();
    f.total = total.a_doble();
}

// A sales rectifying invoice keeps the amounts of the lines it rectifies, and the books count it
// as a reduction (its receipts are negative, form 347 subtracts it): declared by differences, each
// amount goes with the opposite sign, or the message would tell the agency that sales grew.
void invierte_signo(FacturaFiscal& f) {
    auto inv = [](double& v) { v = v == 0 ? 0.0 : -v; };
    for (LineaFiscal& l : f.lineas) {
        inv(l.cantidad);
        inv(l.descuento);
        inv(l.total);
    }
    for (TipoDesgloseFiscal& t : f.desglose) {
        inv(t.base);
        inv(t.cuota);
        inv(t.cuota_re);
    }
    inv(f.no_sujeto);
    inv(f.total);
    inv(f.retencion);
}

}  // namespace

FacturaFiscal carga_factura_fiscal(BaseDatos& bd, const QString& tipo, qint32 numero) {
    FacturaFiscal f;
    f.tipo = tipo;
    f.numero = numero;
    f.simplificada = tipo == QLatin1String("Tickets de Venta");
    auto cab = cabecera(bd, tipo, numero);
    f.serie = texto(*cab, QStringLiteral("SerieE"));
    if (f.serie.isEmpty())
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("El documento ") + QString::number(numero) +
                                              QStringLiteral(" no está emitido"));
    f.numero_emitido = QString::number(campo(*cab, QStringLiteral("NumeroE")).toLongLong());
    f.fecha = campo(*cab, QStringLiteral("Fecha")).toDate();
    f.hora = hora_actual();
    f.inversion_sujeto_pasivo = campo(*cab, QStringLiteral("InversionSujetoPasivo")).toBool();

    auto emp = bd.OpenRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"));
    if (emp->Eof())
        throw ErrorTarnex(ErrorDocumento, QStringLiteral("Faltan los datos de la empresa"));
    f.emisor_nif = texto(*emp, QStringLiteral("NIF")).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    f.emisor_nombre = texto(*emp, QStringLiteral("Razon Social"));
    if (LeerConfiguracion(QStringLiteral("face"), QStringLiteral("Persona"), QString(), QStringLiteral("General"), bd.Name()) ==
        QLatin1String("Fisica")) {
        const QString n = (texto(*emp, QStringLiteral("1apellido")) + QLatin1Char(' ') +
                           texto(*emp, QStringLiteral("2apellido")) + QLatin1Char(' ') +
                           texto(*emp, QStringLiteral("NombreF")))
                              .simplified();
        if (!n.isEmpty()) f.emisor_nombre = n;
    }

    const qint32 cliente = campo(*cab, QStringLiteral("Cliente")).toInt();
    if (!f.simplificada && bd.existe_tabla(QStringLiteral("Clientes"))) {
        auto cli = bd.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Codigo = ?"),
                                    TipoRecordset::Dinamico, {cliente});
        if (!cli->Eof()) {
            DestinatarioFiscal d;
            d.nif = texto(*cli, QStringLiteral("NIF")).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
            const QString pais = texto(*cli, QStringLiteral("PaisAlfa2")).toUpper();
            d.pais = pais.isEmpty() ? QStringLiteral("ES") : pais;
            d.nombre = texto(*cab, QStringLiteral("Razon Social"));
            if (d.nombre.isEmpty()) d.nombre = texto(*cli, QStringLiteral("Razon Social"));
            const QVariant cp = campo(*cab, QStringLiteral("Codigo Postal"));
            d.codigo_postal = cp.isNull() || cp.toInt() == 0 ? QString() : cp.toString();
            d.direccion = texto(*cab, QStringLiteral("Domicilio"));
            if (!d.nif.isEmpty()) f.destinatario = d;
        }
    }

    if (tipo == QLatin1String("Facturas Rectificativas de Venta")) {
        const qint32 original = campo(*cab, QStringLiteral("facOriginal")).toInt();
        auto o = bd.OpenRecordset(
            QStringLiteral("SELECT SerieE, NumeroE, Fecha FROM [Cabecera Facturas de Venta] "
                           "WHERE Numero = ?"),
            TipoRecordset::Dinamico, {original});
        if (o->Eof() || o->valor(0).toString().trimmed().isEmpty())
            throw ErrorTarnex(ErrorDocumento,
                              QStringLiteral("La factura rectificada ") + QString::number(original) +
                                  QStringLiteral(" no existe o no está emitida"));
        f.rectificada = FacturaOriginalFiscal{o->valor(0).toString().trimmed(),
                                            QString::number(o->valor(1).toLongLong()),
                                            o->valor(2).toDate(), original};
        // Empty on an invoice stored before they were kept: R1 by differences, as it was sent.
        const QString causa = texto(*cab, QStringLiteral("CausaRectificacion")).toUpper();
        if (!causa.isEmpty()) f.causa_rectificacion = causa;
        const QString como = texto(*cab, QStringLiteral("TipoRectificacion")).toUpper();
        if (!como.isEmpty()) f.tipo_rectificacion = como;
    }

    // The lines as the message lists them, their amounts as the totals engine adds them.
    const qint16 moneda = static_cast<qint16>(campo(*cab, QStringLiteral("Moneda")).toInt());
    auto lin = bd.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ? ORDER BY Linea")
                                    .arg(cita_identificador(QStringLiteral("Lineas ") + tipo)),
                                TipoRecordset::Dinamico, {numero});
    for (; !lin->Eof(); lin->MoveNext()) {
        LineaFiscal l;
        l.descripcion = texto(*lin, QStringLiteral("Descripcion"));
        if (l.descripcion.isEmpty()) l.descripcion = texto(*lin, QStringLiteral("Articulo"));
        l.cantidad = redondea(campo(*lin, QStringLiteral("Cantidad")).toDouble(), 6);
        // The waste levy goes into a sales line's price, as the engine takes it.
        l.precio = redondea(campo(*lin, QStringLiteral("Precio")).toDouble() +
                                (tipo.contains(QLatin1String("Venta")) ? campo(*lin, QStringLiteral("pResiduos")).toDouble() : 0.0),
                            6);
        const double iva = campo(*lin, QStringLiteral("IVA")).toDouble();
        const double re = campo(*lin, QStringLiteral("RE")).toDouble();
        const ImportesLinea a = importes_linea(campo(*lin, QStringLiteral("Cantidad")).toDouble(), l.precio,
                                               campo(*lin, QStringLiteral("Descuento")).toDouble(), moneda);
        l.descuento = a.descuento.redondeado(8).a_doble();
        const Importe con_impuestos =
            iva == MarcaTipoVacio ? a.neto : a.neto + a.neto.porcentaje(a_tasa(iva)) + a.neto.porcentaje(a_tasa(re));
        l.total = con_impuestos.redondeado(2).a_doble();
        // The message speaks euros: a line of an invoice in currency 1 by the breakdown's
        // conversion, as the book and Facturae state it.
        if (moneda == formato::Pesetas) {
            const auto euros = [moneda](const Importe& v) { return importe_en_euros(v, moneda); };
            l.precio = euros(a_importe(l.precio)).redondeado(6).a_doble();
            l.descuento = euros(a.descuento).redondeado(8).a_doble();
            l.total = euros(con_impuestos).redondeado(2).a_doble();
        }
        if (l.cantidad == 0 && l.precio == 0 && l.descripcion.isEmpty()) continue;
        f.lineas.push_back(l);
    }
    lin.reset();
    // Of this very file, which need not be the open company's (a restore's copy).
    const AmbitoEmpresa propia(bd);
    desglose_de_totales(f, totales_en_euros(calcula_totales_documento(numero, tipo, false, propia)));
    if (f.rectificada) invierte_signo(f);

    const QString obs = texto(*cab, QStringLiteral("Observaciones")).simplified();
    f.descripcion = !obs.isEmpty() ? obs
                                   : (f.simplificada ? QStringLiteral("Ticket ") : QStringLiteral("Factura ")) +
                                         f.serie + QLatin1Char('-') + f.numero_emitido;
    if (bd.existe_tabla(QStringLiteral("tbai"))) {
        const QVariant clave = bd.valor_consulta(
            QStringLiteral("SELECT ClaveRegimenIvaOpTrascendencia FROM tbai LIMIT 1"));
        if (!clave.toString().trimmed().isEmpty()) f.clave_regimen = clave.toString().trimmed();
    }
    return f;
}

}  // namespace tarnex
